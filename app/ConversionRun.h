#pragma once

#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/zoltAllg.h>
#include <zolt/layout/zoltAllg0.h>
#include <zolt/platform/Files.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace zolt {

inline constexpr const char* kBackupFailedText = "Kann Backup Datei nicht erzeugen";
inline constexpr const char* kSuccessText =
    "Datei erfolgreich umgesetzt, die alte Datei hat nun die Endung .old";
inline constexpr const char* kUnchangedText = "Die Datei wurde nicht verändert.";
inline constexpr const char* kAlreadyConvertedText =
    "Sie hat bereits die Version 1.2 vom 10.09.11, ist also schon umgesetzt.";

enum class RunResult {
    // The file is not of 07.08.11 (also: shorter than the header); Detail says which.
    WrongVersion,
    // The file is already of 10.09.11; to the user that is the wrong version too.
    AlreadyConverted,
    // The file could not be read (missing, not a regular file, access denied, I/O error);
    // Detail says why. The first line is that of WrongVersion, as the header could not match.
    ReadFailed,
    // Reading or checking the file stopped with an error such as lack of memory; nothing
    // was renamed and the file is unchanged.
    CheckAborted,
    // The file could not be locked for the run (other than being busy); unchanged.
    LockFailed,
    // The file shrank or changed while it was read, or its name came to stand for another
    // file; nothing was renamed and the file is unchanged.
    ChangedWhileRead,
    // The header fits but the tables do not: the file is incomplete or damaged; unchanged.
    Damaged,
    // The backup name is taken by another file, or is the file itself; nothing changed.
    BackupFailed,
    // Another run is converting the same file; nothing changed.
    Busy,
    // Writing the new file failed (also: the folder takes no new files). Normally nothing
    // changed; when undoing failed too, the message and OldBytesAt / NewFileAt say where the
    // data is.
    WriteFailed,
    // Writing the new file failed and the old file could not take its name back: the name
    // is missing, and the message and OldBytesAt / NewFileAt say where both files are.
    NameMissing,
    // The new file is complete under the name and the old bytes are under the backup name,
    // but the folder could not be flushed: converted, but not confirmed on disk. A conversion
    // is never undone for that.
    ConvertedUnconfirmed,
    Converted,
};

// How the window shows an outcome.
enum class OutcomeBox {
    // The information box: success, and the version refusal as the window always showed it.
    Information,
    // The information box with the warning icon: the file was refused and is unchanged.
    Warning,
    // The standard error box, which ends the first line with a full stop.
    Error,
};

OutcomeBox BoxFor(RunResult result);

struct ConversionOutcome {
    RunResult Result = RunResult::WrongVersion;
    // The text for the user, in German; the first line is the fixed text of the outcome
    // where it has one.
    std::string Message;
    // What happened and what it means for the file, in whole sentences: why it could not be
    // read, that it is already converted, which backup name was tried and why it failed,
    // and that nothing was changed. May be empty.
    std::string Detail;
    // True when the user is told, after Detail, that the file was not changed.
    bool Unchanged = false;
    // Further lines for the user: which file a link led to, leftovers of an interrupted run
    // that were removed, where the data of a missing file is.
    std::vector<std::string> Notes;
    ElementCounts Counts;
    // Where the old bytes and a complete new file are when neither is where it belongs.
    std::string OldBytesAt;
    std::string NewFileAt;

    // Message, Detail and Notes, one per line.
    std::string FullText() const;
    // The lines the user reads, as the window shows them: FullText, the first line ended
    // with the full stop of the standard error box where the window shows the outcome there.
    std::string UserText() const;
};

enum class FileVersion { Unknown, V0707, V1009 };

// The version the header of the open file `path` names, read the one way every reader reads
// it. A read error is the failure "Lesen von <path>: <reason>"; a file shorter than the
// header is of no version.
vcl::FileStatus ReadFileVersion(vcl::FileServices& files, vcl::FileHandle handle,
                                const std::string& path, FileVersion& version);

enum class RunStage { Reading, Checking, Converting, Writing, Backup, Done };

// Called as the run enters each stage; `bytes` is the size of the file being read or written.
using ProgressCallback = std::function<void(RunStage stage, std::uint64_t bytes)>;

// True for the name of a layout file as a folder run takes it: "*.dat" in any case, not
// hidden.
bool IsLayoutFileName(const std::string& name);

// "<folder>/<name>.old": the text after the last dot of the file NAME is replaced; a name
// without a dot gets ".old" appended.
std::string BackupName(const std::string& path);

// A short German text for an error that stopped a run, for the user.
std::string FailureText(const std::exception& error);

// One conversion run on `path`. A symbolic link is followed: the file it leads to is
// converted in its own folder and the link stays as it is. The whole file is read and checked
// before anything changes. Only the file that was opened, checked and locked is converted:
// should its name stand for another file once the lock is taken (another run converted it
// meanwhile), the run starts again from the opening. The new file is written completely to a
// temporary file in the same folder and flushed; then the backup `.old` is made as a second name of
// the old file and the new file takes the name in one rename, so that the name always holds a
// complete file. Where the file system has no second names, the old file is renamed to the backup
// instead and renamed back if anything fails. The new file keeps the permission bits of the old
// one. Leftovers of an interrupted run on the same file (temporary files, a backup that is a second
// name of the file itself) are removed and reported in Notes. Both modules are cleared first,
// so the result depends only on the file.
ConversionOutcome RunConversion(const std::string& path, vcl::FileServices& files, TzoltAllg0& old,
                                TzoltAllg& neu, const ProgressCallback& progress = {});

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
