/*
 * Carries out the file services with Linux system calls and turns each errno into a FileStatus
 * with a German text. Calls that a signal may interrupt go through Retrying, and several of them
 * through options_, whose switches also turn off nameless files, hard links or the non-replacing
 * rename. A new file usually passes through CreateTempFile, MatchOwnerAndMode, WriteAll and Sync,
 * then gets a name by NameTempFile if it has none, and a link or rename puts it in place before
 * SyncFolder. Reads begin with OpenForReading, whose handle ReadAt and LockForConversion use.
 */
#include <zolt/platform/PosixFiles.h>
#include <zolt/platform/SafeFileWriter.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <linux/fs.h>
#include <memory>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace vcl {

namespace {

// Calls `call` again while it fails with EINTR, at most kInterruptedRetries times in a row.
template <class Call> auto Retrying(Call&& call) {
    // The first call is not counted, so `call` runs at most kInterruptedRetries + 1 times. It must
    // return a negative value on failure and leave errno as the system call set it, because the
    // callers read errno right after this returns.
    for (int interrupted = 0;; ++interrupted) {
        auto result = call();
        if (result >= 0 || errno != EINTR || interrupted == kInterruptedRetries) {
            return result;
        }
    }
}

std::string KindText(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return "benannte Pipe";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "Gerätedatei";
    }
    if (S_ISSOCK(mode)) {
        return "Socket";
    }
    return "keine gewöhnliche Datei";
}

FileInfo InfoOf(const struct stat& status) {
    FileInfo info;
    if (S_ISREG(status.st_mode)) {
        info.Kind = FileKind::Regular;
    } else if (S_ISDIR(status.st_mode)) {
        info.Kind = FileKind::Folder;
    } else if (S_ISLNK(status.st_mode)) {
        info.Kind = FileKind::SymbolicLink;
    } else {
        info.Kind = FileKind::Other;
        info.KindText = KindText(status.st_mode);
    }
    // st_size is signed; a negative value would become a huge number in the unsigned Size, so it
    // counts as 0.
    info.Size = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    info.Identity = {static_cast<std::uint64_t>(status.st_dev),
                     static_cast<std::uint64_t>(status.st_ino)};
    return info;
}

// Only regular files are read: a named pipe would block, a device never end.
FileStatus RefuseUnlessRegular(const FileInfo& info, const std::string& what) {
    if (info.Kind == FileKind::Regular) {
        return FileStatus::Success();
    }
    if (info.Kind == FileKind::Folder) {
        return FileStatus::Failure(EISDIR, what);
    }
    // KindText is filled for Other only. That is enough here, because the callers pass results of
    // stat and fstat on an opened file, which describe the target of a symbolic link and not the
    // link.
    return FileStatus::Failure(EINVAL, what, "keine reguläre Datei (" + info.KindText + ")");
}

std::string TempName(const std::string& folder, const std::string& prefix) {
    return TempFileName(folder, prefix, static_cast<std::uint64_t>(::getpid()));
}

// Tries fresh names with `create` until one does not exist yet.
template <class Create>
FileStatus WithFreshName(const std::string& folder, const std::string& prefix, std::string& path,
                         const std::string& what, Create&& create) {
    // Starting with EEXIST lets the loop run its first round. Any other error ends it at once, and
    // after 100 taken names the caller gets EEXIST. `create` must return 0 or leave its reason in
    // errno; `path` is set on success only.
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        std::string candidate = TempName(folder, prefix);
        if (create(candidate) == 0) {
            path = candidate;
            return FileStatus::Success();
        }
        error = errno;
    }
    return FileStatus::Failure(error, what);
}

// At most this many buffers go into one vectored call.
constexpr std::size_t kMaxVector = 64;

// The buffers from byte `done` on, as iovecs.
template <class Buffer>
int Vector(std::span<const Buffer> buffers, std::uint64_t done, iovec (&out)[kMaxVector]) {
    // `done` is first used up on whole buffers, then marks the start inside the next one. With
    // buffers of 10 and 20 bytes and `done` 12, the first is skipped, 2 remain, and the only entry
    // starts at byte 2 of the second with length 18. Empty buffers meet the same condition and
    // never become an entry.
    int used = 0;
    for (const Buffer& buffer : buffers) {
        if (done >= buffer.size()) {
            done -= buffer.size();
            continue;
        }
        // What does not fit is left for the caller's next round, which comes back with a larger
        // `done`.
        if (used == static_cast<int>(kMaxVector)) {
            break;
        }
        // An iovec has one pointer type for reading and writing, so the const of write buffers has
        // to go; a vectored write only reads through it.
        out[used].iov_base = const_cast<std::byte*>(buffer.data() + done);
        out[used].iov_len = buffer.size() - done;
        done = 0;
        ++used;
    }
    return used;
}

template <class Buffer> std::uint64_t TotalSize(std::span<const Buffer> buffers) {
    std::uint64_t total = 0;
    for (const Buffer& buffer : buffers) {
        total += buffer.size();
    }
    return total;
}

// Locks a new temporary file for as long as it is open: a later run that can lock it knows
// that its writer is gone. A file system without locks leaves it unlocked; nothing else
// depends on the lock.
void LockAsLive(int fd) {
    ::flock(fd, LOCK_EX | LOCK_NB);
}

} // namespace

FileStatus PosixFileServices::Inspect(const std::string& path, FileInfo& info) {
    info = {};
    struct stat status {};
    // lstat does not follow a final link, so a dangling symbolic link is reported as existing.
    if (::lstat(path.c_str(), &status) != 0) {
        // errno is copied before the message is built, because building strings may call functions
        // that change it. The other operations keep the same order.
        int error = errno;
        // ENOTDIR means that a part of the path before the last is not a folder, so the name
        // cannot exist. `info` was reset above and already says Missing.
        if (error == ENOENT || error == ENOTDIR) {
            return FileStatus::Success();
        }
        return FileStatus::Failure(error, "Prüfen von " + PrintablePath(path));
    }
    info = InfoOf(status);
    return FileStatus::Success();
}

FileStatus PosixFileServices::ResolveLinks(const std::string& path, std::string& resolved) {
    const auto release = [](char* text) { std::free(text); };
    // With a null buffer realpath allocates the result with malloc, so it has to go back through
    // free and not delete.
    std::unique_ptr<char, decltype(release)> real(::realpath(path.c_str(), nullptr), release);
    if (!real) {
        int error = errno;
        return FileStatus::Failure(error, "Auflösen der Verknüpfung " + PrintablePath(path));
    }
    resolved = real.get();
    return FileStatus::Success();
}

FileStatus PosixFileServices::ListFolder(const std::string& folder,
                                         std::vector<std::string>& names) {
    names.clear();
    const auto closeFolder = [](DIR* dir) { ::closedir(dir); };
    std::unique_ptr<DIR, decltype(closeFolder)> dir(::opendir(folder.c_str()), closeFolder);
    if (!dir) {
        int error = errno;
        return FileStatus::Failure(error, "Lesen des Ordners " + PrintablePath(folder));
    }
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // It is cleared in every round because work on the previous name may have left a value in
        // it.
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) {
            break;
        }
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    // After a failure in the middle, `names` holds what was read so far; the list counts only when
    // the status is Ok.
    if (errno != 0) {
        int error = errno;
        return FileStatus::Failure(error, "Lesen des Ordners " + PrintablePath(folder));
    }
    return FileStatus::Success();
}

namespace {

// The marks chattr sets that forbid renaming: "unveränderlich" (+i) or "nur anfügen" (+a);
// empty when there are none or the file system keeps no such marks.
std::string ChangeMarks(const std::string& path) {
    // O_NONBLOCK keeps a named pipe from holding up the open, and O_NOCTTY keeps a terminal from
    // becoming the controlling one. A file that cannot be opened for reading counts as unmarked.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return {};
    }
    int flags = 0;
    const bool known = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(fd);
    if (!known) {
        return {};
    }
    // A file with both marks is reported as unchangeable, the stricter of the two.
    if ((flags & FS_IMMUTABLE_FL) != 0) {
        return "als unveränderlich markiert (chattr +i)";
    }
    if ((flags & FS_APPEND_FL) != 0) {
        return "als nur erweiterbar markiert (chattr +a)";
    }
    return {};
}

} // namespace

FileStatus PosixFileServices::CheckFolderWritable(const std::string& folder) {
    const std::string what = "Schreiben im Ordner " + PrintablePath(folder);
    // Asked before the access rights, so that a marked folder is reported with the mark and the
    // chattr letter as the reason and not with a general errno text.
    if (const std::string marks = ChangeMarks(folder); !marks.empty()) {
        return FileStatus::Failure(EPERM, what, "Der Ordner ist " + marks);
    }
    // Creating or removing a name needs both write and search permission on the folder. AT_EACCESS
    // checks with the effective user and group, as the later operations will be, where the default
    // would take the real ones.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        int error = errno;
        return FileStatus::Failure(error, what);
    }
    return FileStatus::Success();
}

FileStatus PosixFileServices::CheckFileRenamable(const std::string& path) {
    if (const std::string marks = ChangeMarks(path); !marks.empty()) {
        return FileStatus::Failure(EPERM, "Umbenennen von " + PrintablePath(path),
                                   "Die Datei ist " + marks);
    }
    return FileStatus::Success();
}

FileStatus PosixFileServices::OpenForReading(const std::string& path, FileHandle& handle,
                                             FileInfo& info) {
    // The outputs are reset first, so every early return leaves a handle that OwnedFile takes for
    // not open.
    handle = kNoFile;
    info = {};
    const std::string what = "Lesen von " + PrintablePath(path);
    // Looked at before opening, so that a device is never opened at all ...
    struct stat status {};
    // stat follows symbolic links, unlike the lstat in Inspect, so a link to a regular file can be
    // read.
    if (::stat(path.c_str(), &status) != 0) {
        int error = errno;
        return FileStatus::Failure(error, what);
    }
    if (FileStatus refused = RefuseUnlessRegular(InfoOf(status), what); !refused.Ok()) {
        return refused;
    }
    // ... and again through the open file, which a pipe put in its place meanwhile cannot block.
    int fd = Retrying(
        [&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY); });
    if (fd < 0) {
        int error = errno;
        return FileStatus::Failure(error, what);
    }
    if (::fstat(fd, &status) != 0) {
        int error = errno;
        ::close(fd);
        return FileStatus::Failure(error, what);
    }
    // Size and identity come from the open descriptor. They describe the file that will really be
    // read, even if `path` has been given to another file since the first look.
    FileInfo opened = InfoOf(status);
    if (FileStatus refused = RefuseUnlessRegular(opened, what); !refused.Ok()) {
        ::close(fd);
        return refused;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Handed out only after all checks have passed; the failing ways above close the descriptor
    // themselves, so a caller never has to close one after a failure.
    handle = fd;
    info = opened;
    return FileStatus::Success();
}

FileStatus PosixFileServices::ReadAt(FileHandle handle, std::uint64_t offset, ReadBuffers into,
                                     std::uint64_t& got) {
    got = 0;
    const std::uint64_t total = TotalSize(into);
    // Each round continues where the last one stopped, in the file and in the buffers. If 60 of
    // 100 bytes arrive, the next call reads at `offset` + 60 into the buffers from their byte 60
    // on. This also covers more than kMaxVector buffers.
    while (got < total) {
        iovec vector[kMaxVector];
        const int used = Vector(into, got, vector);
        const ssize_t arrived = Retrying([&] {
            return options_.ReadVector(handle, vector, used, static_cast<off_t>(offset + got));
        });
        if (arrived < 0) {
            int error = errno;
            // `got` keeps the bytes that arrived before the failure.
            return FileStatus::Failure(error, "Lesen");
        }
        // Zero bytes mean the end of the file. The result is still Success, so a caller that needs
        // all bytes must compare `got` with what it asked for.
        if (arrived == 0) {
            break;
        }
        got += static_cast<std::uint64_t>(arrived);
    }
    return FileStatus::Success();
}

FileStatus PosixFileServices::LockForConversion(FileHandle handle) {
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK, which is passed on as a
    // failure below, instead of waiting. The lock belongs to the open file and goes when it is
    // closed.
    if (Retrying([&] { return ::flock(handle, LOCK_EX | LOCK_NB); }) == 0) {
        return FileStatus::Success();
    }
    int error = errno;
    // Where the file system has no such locks (some network shares), the run goes on unlocked.
    if (error == EBADF || error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS) {
        return FileStatus::Success();
    }
    return FileStatus::Failure(error, "Sperren");
}

FileStatus PosixFileServices::CreateTempFile(const std::string& folder, const std::string& prefix,
                                             std::string& path, FileHandle& handle) {
    handle = kNoFile;
    path.clear();
    const std::string what = "Anlegen einer temporären Datei in " + PrintablePath(folder);
    if (options_.NamelessTempFiles) {
        // O_EXCL must not be added to O_TMPFILE: it would forbid giving the file a name later, and
        // NameTempFile could not work.
        int fd = Retrying(
            [&] { return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); });
        if (fd >= 0) {
            LockAsLive(fd);
            handle = fd;
            // `path` stays empty, which tells the caller that the file still needs NameTempFile.
            return FileStatus::Success();
        }
        int error = errno;
        // Without nameless files here (EISDIR from kernels that do not know the flag), the
        // file gets a name from the start.
        if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL) {
            return FileStatus::Failure(error, what);
        }
    }
    // The lambda leaves the descriptor here, since WithFreshName hands back only the path.
    int fd = kNoFile;
    FileStatus status = WithFreshName(folder, prefix, path, what, [&](const std::string& name) {
        // Exclusive creation: a name that appeared meanwhile is never reused or truncated.
        fd = Retrying(
            [&] { return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
        // WithFreshName takes 0 for success, so a valid descriptor such as 5 must not be returned
        // as it is.
        return fd < 0 ? -1 : 0;
    });
    if (status.Ok()) {
        LockAsLive(fd);
        handle = fd;
    }
    return status;
}

FileStatus PosixFileServices::NameTempFile(FileHandle handle, const std::string& folder,
                                           const std::string& prefix, std::string& path) {
    // The entry in /proc is a link to the open file, and AT_SYMLINK_FOLLOW makes the new name
    // point to that file and not to the entry. This needs a mounted /proc. A lock taken by
    // LockAsLive stays, because it hangs on the open file and not on a name.
    const std::string self = "/proc/self/fd/" + std::to_string(handle);
    return WithFreshName(folder, prefix, path,
                         "Benennen der temporären Datei in " + PrintablePath(folder),
                         [&](const std::string& name) {
                             return Retrying([&] {
                                 return options_.LinkAt(AT_FDCWD, self.c_str(), AT_FDCWD,
                                                        name.c_str(), AT_SYMLINK_FOLLOW);
                             });
                         });
}

namespace {

// "name:group" of a file's owner, by name where the system knows one.
std::string OwnerText(uid_t uid, gid_t gid) {
    // An id without an entry, as on a file from another system, is shown as its number. The names
    // are copied at once, because both calls return storage that later calls reuse.
    const passwd* user = ::getpwuid(uid);
    const group* team = ::getgrgid(gid);
    return (user != nullptr ? std::string(user->pw_name) : std::to_string(uid)) + ":" +
           (team != nullptr ? std::string(team->gr_name) : std::to_string(gid));
}

// Gives the open file the owner and group of `wanted`, or what of it the process may: root
// may set both, a user only a group of theirs. The line for the user when not both were kept.
std::string KeepOwner(int handle, const struct stat& wanted) {
    struct stat current {};
    // No line for the user here: MatchOwnerAndMode calls fstat on the same handle afterwards and
    // returns its error.
    if (::fstat(handle, &current) != 0) {
        return {};
    }
    if (current.st_uid == wanted.st_uid && current.st_gid == wanted.st_gid) {
        return {};
    }
    // For fchown, -1 means leave as it is. When the owner already matches, only the group is
    // requested, which a user may set to one of their own groups.
    const uid_t uid = current.st_uid == wanted.st_uid ? static_cast<uid_t>(-1) : wanted.st_uid;
    if (::fchown(handle, uid, wanted.st_gid) == 0) {
        return {};
    }
    int error = errno;
    // fchown sets both or neither, so a refused owner also costs the group; the group is then
    // tried alone. For a new file of 1000:1000 and an old one of 0:100, a member of group 100 ends
    // with 1000:100. `error` then still holds the reason for the owner. If `uid` is -1, the first
    // call was already for the group alone.
    if (uid != static_cast<uid_t>(-1) && current.st_gid != wanted.st_gid &&
        ::fchown(handle, static_cast<uid_t>(-1), wanted.st_gid) != 0) {
        error = errno;
    }
    ::fstat(handle, &current);
    // `current` was read again after the attempts, so the line names the owner and group the file
    // really ended up with.
    return "Die neue Datei gehört " + OwnerText(current.st_uid, current.st_gid) +
           ", die alte gehörte " + OwnerText(wanted.st_uid, wanted.st_gid) + " (" +
           (error == EPERM ? std::string("den Besitzer setzen darf nur root, die Gruppe nur ihr "
                                         "Mitglied")
                           : ErrnoText(error)) +
           ").";
}

// Copies the extended attributes of `like`, its access control list among them. The line for
// the user naming those that could not be kept.
std::string KeepAttributes(int handle, const std::string& like) {
    // A null buffer asks only for the size of the list. Zero means no attributes, and a file
    // system without them gives an error; neither produces a line.
    const ssize_t size = ::listxattr(like.c_str(), nullptr, 0);
    if (size <= 0) {
        return {};
    }
    std::string names(static_cast<std::size_t>(size), '\0');
    const ssize_t listed = ::listxattr(like.c_str(), names.data(), names.size());
    if (listed < 0) {
        return {};
    }
    // The list may have become shorter between the two calls. Without the cut, the zero bytes left
    // at the end would be read as empty names.
    names.resize(static_cast<std::size_t>(listed));
    std::string lost;
    int error = 0;
    // The list is a row of names, each ended by a zero byte. For "user.a" and "user.b" it has 14
    // bytes: the first name starts at 0, the second at 7, and at 14 the loop ends.
    for (std::size_t at = 0; at < names.size();) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        // The size query gives -1 when it fails. The lower bound of 0 keeps that from turning into
        // an enormous length; the read that follows then fails too and the name goes into `lost`.
        std::string value(static_cast<std::size_t>(std::max<ssize_t>(
                              ::getxattr(like.c_str(), name.c_str(), nullptr, 0), 0)),
                          '\0');
        const ssize_t got = ::getxattr(like.c_str(), name.c_str(), value.data(), value.size());
        if (got >= 0 && ::fsetxattr(handle, name.c_str(), value.data(),
                                    static_cast<std::size_t>(got), 0) == 0) {
            continue;
        }
        // Every lost name is listed, but the line gives only the reason of the last one.
        error = errno;
        lost += (lost.empty() ? "" : ", ") + name;
    }
    if (lost.empty()) {
        return {};
    }
    return "Nicht übernommen: die erweiterten Attribute " + lost + " (" + ErrnoText(error) + ").";
}

} // namespace

FileStatus PosixFileServices::MatchOwnerAndMode(FileHandle handle, const std::string& like,
                                                std::string& notKept) {
    notKept.clear();
    const std::string what = "Übernehmen der Zugriffsrechte von " + PrintablePath(like);
    struct stat wanted {};
    if (::stat(like.c_str(), &wanted) != 0) {
        int error = errno;
        return FileStatus::Failure(error, what);
    }
    // Owner and attributes come before the permission bits, because changing the owner can clear
    // the set-user-ID and set-group-ID bits. What these two steps cannot keep becomes text in
    // `notKept` and not a failure.
    const std::string owner = KeepOwner(handle, wanted);
    const std::string attributes = KeepAttributes(handle, like);
    // The blank is added only when both lines exist.
    notKept = owner + (owner.empty() || attributes.empty() ? "" : " ") + attributes;
    // The mode last: an access control list set before it would change its group bits.
    struct stat current {};
    if (::fstat(handle, &current) != 0) {
        int error = errno;
        return FileStatus::Failure(error, what);
    }
    constexpr mode_t kPermissions = 07777;
    // st_mode also holds the file type, so only the permission, set-ID and sticky bits are
    // compared. When they already match, fchmod is not called and a file system that refuses it
    // causes no failure.
    if ((wanted.st_mode & kPermissions) == (current.st_mode & kPermissions)) {
        return FileStatus::Success();
    }
    if (::fchmod(handle, wanted.st_mode & kPermissions) != 0) {
        int error = errno;
        return FileStatus::Failure(error, what);
    }
    return FileStatus::Success();
}

FileStatus PosixFileServices::WriteAll(FileHandle handle, WriteBuffers buffers) {
    const std::uint64_t total = TotalSize(buffers);
    std::uint64_t done = 0;
    // WriteVector gets no position, so the data goes to the current position of the handle and
    // successive calls follow one another. After a short write the next round starts at the first
    // unwritten byte.
    while (done < total) {
        iovec vector[kMaxVector];
        const int used = Vector(buffers, done, vector);
        const ssize_t put = Retrying([&] { return options_.WriteVector(handle, vector, used); });
        if (put < 0) {
            int error = errno;
            return FileStatus::Failure(error, "Schreiben");
        }
        // A write that takes nothing sets no errno and would keep this loop running forever, so it
        // is reported as an input/output error.
        if (put == 0) {
            return FileStatus::Failure(EIO, "Schreiben");
        }
        done += static_cast<std::uint64_t>(put);
    }
    return FileStatus::Success();
}

FileStatus PosixFileServices::Sync(FileHandle handle) {
    if (Retrying([&] { return options_.SyncFile(handle); }) != 0) {
        int error = errno;
        return FileStatus::Failure(error, "Sichern auf den Datenträger");
    }
    return FileStatus::Success();
}

FileStatus PosixFileServices::Close(FileHandle handle) {
    // On Linux the descriptor is released even when close reports an error, so it is never
    // retried.
    if (::close(handle) != 0) {
        int error = errno;
        return FileStatus::Failure(error, "Schließen");
    }
    return FileStatus::Success();
}

FileStatus PosixFileServices::Link(const std::string& from, const std::string& to) {
    const std::string what =
        "Anlegen von " + PrintablePath(to) + " als zweiten Namen von " + PrintablePath(from);
    // EPERM is what link itself reports on a file system without hard links, so callers see the
    // switched-off case in the same way.
    if (!options_.HardLinks) {
        return FileStatus::Failure(EPERM, what);
    }
    // With flag 0 a symbolic link `from` gets the second name itself, not the file it leads to.
    if (Retrying([&] {
            return options_.LinkAt(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0);
        }) != 0) {
        int error = errno;
        return FileStatus::Failure(error, what);
    }
    return FileStatus::Success();
}

// A rename that never replaces an existing `to`, in the best way the file system offers:
// renameat2 with RENAME_NOREPLACE; where that flag is unknown (FAT and exFAT through FUSE,
// some network shares), a second name made by link, which fails on an existing target, and
// the old name removed; where there are no links either, `to` is first reserved by creating
// it exclusively, and the rename then replaces only that reservation.
FileStatus PosixFileServices::RenameNoReplace(const std::string& from, const std::string& to) {
    const std::string what = "Umbenennen von " + PrintablePath(from) + " in " + PrintablePath(to);
    if (options_.RenameNoReplace) {
        if (Retrying([&] {
                return options_.RenameAt(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                                         RENAME_NOREPLACE);
            }) == 0) {
            return FileStatus::Success();
        }
        int error = errno;
        // These three errors say that the flag is not supported. All others are final, EEXIST
        // among them, so a taken `to` never reaches the fallbacks.
        if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) {
            return FileStatus::Failure(error, what);
        }
    }
    if (options_.HardLinks) {
        if (Retrying([&] {
                return options_.LinkAt(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0);
            }) == 0) {
            // For a moment both names exist. If the old one cannot be removed, the new one is
            // taken back so that the names are as before; the error is copied first, because that
            // second removal may change errno.
            if (Retrying([&] { return options_.UnlinkAt(AT_FDCWD, from.c_str(), 0); }) != 0) {
                int error = errno;
                options_.UnlinkAt(AT_FDCWD, to.c_str(), 0);
                return FileStatus::Failure(error, what);
            }
            return FileStatus::Success();
        }
        int error = errno;
        // A taken `to` ends here with EEXIST; only missing support for links leads on to the
        // reservation.
        if (!LinksUnsupported(error)) {
            return FileStatus::Failure(error, what);
        }
    }
    return RenameOverReservation(from, to, what);
}

FileStatus PosixFileServices::RenameOverReservation(const std::string& from, const std::string& to,
                                                    const std::string& what) {
    // O_EXCL makes the creation fail with EEXIST when `to` exists, and that keeps the promise not
    // to replace, since the rename below carries no such flag.
    const int fd =
        Retrying([&] { return ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); });
    if (fd < 0) {
        int error = errno;
        return FileStatus::Failure(error, what);
    }
    struct stat reserved {};
    // Device and inode identify the reservation later. If they could not be read, nothing is
    // removed after a failed rename, because the file at `to` could not be recognised as ours.
    const bool known = ::fstat(fd, &reserved) == 0;
    ::close(fd);
    if (Retrying([&] {
            return options_.RenameAt(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0);
        }) == 0) {
        return FileStatus::Success();
    }
    int error = errno;
    // Only our own reservation is taken back, never a file that took its place meanwhile.
    struct stat now {};
    if (known && ::lstat(to.c_str(), &now) == 0 && now.st_dev == reserved.st_dev &&
        now.st_ino == reserved.st_ino) {
        options_.UnlinkAt(AT_FDCWD, to.c_str(), 0);
    }
    return FileStatus::Failure(error, what);
}

FileStatus PosixFileServices::RenameReplace(const std::string& from, const std::string& to) {
    // The rename replaces `to` in one step, so a reader finds either the old or the new file. Both
    // names must be on the same file system; otherwise it fails with EXDEV.
    if (Retrying([&] {
            return options_.RenameAt(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0);
        }) != 0) {
        int error = errno;
        return FileStatus::Failure(error, "Umbenennen von " + PrintablePath(from) + " in " +
                                              PrintablePath(to));
    }
    return FileStatus::Success();
}

FileStatus PosixFileServices::Remove(const std::string& path) {
    // With flag 0 this removes files and symbolic links themselves, but no folders.
    if (Retrying([&] { return options_.UnlinkAt(AT_FDCWD, path.c_str(), 0); }) != 0) {
        int error = errno;
        return FileStatus::Failure(error, "Löschen von " + PrintablePath(path));
    }
    return FileStatus::Success();
}

FileStatus PosixFileServices::SyncFolder(const std::string& folder) {
    int fd = Retrying([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) {
        int error = errno;
        return FileStatus::Failure(error, "Sichern des Ordners " + PrintablePath(folder));
    }
    int result = Retrying([&] { return options_.SyncFile(fd); });
    // Saved before close, which may change errno; the value matters only when `result` is not 0.
    int error = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; their renames are as durable as they get.
    if (result != 0 && error != EINVAL) {
        return FileStatus::Failure(error, "Sichern des Ordners " + PrintablePath(folder));
    }
    return FileStatus::Success();
}

FileServices& SystemFiles() {
    // Created on the first call, which C++ makes happen once even with several threads; the
    // reference stays valid until the program ends.
    static PosixFileServices files;
    return files;
}

std::string ExecutablePath() {
    std::error_code error;
    // The kernel keeps this link to the running program. If the program's file has been deleted
    // since the start, the text ends in " (deleted)" and is no usable path.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

std::string HomeFolder() {
    // An empty HOME counts as not set; the entry of the real user in the user database is then
    // asked.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    const passwd* user = ::getpwuid(::getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

std::string SettingsFolder() {
    // Only an absolute path is accepted: "/home/u/conf" is used, while "conf" or an empty value
    // leads on to the home folder.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
        return config;
    }
    const std::string home = HomeFolder();
    // Without a home folder the result must stay empty, or it would become "/.config" in the root.
    return home.empty() ? std::string() : home + "/.config";
}

std::string WorkingFolder() {
    std::error_code error;
    // The form with an error code does not throw, for instance when the working folder has been
    // removed; the result is then "".
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string();
}

} // namespace vcl
