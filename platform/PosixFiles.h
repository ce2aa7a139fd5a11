#pragma once

// The system's files through POSIX calls (not built for Windows).

#include <zolt/platform/Files.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace vcl {

struct PosixFileOptions {
    // Nameless temporary files (O_TMPFILE) where the file system has them; off, every
    // temporary file is named from the start, as on systems without them.
    bool NamelessTempFiles = true;
    // Off, Link fails as on a file system without hard links, and no rename uses links.
    bool HardLinks = true;
    // Off, renames do without renameat2's RENAME_NOREPLACE, as on FAT through FUSE.
    bool RenameNoReplace = true;
    // The calls that move bytes, replaceable so that tests can make them misbehave.
    ssize_t (*ReadVector)(int, const iovec*, int, off_t) = ::preadv;
    ssize_t (*WriteVector)(int, const iovec*, int) = ::writev;
    int (*SyncFile)(int) = ::fsync;
    // The calls that change names, replaceable so that tests can interrupt them.
    int (*LinkAt)(int, const char*, int, const char*, int) = ::linkat;
    int (*RenameAt)(int, const char*, int, const char*, unsigned) = ::renameat2;
    int (*UnlinkAt)(int, const char*, int) = ::unlinkat;
};

// A call interrupted by a signal (EINTR) is retried this many times in a row, then the
// operation fails rather than spinning forever.
inline constexpr int kInterruptedRetries = 100;

class PosixFileServices : public FileServices {
public:
    PosixFileServices() = default;
    explicit PosixFileServices(const PosixFileOptions& options) : options_(options) {}

    FileStatus Inspect(const std::string& path, FileInfo& info) override;
    FileStatus ResolveLinks(const std::string& path, std::string& resolved) override;
    FileStatus ListFolder(const std::string& folder, std::vector<std::string>& names) override;
    FileStatus CheckFolderWritable(const std::string& folder) override;
    FileStatus CheckFileRenamable(const std::string& path) override;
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
    // The no-replace rename for file systems without links or RENAME_NOREPLACE: `to` is
    // created exclusively, then replaced by the rename.
    FileStatus RenameOverReservation(const std::string& from, const std::string& to,
                                     const std::string& what);

    PosixFileOptions options_;
};

} // namespace vcl
