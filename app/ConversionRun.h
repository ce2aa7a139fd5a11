#pragma once

#include "layout/LayoutFile.h"
#include "layout/zoltAllg.h"
#include "layout/zoltAllg0.h"
#include "platform/Files.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace zolt {

inline constexpr const char* kWrongVersionText = "Falsche Dateiversion";
inline constexpr const char* kBackupFailedText = "Kann Backup Datei nicht erzeugen";
inline constexpr const char* kSuccessText =
    "Datei erfolgreich umgesetzt, die alte Datei hat nun die Endung .old";

enum class RunResult {
    // The file is not of 07.08.11 (also: shorter than the header).
    WrongVersion,
    // The file could not be read (missing, not a regular file, access denied, I/O error);
    // Detail says why. The user is told it is of the wrong version, as for WrongVersion.
    ReadFailed,
    // Reading or checking the file stopped with an error such as lack of memory; nothing
    // was renamed and the file is unchanged.
    CheckAborted,
    // The header fits but the tables do not; nothing was renamed.
    Damaged,
    // The backup name is taken by another file; nothing changed.
    BackupFailed,
    // Another run is converting the same file; nothing changed.
    Busy,
    // Writing the new file failed. Normally nothing changed; when undoing failed too, the
    // message and OldBytesAt / NewFileAt say where the data is.
    WriteFailed,
    // The new file is complete under the name and the old bytes are under the backup name,
    // but a later step (making the folder durable) failed and could not be undone.
    ConvertedUnconfirmed,
    Converted,
};

struct ConversionOutcome {
    RunResult Result = RunResult::WrongVersion;
    // The text for the user, in German; the first line is the fixed text of the outcome
    // where it has one.
    std::string Message;
    // Why the file could not be read, for ReadFailed; else empty.
    std::string Detail;
    // Further lines for the user: which file a link led to, leftovers of an interrupted run
    // that were removed, where the data of a missing file is.
    std::vector<std::string> Notes;
    ElementCounts Counts;
    // Where the old bytes and a complete new file are when neither is where it belongs.
    std::string OldBytesAt;
    std::string NewFileAt;

    // Message, Detail and Notes, one per line.
    std::string FullText() const;
};

enum class RunStage { Reading, Checking, Converting, Writing, Backup, Done };

// Called as the run enters each stage; `bytes` is the size of the file being read or written.
using ProgressCallback = std::function<void(RunStage stage, std::uint64_t bytes)>;

// "<folder>/<name>.old": the text after the last dot of the file NAME is replaced; a name
// without a dot gets ".old" appended.
std::string BackupName(const std::string& path);

// The start of the names of the temporary files for `path`: "." and the file name and ".".
// A name longer than 32 bytes is cut (never inside a UTF-8 character) and followed by "~"
// and a hash of the whole name, so that the longest legal name leaves room for the unique
// part and the prefix still belongs to this one file.
std::string TempPrefix(const std::string& path);

// True when `name` (a name in the folder of `path`) is a temporary file of a run on `path`.
bool IsTempFileOf(const std::string& path, const std::string& name);

// Writes `content` to a new temporary file in the folder of `path` (checked writes, fsync,
// close) and renames it to `path`, replacing an existing file only when `replace` is set;
// then syncs the folder. `pathTaken` tells whether `path` now holds the content (a failure
// after that is the folder sync); `leftover` names a temporary file that could not be removed.
vcl::FileStatus PutNewFile(vcl::FileServices& files, const std::string& path,
                           std::span<const std::byte> content, bool replace, bool& pathTaken,
                           std::string& leftover);

// A short German text for an error that stopped a run, for the user.
std::string FailureText(const std::exception& error);

// One conversion run on `path`. A symbolic link is followed: the file it leads to is
// converted in its own folder and the link stays as it is. The whole file is read and checked
// before anything changes. The new file is written completely to a temporary file in the same
// folder and flushed; then the backup `.old` is made as a second name of the old file and the
// new file takes the name in one rename, so that the name always holds a complete file. Where
// the file system has no second names, the old file is renamed to the backup instead and
// renamed back if anything fails. The new file keeps the permission bits of the old one.
// Leftovers of an interrupted run on the same file (temporary files, a backup that is a second
// name of the file itself) are removed and reported in Notes. Both modules are cleared first,
// so the result depends only on the file.
ConversionOutcome RunConversion(const std::string& path, vcl::FileServices& files, TzoltAllg0& old,
                                TzoltAllg& neu, const ProgressCallback& progress = {});

enum class FileVersion { Unknown, V0707, V1009 };

// What a run on `path` would find and do, learned without changing or locking anything.
struct ConversionCheck {
    // The outcome a run would have (Converted when it would convert), with its message.
    ConversionOutcome Verdict;
    // The file that would be converted: `path`, or where its links lead.
    std::string Target;
    FileVersion Version = FileVersion::Unknown;
    std::uint64_t Size = 0;
    // Valid when Version is known and the structure fits.
    bool CountsKnown = false;
    ElementCounts Counts;
    // Leftovers of an interrupted run that a run would remove.
    std::vector<std::string> Leftovers;
};

ConversionCheck CheckConversion(const std::string& path, vcl::FileServices& files);

} // namespace zolt
