#include "SafeFileWriter.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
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
    for (const unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

SafeFileWriter::SafeFileWriter(FileServices& files, std::string path)
    : files_(files), path_(std::move(path)), folder_(FolderOf(path_)), prefix_(TempPrefix(path_)) {}

SafeFileWriter::~SafeFileWriter() {
    Discard();
}

FileStatus SafeFileWriter::Create(const std::string& modeLike) {
    FileStatus status = files_.CreateTempFile(folder_, prefix_, tempPath_, handle_);
    created_ = status.Ok();
    if (status.Ok() && !modeLike.empty()) {
        status = files_.MatchOwnerAndMode(handle_, modeLike, notKept_);
    }
    return status;
}

FileStatus SafeFileWriter::Write(WriteBuffers pieces) {
    return files_.WriteAll(handle_, pieces);
}

FileStatus SafeFileWriter::Write(std::span<const std::byte> bytes) {
    return files_.WriteAll(handle_, bytes);
}

FileStatus SafeFileWriter::Flush() {
    return files_.Sync(handle_);
}

FileStatus SafeFileWriter::Close() {
    FileStatus status;
    if (tempPath_.empty()) {
        status = files_.NameTempFile(handle_, folder_, prefix_, tempPath_);
    }
    FileStatus closed = files_.Close(handle_);
    handle_ = kNoFile;
    return status.Ok() ? closed : status;
}

FileStatus SafeFileWriter::Commit(Existing existing, bool& named) {
    named = false;
    FileStatus status = Close();
    if (status.Ok()) {
        status = existing == Existing::Replace ? files_.RenameReplace(tempPath_, path_)
                                               : files_.RenameNoReplace(tempPath_, path_);
    }
    if (!status.Ok()) {
        return status;
    }
    Release();
    named = true;
    return files_.SyncFolder(folder_);
}

void SafeFileWriter::Release() {
    tempPath_.clear();
}

FileStatus SafeFileWriter::Discard() {
    if (handle_ != kNoFile) {
        files_.Close(handle_);
        handle_ = kNoFile;
    }
    if (tempPath_.empty()) {
        return FileStatus::Success();
    }
    FileStatus removed = files_.Remove(tempPath_);
    if (removed.Ok()) {
        tempPath_.clear();
    }
    return removed;
}

FileStatus WriteWholeFile(FileServices& files, const std::string& path,
                          std::span<const std::byte> bytes, SafeFileWriter::Existing existing,
                          bool& named) {
    named = false;
    SafeFileWriter writer(files, path);
    FileStatus status = writer.Create();
    if (status.Ok()) {
        status = writer.Write(bytes);
    }
    if (status.Ok()) {
        status = writer.Flush();
    }
    if (status.Ok()) {
        status = writer.Commit(existing, named);
    }
    return status;
}

FileStatus WriteOutputFile(FileServices& files, const std::string& path,
                           std::span<const std::byte> bytes) {
    const std::string what = "Schreiben von " + PrintablePath(path);
    std::string target = path;
    FileInfo info;
    FileStatus status = files.Inspect(target, info);
    if (status.Ok() && info.Kind == FileKind::SymbolicLink) {
        status = files.ResolveLinks(path, target);
        if (status.Ok()) {
            status = files.Inspect(target, info);
        }
    }
    if (!status.Ok()) {
        return status;
    }
    if (info.Kind == FileKind::Folder) {
        return FileStatus::Failure(EISDIR, what);
    }
    if (info.Kind == FileKind::Other) {
        return FileStatus::Failure(EINVAL, what, "keine reguläre Datei (" + info.KindText + ")");
    }
    SafeFileWriter writer(files, target);
    status = writer.Create(info.Kind == FileKind::Regular ? target : std::string());
    if (status.Ok()) {
        status = writer.Write(bytes);
    }
    if (status.Ok()) {
        status = writer.Flush();
    }
    bool named = false;
    if (status.Ok()) {
        status = writer.Commit(SafeFileWriter::Existing::Replace, named);
    }
    return status;
}

std::string TempPrefix(const std::string& path) {
    std::string name = NameOf(path);
    if (name.size() <= kTempNameBytes) {
        return "." + name + ".";
    }
    char hash[16];
    std::snprintf(hash, sizeof hash, "~%08x", NameHash(name));
    std::size_t cut = kTempNameBytes;
    // Continuation bytes of UTF-8 look like 10xxxxxx; cut before the character they belong to.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return "." + name.substr(0, cut) + hash + ".";
}

bool IsTempFileOf(const std::string& path, const std::string& name) {
    const std::string prefix = TempPrefix(path);
    if (!name.starts_with(prefix) || !name.ends_with(kTempSuffix)) {
        return false;
    }
    // The unique part: digits and dashes only, as the file services make it.
    const std::string_view unique = std::string_view(name).substr(
        prefix.size(), name.size() - prefix.size() - kTempSuffix.size());
    return !unique.empty() && unique.find_first_not_of("0123456789-") == std::string_view::npos;
}

} // namespace vcl
