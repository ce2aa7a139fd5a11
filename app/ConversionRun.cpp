#include "ConversionRun.h"

#include "layout/Conversion.h"

#include <cerrno>
#include <exception>
#include <new>
#include <stdexcept>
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

// Bytes of the file name kept in a temporary file's name; with the unique part the name
// stays far below the 255 bytes file systems allow.
constexpr std::size_t kTempNameBytes = 32;

} // namespace

std::string TempPrefix(const std::string& path) {
    std::string name = vcl::NameOf(path);
    if (name.size() > kTempNameBytes) {
        std::size_t cut = kTempNameBytes;
        // Continuation bytes of UTF-8 look like 10xxxxxx; cut before the character they
        // belong to.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return "." + name + ".";
}

std::string FailureText(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
        return vcl::ErrnoText(ENOMEM);
    if (dynamic_cast<const std::length_error*>(&error) != nullptr)
        return vcl::ErrnoText(EFBIG);
    return error.what();
}

vcl::FileStatus PutNewFile(vcl::FileServices& files, const std::string& path,
                           std::span<const std::byte> content, bool replace, bool& pathTaken,
                           std::string& leftover, const std::string& modeLike) {
    const std::string folder = vcl::FolderOf(path);
    std::string temp;
    vcl::FileHandle handle = vcl::kNoFile;
    vcl::FileStatus status = files.CreateTempFile(folder, TempPrefix(path), temp, handle);
    if (!status.Ok())
        return status;
    // Before the content, so that data others may not read is never readable to them.
    if (!modeLike.empty())
        status = files.MatchMode(handle, modeLike);
    if (status.Ok())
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

    std::vector<std::byte> content;
    ElementCounts counts;
    std::string backup;
    // Nothing has been renamed or written yet, so any failure leaves the file as it was.
    try {
        Report(progress, RunStage::Reading, 0);
        vcl::FileStatus read = files.ReadWholeFile(path, content);
        if (!read.Ok()) {
            ConversionOutcome outcome = Outcome(RunResult::ReadFailed, kWrongVersionText);
            outcome.Detail = read.Message;
            return outcome;
        }

        Report(progress, RunStage::Checking, content.size());
        if (!HasHeader0707(content))
            return Outcome(RunResult::WrongVersion, kWrongVersionText);
        counts = ReadLayout0707(content, old, neu);
        backup = BackupName(path);
    } catch (const LayoutFormatError& e) {
        return Outcome(RunResult::Damaged, e.what());
    } catch (const std::exception& e) {
        neu.Clear();
        old.Clear();
        return Outcome(RunResult::CheckAborted, "Kann die Datei nicht prüfen: " + FailureText(e) +
                                                    ". Die Datei wurde nicht verändert.");
    }

    Report(progress, RunStage::Backup, content.size());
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
        written = PutNewFile(files, path, converted, false, pathTaken, leftover, backup);
    } catch (const std::exception& e) {
        written = vcl::FileStatus{EIO, FailureText(e)};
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
