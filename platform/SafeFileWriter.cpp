/*
 * Writes a file under a temporary name in the target's folder and renames it when it is complete.
 * Open, Write and Commit pass the status of their steps through Check, and the error stored there
 * stops later writes and the rename. An empty tempPath_ means that no named file is left to
 * remove, which Commit, Cancel and the destructor rely on. WriteWholeFile and WriteOutputFile run
 * the whole sequence, while TempPrefix, TempFileName and IsTempFileOf share one form of name.
 */
#include <zolt/platform/SafeFileWriter.h>

#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string_view>

namespace vcl {

namespace {

// Bytes of the file name kept in a temporary file's name; with the hash and the unique part
// the name stays far below the 255 bytes file systems allow.
constexpr std::size_t kTempNameBytes = 32;
constexpr std::string_view kTempSuffix = ".tmp";

// FNV-1a, enough to tell the temporary files of two long names with the same start apart.
std::uint32_t NameHash(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    // Unsigned bytes matter: a signed char above 0x7F would be sign-extended and flip the upper
    // bits of the hash too.
    for (const unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

// The folder and prefix come from path_, as path is already moved from; this needs path_ declared
// before them.
SafeFileWriter::SafeFileWriter(FileServices& files, std::string path)
    : files_(files), path_(std::move(path)), folder_(FolderOf(path_)), prefix_(TempPrefix(path_)),
      file_(files) {}

SafeFileWriter::~SafeFileWriter() {
    Cancel();
}

// Returns the state of the writer, not of `status`: after a first error even a successful step
// yields false.
bool SafeFileWriter::Check(FileStatus status) {
    if (error_.Ok() && !status.Ok()) {
        error_ = std::move(status);
    }
    return error_.Ok();
}

bool SafeFileWriter::Open(const std::string& modeLike) {
    if (!Check(files_.CreateTempFile(folder_, prefix_, tempPath_, file_.Receive()))) {
        return false;
    }
    // Set before the owner and mode are matched, so Opened() can be true although Open returned
    // false.
    opened_ = true;
    return modeLike.empty() || Check(files_.MatchOwnerAndMode(file_.Get(), modeLike, notKept_));
}

bool SafeFileWriter::Write(WriteBuffers pieces) {
    return error_.Ok() && Check(files_.WriteAll(file_.Get(), pieces));
}

bool SafeFileWriter::Write(std::span<const std::byte> bytes) {
    return Write(std::span(&bytes, 1));
}

SwapOutcome SafeFileWriter::Commit(Existing existing, const std::string& backup, OldFile old) {
    assert(opened_ && !committed_);
    committed_ = true;
    Check(files_.Sync(file_.Get()));
    // A nameless file gets its temporary name now: Windows renames no open file, so the swap
    // works on closed files everywhere.
    if (error_.Ok() && tempPath_.empty()) {
        Check(files_.NameTempFile(file_.Get(), folder_, prefix_, tempPath_));
    }
    // Closing is checked before the rename, so an error reported only here still keeps the name
    // untouched.
    Check(file_.Close());
    SwapOutcome outcome;
    if (!error_.Ok()) {
        outcome = SwapOutcome::UndoneBy(error_);
    } else if (existing == Existing::Backup) {
        outcome = SwapNames(files_, tempPath_, path_, backup, old);
    } else {
        const FileStatus renamed = existing == Existing::Replace
                                       ? files_.RenameReplace(tempPath_, path_)
                                       : files_.RenameNoReplace(tempPath_, path_);
        outcome = renamed.Ok() ? ConfirmOnDisk(files_, folder_) : SwapOutcome::UndoneBy(renamed);
    }
    // Only Undone removes the temporary file; with NameMissing it may be the one place that holds
    // the new content.
    if (outcome.Result == SwapResult::Undone) {
        Discard(outcome);
    }
    // Named, or the complete new file the outcome names: either way no longer the writer's.
    tempPath_.clear();
    return outcome;
}

void SafeFileWriter::Cancel() {
    SwapOutcome ignored;
    Discard(ignored);
    tempPath_.clear();
}

void SafeFileWriter::Discard(SwapOutcome& outcome) {
    file_.Close();
    if (tempPath_.empty()) {
        return;
    }
    // A failed removal leaves the result as it is and only adds where the file stayed and why.
    if (FileStatus removed = files_.Remove(tempPath_); !removed.Ok()) {
        outcome.StrayTemp = tempPath_;
        outcome.StrayTempRemoval = removed;
    }
}

SwapOutcome WriteWholeFile(FileServices& files, const std::string& path,
                           std::span<const std::byte> bytes, SafeFileWriter::Existing existing) {
    SafeFileWriter writer(files, path);
    if (writer.Open()) {
        // The return value can be ignored, since Commit reports a failed write as Undone.
        writer.Write(bytes);
        return writer.Commit(existing);
    }
    return SwapOutcome::UndoneBy(writer.Error());
}

SwapOutcome WriteOutputFile(FileServices& files, const std::string& path,
                            std::span<const std::byte> bytes) {
    const std::string what = "Schreiben von " + PrintablePath(path);
    std::string target;
    FileInfo info;
    bool followed = false;
    if (FileStatus status = FollowLink(files, path, target, info, followed); !status.Ok()) {
        return SwapOutcome::UndoneBy(status);
    }
    if (info.Kind == FileKind::Folder) {
        return SwapOutcome::UndoneBy(FileStatus::Failure(EISDIR, what));
    }
    if (info.Kind == FileKind::Other) {
        return SwapOutcome::UndoneBy(
            FileStatus::Failure(EINVAL, what, "keine reguläre Datei (" + info.KindText + ")"));
    }
    // Given the link's target instead of `path`, the writer works in the target's folder and the
    // rename leaves the link alone.
    SafeFileWriter writer(files, target);
    // Without an existing regular file there is nothing to match, and the empty string makes Open
    // skip that step.
    if (!writer.Open(info.Kind == FileKind::Regular ? target : std::string())) {
        return SwapOutcome::UndoneBy(writer.Error());
    }
    writer.Write(bytes);
    return writer.Commit(SafeFileWriter::Existing::Replace);
}

std::string WriteOutcomeText(const SwapOutcome& outcome, const std::string& path) {
    switch (outcome.Result) {
    case SwapResult::Done:
        break;
    case SwapResult::Unconfirmed:
        return PrintablePath(path) + " ist geschrieben.\n" + UnconfirmedText(outcome.Failure);
    case SwapResult::Undone:
    case SwapResult::NameMissing: {
        const std::string state = SwapStateText(outcome, "die neue Datei", "die alte Datei");
        return "Kann " + PrintablePath(path) + " nicht schreiben (" + outcome.Failure.Message +
               ")" + (state.empty() ? "" : "." + state);
    }
    }
    return {};
}

std::string TempPrefix(const std::string& path) {
    std::string name = NameOf(path);
    if (name.size() <= kTempNameBytes) {
        return "." + name + ".";
    }
    // Holds "~", eight hex digits and the terminating zero, ten bytes in all.
    char hash[16];
    std::snprintf(hash, sizeof hash, "~%08x", NameHash(name));
    std::size_t cut = kTempNameBytes;
    // Continuation bytes of UTF-8 look like 10xxxxxx; cut before the character they belong to.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return "." + name.substr(0, cut) + hash + ".";
}

std::string TempFileName(const std::string& folder, const std::string& prefix,
                         std::uint64_t process) {
    // Shared by all threads, so two calls at once get different numbers; the generator below is
    // per thread and needs no lock.
    static std::atomic<unsigned> counter{0};
    static thread_local std::mt19937_64 random{std::random_device{}()};
    return folder + "/" + prefix + std::to_string(process) + "-" + std::to_string(counter++) + "-" +
           std::to_string(random() % 1000000) + std::string(kTempSuffix);
}

bool IsTempFileOf(const std::string& path, const std::string& name) {
    const std::string prefix = TempPrefix(path);
    if (!name.starts_with(prefix) || !name.ends_with(kTempSuffix)) {
        return false;
    }
    // The unique part: digits and dashes only, as the file services make it.
    const std::string_view unique = std::string_view(name).substr(
        prefix.size(), name.size() - prefix.size() - kTempSuffix.size());
    // For the path "a", ".a.b.7-0-5.tmp" leaves "b.7-0-5" and is refused, as it belongs to "a.b".
    // In ".a.tmp" prefix and suffix share a dot: the length wraps round to the largest value,
    // "tmp" is left, and the letters refuse it.
    return !unique.empty() && unique.find_first_not_of("0123456789-") == std::string_view::npos;
}

} // namespace vcl
