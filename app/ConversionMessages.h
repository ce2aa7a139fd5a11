#pragma once

// The outcomes of a conversion run as the user reads them: one function per kind of outcome,
// so that each text is written once.

#include <zolt/app/ConversionRun.h>
#include <zolt/layout/LayoutFile.h>
#include <zolt/platform/NameSwap.h>

#include <string>

namespace zolt {

// " Die Datei wurde nicht verändert.", for texts that say so on their first line.
std::string UnchangedSentence();

ConversionOutcome Outcome(RunResult result, std::string message, std::string detail = {});
// A refusal that leaves the file as it was, and says so after `detail`.
ConversionOutcome Refusal(RunResult result, std::string message, std::string detail = {});

// The file could not be opened or read: the header could not match.
ConversionOutcome Unreadable(const vcl::FileStatus& status);
// The file is not of 07.08.11: already converted, too short, or something else.
ConversionOutcome WrongVersion(FileVersion version, std::uint64_t size);
ConversionOutcome Damaged(const LayoutFormatError& error);
ConversionOutcome CheckAborted(const std::exception& error);
ConversionOutcome Busy();
ConversionOutcome LockFailed(const vcl::FileStatus& status);
// `what` says how: shorter, changed, or replaced by another file.
ConversionOutcome ChangedWhileRead(const std::string& what);

// The backup would be the file itself, as its name already ends in .old.
ConversionOutcome BackupIsTheFile(const std::string& backup);
// The backup is a second name of the file, and the folder cannot be listed to tell a leftover
// of a stopped run from the file's own entry.
ConversionOutcome BackupSameFileUnclear(const std::string& backup);
ConversionOutcome BackupTaken(const std::string& backup);
ConversionOutcome BackupUnusable(const std::string& backup, const vcl::FileStatus& status);
// Neither the backup nor the new file can be made in the folder.
ConversionOutcome FolderNotWritable(const std::string& folder, const std::string& backup,
                                    const vcl::FileStatus& status);
// Writing failed; `state` (whole sentences, each after a blank) says what became of the files.
ConversionOutcome WriteFailed(const vcl::FileStatus& failed, const std::string& state);
// Converting or writing stopped with an error such as lack of memory; nothing changed.
ConversionOutcome WriteAborted(const std::exception& error);
// The new file could not take the name (the swap was undone, or the name is missing): what
// failed and what became of the files, from the swap's outcome. A backup name found taken at
// the last moment is the backup failing.
ConversionOutcome SwapFailed(const vcl::SwapOutcome& swapped, const std::string& backup);
// The new file has the name: converted, or converted but not confirmed on disk.
ConversionOutcome Converted(const vcl::SwapOutcome& swapped = {});

// Where the data of a missing file is, when the backup holds it.
std::string DataUnderBackupNote(const std::string& target, const std::string& backup);
// Why the file that a link names is converted and not the link.
std::string FollowedLinkNote(const std::string& link, const std::string& target);
// Bytes after the last table that only the backup keeps.
std::string TrailingBytesNote(std::uint64_t bytes, const std::string& backup);
// A leftover of a stopped run, removed or not.
std::string LeftoverNote(const std::string& leftover, const vcl::FileStatus& removed,
                         const char* what = nullptr);

} // namespace zolt
