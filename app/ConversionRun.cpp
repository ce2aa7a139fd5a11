#include "ConversionRun.h"

#include "layout/Conversion.h"

#include <exception>
#include <vector>

namespace zolt {

namespace {

void Report(const ProgressCallback& progress, RunStage stage, std::uint64_t bytes) {
    if (progress)
        progress(stage, bytes);
}

ConversionOutcome Outcome(RunResult result, std::string message, ElementCounts counts = {}) {
    ConversionOutcome outcome;
    outcome.Result = result;
    outcome.Message = std::move(message);
    outcome.Counts = counts;
    return outcome;
}

} // namespace

vcl::FileStatus PutNewFile(vcl::FileServices& files, const std::string& path,
                           std::span<const std::byte> content, bool replace, bool& pathTaken,
                           std::string& leftover) {
    const std::string folder = vcl::FolderOf(path);
    std::string temp;
    vcl::FileHandle handle = vcl::kNoFile;
    vcl::FileStatus status =
        files.CreateTempFile(folder, "." + vcl::NameOf(path) + ".", temp, handle);
    if (!status.Ok())
        return status;
    status = files.WriteAll(handle, content);
    if (status.Ok())
        status = files.Sync(handle);
    vcl::FileStatus closed = files.Close(handle);
    if (status.Ok())
        status = closed;
    if (status.Ok())
        status = replace ? files.RenameReplace(temp, path) : files.RenameNoReplace(temp, path);
    if (!status.Ok()) {
        if (!files.Remove(temp).Ok())
            leftover = temp;
        return status;
    }
    pathTaken = true;
    return files.SyncFolder(folder);
}

std::string BackupName(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart)
        return path + ".old";
    return path.substr(0, dot) + ".old";
}

ConversionOutcome RunConversion(const std::string& path, vcl::FileServices& files, TzoltAllg0& old,
                                TzoltAllg& neu, const ProgressCallback& progress) {
    neu.Clear();
    old.Clear();

    Report(progress, RunStage::Reading, 0);
    std::vector<std::byte> content;
    vcl::FileStatus read = files.ReadWholeFile(path, content);
    if (!read.Ok()) {
        ConversionOutcome outcome = Outcome(RunResult::WrongVersion, kWrongVersionText);
        outcome.Detail = read.Message;
        return outcome;
    }

    Report(progress, RunStage::Checking, content.size());
    if (!HasHeader0707(content))
        return Outcome(RunResult::WrongVersion, kWrongVersionText);
    ElementCounts counts;
    try {
        counts = ReadLayout0707(content, old, neu);
    } catch (const LayoutFormatError& e) {
        return Outcome(RunResult::Damaged, e.what());
    }

    Report(progress, RunStage::Backup, content.size());
    const std::string backup = BackupName(path);
    if (!files.RenameNoReplace(path, backup).Ok())
        return Outcome(RunResult::BackupFailed, kBackupFailedText, counts);

    // From here on the old data lives only under the backup name: every failure moves it
    // back before reporting.
    vcl::FileStatus written;
    bool pathTaken = false;
    std::string leftover;
    try {
        Report(progress, RunStage::Converting, content.size());
        ConvertLayout(old, neu);
        std::vector<std::byte> converted = WriteLayout1009(neu);
        Report(progress, RunStage::Writing, converted.size());
        written = PutNewFile(files, path, converted, false, pathTaken, leftover);
    } catch (const std::exception& e) {
        written = vcl::FileStatus{EIO, e.what()};
    }
    if (written.Ok()) {
        Report(progress, RunStage::Done, content.size());
        return Outcome(RunResult::Converted, kSuccessText, counts);
    }

    std::string message = "Kann die neue Datei nicht schreiben: " + written.Message + ".";
    vcl::FileStatus restored;
    if (pathTaken)
        restored = files.Remove(path);
    if (restored.Ok())
        restored = files.RenameNoReplace(backup, path);
    if (restored.Ok())
        message += " Die Datei wurde nicht verändert.";
    else
        message += " Die alte Datei liegt unter " + backup +
                   " und konnte nicht zurückbenannt werden (" + restored.Message + ").";
    if (!leftover.empty())
        message += " Bitte die unvollständige Datei " + leftover + " löschen.";
    return Outcome(RunResult::WriteFailed, message, counts);
}

} // namespace zolt
