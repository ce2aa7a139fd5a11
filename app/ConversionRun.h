#pragma once

#include "layout/LayoutFile.h"
#include "layout/zoltAllg.h"
#include "layout/zoltAllg0.h"
#include "platform/Files.h"

#include <exception>
#include <functional>
#include <string>

namespace zolt {

inline constexpr const char* kWrongVersionText = "Falsche Dateiversion";
inline constexpr const char* kBackupFailedText = "Kann Backup Datei nicht erzeugen";
inline constexpr const char* kSuccessText =
    "Datei erfolgreich umgesetzt, die alte Datei hat nun die Endung .old";

enum class RunResult {
    // The file is not of 07.08.11 (also: shorter than the header).
    WrongVersion,
    // The file could not be read (missing, access denied, I/O error); Detail says why. The
    // user is told it is of the wrong version, as for WrongVersion.
    ReadFailed,
    // Reading or checking the file stopped with an error such as lack of memory; nothing
    // was renamed and the file is unchanged.
    CheckAborted,
    // The header fits but the tables do not; nothing was renamed.
    Damaged,
    // The file could not be moved to its backup name; nothing changed.
    BackupFailed,
    // Writing the new file failed after the backup existed; see Message for where the old
    // data is now.
    WriteFailed,
    Converted,
};

struct ConversionOutcome {
    RunResult Result = RunResult::WrongVersion;
    // The text for the user, in German.
    std::string Message;
    // Why the file could not be read, for ReadFailed; else empty.
    std::string Detail;
    ElementCounts Counts;
};

enum class RunStage { Reading, Checking, Backup, Converting, Writing, Done };

// Called as the run enters each stage; `bytes` is the size of the file being read or written.
using ProgressCallback = std::function<void(RunStage stage, std::uint64_t bytes)>;

// "<folder>/<name>.old": the text after the last dot of the file NAME is replaced; a name
// without a dot gets ".old" appended.
std::string BackupName(const std::string& path);

// Writes `content` to a new temporary file in the folder of `path` (checked writes, fsync,
// close) and renames it to `path`, replacing an existing file only when `replace` is set;
// then syncs the folder. When `modeLike` names a file, the new file gets its permission bits
// before any content is written. `pathTaken` tells whether `path` now holds the content (a
// failure after that is the folder sync); `leftover` names a temporary file that could not be
// removed.
vcl::FileStatus PutNewFile(vcl::FileServices& files, const std::string& path,
                           std::span<const std::byte> content, bool replace, bool& pathTaken,
                           std::string& leftover, const std::string& modeLike = {});

// The start of the temporary file's name for `path`: "." and the first bytes of the file
// name (never splitting a UTF-8 character) and ".". Only the start, so that the longest
// legal name still leaves room for the unique part.
std::string TempPrefix(const std::string& path);

// A short German text for an error that stopped a run, for the user.
std::string FailureText(const std::exception& error);

// One conversion run on `path`: read and check the whole file, move it to its backup name,
// convert, write the new file under a temporary name in the same folder and give it the
// chosen name, with the permission bits of the old file. Nothing is renamed unless the whole
// file is valid; when writing fails the backup is moved back, so the folder holds what it
// held before. Both modules are cleared first, so the result depends only on the file.
ConversionOutcome RunConversion(const std::string& path, vcl::FileServices& files, TzoltAllg0& old,
                                TzoltAllg& neu, const ProgressCallback& progress = {});

} // namespace zolt
