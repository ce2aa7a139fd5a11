#pragma once

#include <zolt/platform/Files.h>

#include <string>
#include <vector>

namespace zolt {

enum class RestoreResult {
    // The backup holds the name again; the converted file is kept under KeptAt.
    Restored,
    // As Restored, but the folder could not be made durable: after a power loss the names
    // may be as before.
    RestoredUnconfirmed,
    // Nothing to restore or nowhere to keep the converted file; nothing changed.
    Refused,
    // Another run works on the file or its backup; nothing changed.
    Busy,
    // A step failed and was undone; nothing changed.
    Failed,
    // A step failed and could not be undone: the name is missing; the message says where
    // both files are.
    NameMissing,
};

struct RestoreOutcome {
    RestoreResult Result = RestoreResult::Refused;
    // What happened, in German, one or more lines.
    std::string Message;
    // Where the converted file is kept on success: "<folder>/<name>.neu".
    std::string KeptAt;
};

// "<folder>/<name>.neu": where restore keeps the converted file; the text after the last dot
// of the file name is replaced as for the backup.
std::string KeptConvertedName(const std::string& path);

// Puts the backup `<name>.old` of `path` back under `path`, with the safety of a conversion
// run: the name holds a complete file at every moment (where the file system has second
// names; without them it is missing only between two renames, and put back if the second
// fails), nothing is overwritten, and the converted file is kept as `<name>.neu`, which must
// not exist. Both files are locked as a conversion run locks them, so that restore and
// convert on one file never interleave. A symbolic link is followed as convert follows it.
// A missing `path` with its backup present (a run stopped between its renames) is restored
// too. The backup must begin with the header of version 07.08.11.
RestoreOutcome RunRestore(const std::string& path, vcl::FileServices& files);

} // namespace zolt
