#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace vcl {

// The result of one file operation: 0 or the errno it failed with, and a German text for
// the user that names the operation (with the path where there is one) and the reason.
struct FileStatus {
    int Errno = 0;
    std::string Message;

    bool Ok() const { return Errno == 0; }
    static FileStatus Success() { return {}; }
    static FileStatus Failure(int error, const std::string& what);
};

// German text for an errno value ("Datei nicht gefunden", "Kein Speicherplatz ...").
std::string ErrnoText(int error);

using FileHandle = int;
inline constexpr FileHandle kNoFile = -1;

// The file operations a conversion run needs. Each reports what went wrong in its result;
// the only exceptions are those of allocating memory (std::bad_alloc, std::length_error),
// which ReadWholeFile throws for a file that does not fit into memory.
// Tests wrap an implementation to fail any single operation.
class FileServices {
public:
    virtual ~FileServices() = default;

    // Reads the whole existing file into `bytes` (replaced). A missing file fails with ENOENT.
    virtual FileStatus ReadWholeFile(const std::string& path, std::vector<std::byte>& bytes) = 0;
    // Renames `from` to `to`; fails with EEXIST when `to` exists, never replacing it.
    virtual FileStatus RenameNoReplace(const std::string& from, const std::string& to) = 0;
    // Renames `from` to `to`, replacing an existing `to`.
    virtual FileStatus RenameReplace(const std::string& from, const std::string& to) = 0;
    // Creates a new, empty file named `<folder>/<prefix><unique>.tmp` that did not exist
    // before, opened for writing. `path` receives its name, `handle` the open file.
    virtual FileStatus CreateTempFile(const std::string& folder, const std::string& prefix,
                                      std::string& path, FileHandle& handle) = 0;
    // Gives the open file the permission bits of the existing file `like`, changing them
    // only when they differ.
    virtual FileStatus MatchMode(FileHandle handle, const std::string& like) = 0;
    // Writes all bytes, continuing after short writes.
    virtual FileStatus WriteAll(FileHandle handle, std::span<const std::byte> bytes) = 0;
    // Flushes the file's data to the device.
    virtual FileStatus Sync(FileHandle handle) = 0;
    // Closes the handle; it is released even when the result is a failure.
    virtual FileStatus Close(FileHandle handle) = 0;
    // Makes renames and creations in the folder durable.
    virtual FileStatus SyncFolder(const std::string& folder) = 0;
    virtual FileStatus Remove(const std::string& path) = 0;
    virtual bool Exists(const std::string& path) = 0;
};

// The operating system's files through POSIX calls.
class PosixFileServices : public FileServices {
public:
    FileStatus ReadWholeFile(const std::string& path, std::vector<std::byte>& bytes) override;
    FileStatus RenameNoReplace(const std::string& from, const std::string& to) override;
    FileStatus RenameReplace(const std::string& from, const std::string& to) override;
    FileStatus CreateTempFile(const std::string& folder, const std::string& prefix,
                              std::string& path, FileHandle& handle) override;
    FileStatus MatchMode(FileHandle handle, const std::string& like) override;
    FileStatus WriteAll(FileHandle handle, std::span<const std::byte> bytes) override;
    FileStatus Sync(FileHandle handle) override;
    FileStatus Close(FileHandle handle) override;
    FileStatus SyncFolder(const std::string& folder) override;
    FileStatus Remove(const std::string& path) override;
    bool Exists(const std::string& path) override;

    // The no-replace rename for file systems that lack one: a hard link, which fails on an
    // existing target, then removing the old name.
    static FileStatus RenameByLink(const std::string& from, const std::string& to);
};

// The process-wide instance, the POSIX one.
FileServices& SystemFiles();

// Folder part of a path without the trailing separator ("." when there is none; "/" for
// files in the root).
std::string FolderOf(const std::string& path);
// File name part of a path.
std::string NameOf(const std::string& path);

} // namespace vcl
