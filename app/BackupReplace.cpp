#include "BackupReplace.h"

#include "ConversionMessages.h"
#include "platform/SafeFileWriter.h"

#include <cerrno>

namespace zolt {

bool FolderRefusesNewFiles(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

namespace {

class Replacement {
public:
    Replacement(vcl::FileServices& files, const std::string& target, const std::string& backup,
                std::vector<std::string>& notes)
        : files_(files), target_(target), backup_(backup), folder_(vcl::FolderOf(target)),
          notes_(notes), temp_(files, target) {}

    ConversionOutcome Run(vcl::WriteBuffers pieces, const std::function<void()>& beforeBackup);
    // What of the old file's owner, group and attributes the new file could not get.
    const std::string& NotKept() const { return temp_.NotKept(); }

private:
    ConversionOutcome KeepingLink();
    ConversionOutcome ByRenames();
    ConversionOutcome UndoAfterRename(const vcl::FileStatus& failed);
    // Removes the temporary file; one that stays is named in the notes.
    void Discard();
    ConversionOutcome Unchanged(const vcl::FileStatus& failed) {
        return WriteFailed(failed, UnchangedSentence());
    }

    vcl::FileServices& files_;
    const std::string& target_;
    const std::string& backup_;
    const std::string folder_;
    std::vector<std::string>& notes_;
    vcl::SafeFileWriter temp_;
};

ConversionOutcome Replacement::Run(vcl::WriteBuffers pieces,
                                   const std::function<void()>& beforeBackup) {
    vcl::FileStatus status = temp_.Create(target_);
    if (status.Ok()) {
        status = temp_.Write(pieces);
    }
    if (status.Ok()) {
        status = temp_.Flush();
    }
    if (!status.Ok()) {
        const bool created = temp_.Created();
        Discard();
        if (!created && FolderRefusesNewFiles(status.Errno)) {
            return FolderNotWritable(folder_, backup_, status.Errno);
        }
        return Unchanged(status);
    }

    if (beforeBackup) {
        beforeBackup();
    }
    // The backup as a second name of the old file: the name keeps the complete old file until
    // the complete new one replaces it in one rename.
    status = files_.Link(target_, backup_);
    if (status.Ok()) {
        return KeepingLink();
    }
    if (vcl::LinksUnsupported(status.Errno)) {
        return ByRenames();
    }
    Discard();
    if (status.Errno == EEXIST) {
        return BackupTaken(backup_);
    }
    return Unchanged(status);
}

ConversionOutcome Replacement::KeepingLink() {
    vcl::FileStatus status = temp_.Close();
    if (status.Ok()) {
        status = files_.RenameReplace(temp_.TempPath(), target_);
    }
    if (!status.Ok()) {
        Discard();
        std::string state = UnchangedSentence();
        if (vcl::FileStatus unlinked = files_.Remove(backup_); !unlinked.Ok()) {
            state += " " + vcl::PrintablePath(backup_) +
                     " ist ein zweiter Name der alten Datei geblieben (" + unlinked.Message +
                     "); der nächste Lauf entfernt ihn.";
        }
        return WriteFailed(status, state);
    }
    temp_.Release();
    status = files_.SyncFolder(folder_);
    if (!status.Ok()) {
        return UndoAfterRename(status);
    }
    return Converted();
}

// Where the file system has no second names: the old file moves to the backup name first,
// and moves back when the new file cannot take the name.
ConversionOutcome Replacement::ByRenames() {
    vcl::FileStatus status = temp_.Close();
    if (status.Ok()) {
        status = files_.RenameNoReplace(target_, backup_);
    }
    if (!status.Ok()) {
        Discard();
        if (status.Errno == EEXIST) {
            return BackupTaken(backup_);
        }
        return Unchanged(status);
    }
    status = files_.RenameNoReplace(temp_.TempPath(), target_);
    if (!status.Ok()) {
        vcl::FileStatus restored = files_.RenameNoReplace(backup_, target_);
        if (restored.Ok()) {
            Discard();
            return Unchanged(status);
        }
        // Both the old and the complete new file stay where they are, and the user is told.
        const std::string newFile = temp_.TempPath();
        temp_.Release();
        return NameMissing(status, backup_, restored, newFile);
    }
    temp_.Release();
    status = files_.SyncFolder(folder_);
    if (!status.Ok()) {
        return UndoAfterRename(status);
    }
    return Converted();
}

// The new file has the name and the old bytes the backup name, but the folder could not be
// made durable: the old file takes its name back, so that the user can trust what they see.
ConversionOutcome Replacement::UndoAfterRename(const vcl::FileStatus& failed) {
    vcl::FileStatus restored = files_.RenameReplace(backup_, target_);
    if (restored.Ok()) {
        return Unchanged(failed);
    }
    return ConvertedUnconfirmed(target_, failed, backup_, restored);
}

void Replacement::Discard() {
    const std::string temp = temp_.TempPath();
    if (vcl::FileStatus removed = temp_.Discard(); !removed.Ok()) {
        notes_.push_back(TempLeftNote(temp, removed));
        temp_.Release();
    }
}

} // namespace

ConversionOutcome ReplaceKeepingBackup(vcl::FileServices& files, const std::string& target,
                                       const std::string& backup, vcl::WriteBuffers pieces,
                                       std::vector<std::string>& notes,
                                       const std::function<void()>& beforeBackup) {
    Replacement replacement(files, target, backup, notes);
    ConversionOutcome outcome = replacement.Run(pieces, beforeBackup);
    if (outcome.Result == RunResult::Converted ||
        outcome.Result == RunResult::ConvertedUnconfirmed) {
        if (!replacement.NotKept().empty()) {
            notes.push_back(replacement.NotKept());
        }
    }
    return outcome;
}

} // namespace zolt
