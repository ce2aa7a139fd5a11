/*
 * Replaces the target through one SafeFileWriter, used in the order open, write, commit, and
 * translates the way it ends into a ConversionOutcome. The result of Write is not looked at here;
 * a failure shows in the swap that Commit returns.
 */
#include <zolt/app/BackupReplace.h>
#include <zolt/app/ConversionMessages.h>
#include <zolt/platform/SafeFileWriter.h>

#include <cerrno>

namespace zolt {

bool FolderRefusesNewFiles(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

ConversionOutcome ReplaceKeepingBackup(vcl::FileServices& files, const std::string& target,
                                       const std::string& backup, vcl::WriteBuffers pieces,
                                       std::vector<std::string>& notes,
                                       const std::function<void()>& beforeBackup) {
    vcl::SafeFileWriter writer(files, target);
    // A failed Open ends the run here only when no file was opened; otherwise the later steps go
    // on and Commit decides.
    if (!writer.Open(target) && !writer.Opened()) {
        if (FolderRefusesNewFiles(writer.Error().Errno)) {
            return FolderNotWritable(vcl::FolderOf(target), backup, writer.Error());
        }
        return SwapFailed(vcl::SwapOutcome::UndoneBy(writer.Error()), backup);
    }
    writer.Write(pieces);
    // After a failed write the callback is skipped, so no backup stage is reported.
    if (beforeBackup && writer.Error().Ok()) {
        beforeBackup();
    }
    const vcl::SwapOutcome swapped =
        writer.Commit(vcl::SafeFileWriter::Existing::Backup, backup, vcl::OldFile::Named);
    if (swapped.NameHoldsNew() && !writer.NotKept().empty()) {
        notes.push_back(writer.NotKept());
    }
    return swapped.NameHoldsNew() ? Converted(swapped) : SwapFailed(swapped, backup);
}

} // namespace zolt
