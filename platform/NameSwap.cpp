/*
 * Gives a file a new name while the file that had the name stays reachable under another one.
 * SwapNames picks the way from where the old file is: a plain rename, a second name followed by
 * one replacing rename, or two renames where links do not exist. Each way ends in ConfirmOnDisk
 * once the name is taken, and otherwise in an outcome that says what was put back. SwapStateText
 * turns that outcome into sentences for the user.
 */
#include <zolt/platform/NameSwap.h>

#include <cctype>
#include <cerrno>

namespace vcl {

namespace {

SwapOutcome Undone(const FileStatus& failure) {
    return SwapOutcome::UndoneBy(failure);
}

// Changes the first byte only. The cast to unsigned char is needed because toupper is undefined
// for negative values, which the bytes of an umlaut are where char is signed.
std::string Capitalised(std::string text) {
    if (!text.empty()) {
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    return text;
}

// With second names: the old file keeps the name until `from` replaces it in one rename.
SwapOutcome KeepingLink(FileServices& files, const std::string& from, const std::string& name,
                        const std::string& keep, bool linked) {
    const FileStatus renamed = files.RenameReplace(from, name);
    if (renamed.Ok()) {
        return ConfirmOnDisk(files, FolderOf(name));
    }
    SwapOutcome outcome = Undone(renamed);
    // A second name that was there before the swap stays, as it was.
    if (linked) {
        // `linked` is true only when SwapNames made `keep` itself a moment ago. A failed removal
        // does not change the result, since `name` still holds the old file; the leftover is only
        // reported.
        if (FileStatus removed = files.Remove(keep); !removed.Ok()) {
            outcome.StrayKeep = keep;
            outcome.StrayKeepRemoval = removed;
        }
    }
    return outcome;
}

// Without second names: the old file moves to `keep` first and moves back when `from` cannot
// take the name.
SwapOutcome ByRenames(FileServices& files, const std::string& from, const std::string& name,
                      const std::string& keep) {
    if (FileStatus moved = files.RenameNoReplace(name, keep); !moved.Ok()) {
        return Undone(moved);
    }
    const FileStatus renamed = files.RenameNoReplace(from, name);
    if (renamed.Ok()) {
        return ConfirmOnDisk(files, FolderOf(name));
    }
    // The way back must not replace either: a file that took `name` in the meantime stays, and the
    // outcome becomes NameMissing with both places recorded.
    const FileStatus back = files.RenameNoReplace(keep, name);
    if (back.Ok()) {
        return Undone(renamed);
    }
    SwapOutcome outcome;
    outcome.Result = SwapResult::NameMissing;
    outcome.Failure = renamed;
    outcome.UndoFailure = back;
    outcome.OldFileAt = keep;
    outcome.NewFileAt = from;
    return outcome;
}

} // namespace

SwapOutcome SwapNames(FileServices& files, const std::string& from, const std::string& name,
                      const std::string& keep, OldFile old) {
    switch (old) {
    case OldFile::Missing:
        if (FileStatus renamed = files.RenameNoReplace(from, name); !renamed.Ok()) {
            return Undone(renamed);
        }
        return ConfirmOnDisk(files, FolderOf(name));
    case OldFile::AlsoKept:
        return KeepingLink(files, from, name, keep, false);
    case OldFile::Named:
        break;
    }
    const FileStatus linked = files.Link(name, keep);
    if (linked.Ok()) {
        return KeepingLink(files, from, name, keep, true);
    }
    // Only a file system without links leads to the two renames. Other errors, such as EEXIST for
    // a taken `keep`, end here with nothing changed.
    if (LinksUnsupported(linked.Errno)) {
        return ByRenames(files, from, name, keep);
    }
    return Undone(linked);
}

SwapOutcome ConfirmOnDisk(FileServices& files, const std::string& folder) {
    SwapOutcome outcome;
    if (FileStatus synced = files.SyncFolder(folder); !synced.Ok()) {
        outcome.Result = SwapResult::Unconfirmed;
        outcome.Failure = synced;
    }
    return outcome;
}

std::string UnconfirmedText(const FileStatus& flush) {
    return "Nicht auf dem Datenträger bestätigt (" + flush.Message +
           "): Nach einem Stromausfall könnte der vorige Stand zurückkehren.";
}

std::string SwapStateText(const SwapOutcome& outcome, const std::string& newFile,
                          const std::string& oldFile) {
    std::string text;
    switch (outcome.Result) {
    case SwapResult::Done:
        break;
    case SwapResult::Unconfirmed:
        text = UnconfirmedText(outcome.Failure);
        break;
    case SwapResult::Undone:
        // Both leftovers can be reported together. Nothing here fills StrayTemp, so its sentence
        // appears only when the caller has set it.
        if (!outcome.StrayKeep.empty()) {
            text += " " + PrintablePath(outcome.StrayKeep) + " ist als zweiter Name " +
                    "geblieben (" + outcome.StrayKeepRemoval.Message +
                    "); der nächste Lauf entfernt ihn.";
        }
        if (!outcome.StrayTemp.empty()) {
            text += " Die temporäre Datei " + PrintablePath(outcome.StrayTemp) +
                    " ist geblieben (" + outcome.StrayTempRemoval.Message +
                    "); der nächste Lauf entfernt sie.";
        }
        break;
    case SwapResult::NameMissing:
        text = " " + Capitalised(oldFile) + " liegt unter " + PrintablePath(outcome.OldFileAt) +
               " und konnte nicht zurückbenannt werden (" + outcome.UndoFailure.Message + "). " +
               Capitalised(newFile) + " liegt vollständig unter " +
               PrintablePath(outcome.NewFileAt) + ".";
        break;
    }
    return text;
}

} // namespace vcl
