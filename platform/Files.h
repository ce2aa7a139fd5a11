#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#pragma GCC visibility push(default)

namespace vcl {

/// The result of one file operation: 0 or the errno it failed with, and a German text for
/// the user that names the operation (with the path where there is one) and the reason.
struct FileStatus {
    int Errno = 0;
    std::string Message;
    /// The reason alone, the end of Message.
    std::string Reason;

    bool Ok() const { return Errno == 0; }
    static FileStatus Success() { return {}; }
    static FileStatus Failure(int error, const std::string& what);
    /// A failure whose reason is a text of its own rather than an errno value's.
    static FileStatus Failure(int error, const std::string& what, const std::string& reason);
};

/// German text for an errno value ("Datei nicht gefunden", "Kein Speicherplatz ...").
std::string ErrnoText(int error);

using FileHandle = int;
inline constexpr FileHandle kNoFile = -1;

/// What a name stands for; a symbolic link is reported as such, not followed.
enum class FileKind : std::uint8_t { Missing, Regular, Folder, SymbolicLink, Other };

/// Where a file lives: two names with the same identity are two names of one file.
struct FileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileInfo {
    FileKind Kind = FileKind::Missing;
    std::uint64_t Size = 0;
    FileIdentity Identity;
    /// For Other: what it is ("benannte Pipe", "Gerätedatei"), for messages.
    std::string KindText;
};

/// Buffers of one vectored read or write, in file order.
using ReadBuffers = std::span<const std::span<std::byte>>;
using WriteBuffers = std::span<const std::span<const std::byte>>;

/// The file operations of a conversion run, and of every other reader of users' files. Each
/// reports what went wrong in its result and never throws. Tests wrap an implementation to
/// fail any single operation.
class FileServices {
public:
    virtual ~FileServices() = default;

    // ---- Looking at names

    /// What `path` names, without following a final symbolic link. A missing name is not a
    /// failure: `info.Kind` is Missing.
    virtual FileStatus Inspect(const std::string& path, FileInfo& info) = 0;
    /// The absolute path that `path` names once every symbolic link in it is followed.
    virtual FileStatus ResolveLinks(const std::string& path, std::string& resolved) = 0;
    /// The names in a folder, without "." and "..".
    virtual FileStatus ListFolder(const std::string& folder, std::vector<std::string>& names) = 0;
    /// Whether files can be created, renamed and removed in `folder`, as far as the system
    /// tells without trying (access rights, a read-only file system).
    virtual FileStatus CheckFolderWritable(const std::string& folder) = 0;
    /// Whether the file `path` may take a second name and lose its name to another file, as
    /// far as the system tells without trying: a file marked unchangeable or append-only
    /// (chattr +i, +a) may not. Systems without such marks have nothing to refuse.
    virtual FileStatus CheckFileRenamable(const std::string& path) {
        (void)path;
        return FileStatus::Success();
    }

    // ---- Reading

    /// Opens an existing regular file for reading. Anything else (a folder, a named pipe, a
    /// device) is refused without waiting for it. `info` receives the file's size and identity
    /// at opening: that size is all a reader may read.
    virtual FileStatus OpenForReading(const std::string& path, FileHandle& handle,
                                      FileInfo& info) = 0;
    /// Reads the bytes at `offset` into the buffers in order until they are full or the file
    /// ends; `got` receives the number of bytes read.
    virtual FileStatus ReadAt(FileHandle handle, std::uint64_t offset, ReadBuffers into,
                              std::uint64_t& got) = 0;
    /// Takes the lock of a conversion run on an open file; fails with EWOULDBLOCK while another
    /// run holds it. Released when the handle is closed.
    virtual FileStatus LockForConversion(FileHandle handle) = 0;

    // ---- Writing a new file

    /// Creates a new, empty file in `folder`, opened for writing. Where the system can, the
    /// file has no name yet (`path` empty) and vanishes with the process unless NameTempFile
    /// gives it one; otherwise it is `<folder>/<prefix><unique>.tmp`, created exclusively.
    virtual FileStatus CreateTempFile(const std::string& folder, const std::string& prefix,
                                      std::string& path, FileHandle& handle) = 0;
    /// Gives a nameless temporary file a new name `<folder>/<prefix><unique>.tmp`.
    virtual FileStatus NameTempFile(FileHandle handle, const std::string& folder,
                                    const std::string& prefix, std::string& path) = 0;
    /// Gives the open file the owner, group, extended attributes (the access control list among
    /// them) and permission bits of the existing file `like`, as far as the process may: root
    /// sets the owner, a user a group that is theirs. What could not be kept is said in
    /// `notKept` (empty when everything was kept); that is no failure. Called before anything is
    /// written, so that data others may not read is never readable to them.
    virtual FileStatus MatchOwnerAndMode(FileHandle handle, const std::string& like,
                                         std::string& notKept) = 0;
    /// Writes all bytes of the buffers in order, continuing after short writes.
    virtual FileStatus WriteAll(FileHandle handle, WriteBuffers buffers) = 0;
    /// Flushes the file's data to the device.
    virtual FileStatus Sync(FileHandle handle) = 0;
    /// Closes the handle; it is released even when the result is a failure.
    virtual FileStatus Close(FileHandle handle) = 0;

    // ---- Names

    /// Makes `to` a second name of the file `from` (a hard link). Never replaces: fails with
    /// EEXIST when `to` exists. File systems without hard links fail with an error for which
    /// LinksUnsupported is true.
    virtual FileStatus Link(const std::string& from, const std::string& to) = 0;
    /// Renames `from` to `to`; fails with EEXIST when `to` exists, never replacing it.
    virtual FileStatus RenameNoReplace(const std::string& from, const std::string& to) = 0;
    /// Renames `from` to `to`, replacing an existing `to` in one step.
    virtual FileStatus RenameReplace(const std::string& from, const std::string& to) = 0;
    virtual FileStatus Remove(const std::string& path) = 0;
    /// Makes renames, links and creations in the folder durable.
    virtual FileStatus SyncFolder(const std::string& folder) = 0;

    /// Writes one buffer.
    FileStatus WriteAll(FileHandle handle, std::span<const std::byte> bytes);
    /// True when the name exists (a dangling symbolic link too).
    bool Exists(const std::string& path);
};

/// An open file of the file services, closed when it goes: the one owner of every handle they
/// give out, so that no path out of a function leaves a handle open.
class OwnedFile {
public:
    explicit OwnedFile(FileServices& files) : files_(files) {}
    ~OwnedFile() { Close(); }
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;

    /// Where an opening function puts the new handle; a handle held before is closed first.
    FileHandle& Receive() {
        Close();
        return handle_;
    }
    FileHandle Get() const { return handle_; }
    bool IsOpen() const { return handle_ != kNoFile; }
    /// Closes the handle (released even when closing fails); Success when none was open.
    FileStatus Close();

private:
    FileServices& files_;
    FileHandle handle_ = kNoFile;
};

/// The file `path` stands for: `path` itself, or where it leads when it is a symbolic link.
/// `info` receives what that file is; `followed` whether a link was followed.
FileStatus FollowLink(FileServices& files, const std::string& path, std::string& target,
                      FileInfo& info, bool& followed);

/// Whether some process holds the conversion lock (FileServices::LockForConversion) of the
/// file at `path`, learned by taking it for a moment. Unknown when the file cannot be opened;
/// on a file system without such locks every file is Free.
enum class LockState : std::uint8_t { Free, Held, Unknown };
LockState ProbeLock(FileServices& files, const std::string& path);

/// True for the errors of a file system that has no hard links (FAT, exFAT, some network
/// shares), as opposed to a link that failed for a reason of its own.
bool LinksUnsupported(int error);

/// Reads the whole regular file `path` into `bytes` (replaced), never more than its size when it
/// was opened; a file larger than `limit` bytes is refused with EFBIG before anything is read.
/// Folders, named pipes and devices are refused as OpenForReading refuses them.
FileStatus ReadRegularFile(FileServices& files, const std::string& path,
                           std::vector<std::byte>& bytes, std::uint64_t limit = UINT64_MAX);
FileStatus ReadRegularFile(FileServices& files, const std::string& path, std::string& text,
                           std::uint64_t limit = UINT64_MAX);

/// The process-wide instance: the system's files.
FileServices& SystemFiles();

/// The full path of the running program, or "" when the system does not tell.
std::string ExecutablePath();

/// The user's home folder, or "" when the system does not tell.
std::string HomeFolder();

/// The folder where the user's programs keep their settings ($XDG_CONFIG_HOME or ~/.config;
/// %APPDATA% on Windows), or "" when the system does not tell.
std::string SettingsFolder();

/// The working folder of the process, or "" when the system does not tell.
std::string WorkingFolder();

// What separates the names of a path: '/', and on Windows also a backslash.
#ifdef _WIN32
inline constexpr const char* kPathSeparators = "/\\";
#else
inline constexpr const char* kPathSeparators = "/";
#endif

/// `path` as it is shown to a person: as it is, unless it holds a control character, a byte
/// that is not part of UTF-8 text, a double quote or (outside Windows, where it separates
/// folders) a backslash; then in double quotes with C escapes (`\n`, `\t`, `\"`, `\\`, `\ooo`), as
/// git shows such names. A file name can never forge a line of a message.
std::string PrintablePath(std::string_view path);

/// Folder part of a path without the trailing separator ("." when there is none; the root
/// itself, "/" or "C:\", for files in the root).
std::string FolderOf(const std::string& path);
/// File name part of a path.
std::string NameOf(const std::string& path);

} // namespace vcl

#pragma GCC visibility pop
