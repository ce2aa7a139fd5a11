#pragma once

// The system's files through the Win32 API (Windows build only). Paths are UTF-8, as
// everywhere in the program, and go to the system as UTF-16; '/' and '\' both separate.

#include <zolt/platform/Files.h>

#include <optional>
#include <string>
#include <string_view>

namespace vcl {

struct Win32FileOptions {
    // Off, Link fails as on a file system without hard links (FAT, exFAT).
    bool HardLinks = true;
};

// Windows has no nameless files: every temporary file is `<folder>/<prefix><unique>.tmp`,
// created exclusively, from the start. Handles are the system's HANDLE values, whose lower
// 32 bits are all that is significant, so they fit a FileHandle.
class Win32FileServices : public FileServices {
public:
    Win32FileServices() = default;
    explicit Win32FileServices(const Win32FileOptions& options) : options_(options) {}

    FileStatus Inspect(const std::string& path, FileInfo& info) override;
    FileStatus ResolveLinks(const std::string& path, std::string& resolved) override;
    FileStatus ListFolder(const std::string& folder, std::vector<std::string>& names) override;
    FileStatus CheckFolderWritable(const std::string& folder) override;
    FileStatus OpenForReading(const std::string& path, FileHandle& handle, FileInfo& info) override;
    FileStatus ReadAt(FileHandle handle, std::uint64_t offset, ReadBuffers into,
                      std::uint64_t& got) override;
    FileStatus LockForConversion(FileHandle handle) override;
    FileStatus CreateTempFile(const std::string& folder, const std::string& prefix,
                              std::string& path, FileHandle& handle) override;
    FileStatus NameTempFile(FileHandle handle, const std::string& folder, const std::string& prefix,
                            std::string& path) override;
    FileStatus MatchOwnerAndMode(FileHandle handle, const std::string& like,
                                 std::string& notKept) override;
    FileStatus WriteAll(FileHandle handle, WriteBuffers buffers) override;
    using FileServices::WriteAll;
    FileStatus Sync(FileHandle handle) override;
    FileStatus Close(FileHandle handle) override;
    FileStatus Link(const std::string& from, const std::string& to) override;
    FileStatus RenameNoReplace(const std::string& from, const std::string& to) override;
    FileStatus RenameReplace(const std::string& from, const std::string& to) override;
    FileStatus Remove(const std::string& path) override;
    FileStatus SyncFolder(const std::string& folder) override;

private:
    Win32FileOptions options_;
};

// UTF-8 as UTF-16; nullopt for bytes that are not UTF-8.
std::optional<std::wstring> WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// The errno value that stands for a Win32 error code in FileStatus.
int ErrnoFromWin32(unsigned long error);

} // namespace vcl
