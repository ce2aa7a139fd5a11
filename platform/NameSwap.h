#pragma once

#include <zolt/platform/Files.h>

#include <cstdint>
#include <string>

#pragma GCC visibility push(default)

namespace vcl {

// What became of the names when a file was to take a name: the one outcome of every command
// that gives a name to a file (a conversion, a restore, a written output).
enum class SwapResult : std::uint8_t {
    // The file has the name, and the folder is flushed.
    Done,
    // The file has the name, but the folder could not be flushed: after a power loss the
    // names may be as before. Completed work is never undone for that.
    Unconfirmed,
    // A step failed and every name is as it was; Failure says why.
    Undone,
    // A step failed and the file that had the name could not take it back: the name is
    // missing. OldFileAt and NewFileAt say where both files are.
    NameMissing,
};

struct SwapOutcome {
    SwapResult Result = SwapResult::Done;
    // Unconfirmed: the folder's flush; Undone and NameMissing: the step that failed.
    FileStatus Failure;
    // NameMissing: why the old file could not take its name back.
    FileStatus UndoFailure;
    std::string OldFileAt;
    std::string NewFileAt;
    // Undone: a name that stayed behind because removing it failed, and why. A temporary file
    // (the new content) or a second name of the old file (the name it was to be kept under).
    std::string StrayTemp;
    FileStatus StrayTempRemoval;
    std::string StrayKeep;
    FileStatus StrayKeepRemoval;

    // Whether the name holds the new file.
    bool NameHoldsNew() const {
        return Result == SwapResult::Done || Result == SwapResult::Unconfirmed;
    }
    static SwapOutcome UndoneBy(FileStatus failure) {
        SwapOutcome outcome;
        outcome.Result = SwapResult::Undone;
        outcome.Failure = std::move(failure);
        return outcome;
    }
};

// Where the file that has the name is before a swap.
enum class OldFile : std::uint8_t {
    // Under the name only.
    Named,
    // Under the name and already under the name it is to be kept under: a second name left by
    // a swap that stopped before its rename.
    AlsoKept,
    // Nowhere: the name is missing (a swap stopped between its renames), and simply taken.
    Missing,
};

// Gives `name` to the file `from` and keeps the file that had the name under `keep`, which
// must be free (or, with OldFile::AlsoKept, already name it). The name holds the complete old
// or the complete new file at every moment: `keep` becomes a second name (hard link) of the old
// file and `from` takes the name in one rename. Where the file system has no second names, the
// old file is renamed to `keep` and `from` to the name, and should that fail the old file is
// renamed back; the name is missing only between these two renames. Nothing existing is ever
// replaced but the name itself (`keep` taken: Undone with EEXIST). Then the folder is flushed.
// `from` must be closed (Windows renames no open file).
SwapOutcome SwapNames(FileServices& files, const std::string& from, const std::string& name,
                      const std::string& keep, OldFile old);

// Flushes `folder` after a swap or a rename that is done: Done, or Unconfirmed with why.
SwapOutcome ConfirmOnDisk(FileServices& files, const std::string& folder);

// The words of every command whose work is done but not confirmed on disk, after the line
// that says what it did.
std::string UnconfirmedText(const FileStatus& flush);

// What became of the files after an outcome other than Done, in whole sentences each after a
// blank (the start of a line for Unconfirmed). `newFile` and `oldFile` name the two files as
// the user knows them ("die neue Datei", "die alte Datei"), capitalised where a sentence
// begins with them.
std::string SwapStateText(const SwapOutcome& outcome, const std::string& newFile,
                          const std::string& oldFile);

} // namespace vcl

#pragma GCC visibility pop
