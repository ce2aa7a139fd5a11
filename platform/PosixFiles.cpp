#include "Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vcl {

namespace {

constexpr std::size_t kChunk = std::size_t{4} << 20;

} // namespace

std::string ErrnoText(int error) {
    switch (error) {
    case 0:
        return "kein Fehler";
    case ENOENT:
        return "Datei oder Ordner nicht gefunden";
    case EEXIST:
        return "Datei existiert bereits";
    case EACCES:
    case EPERM:
        return "Zugriff verweigert";
    case ENOSPC:
        return "Kein Speicherplatz mehr auf dem Datenträger";
    case EDQUOT:
        return "Speicherkontingent überschritten";
    case EROFS:
        return "Dateisystem ist schreibgeschützt";
    case EIO:
        return "Ein-/Ausgabefehler";
    case EISDIR:
        return "Ist ein Ordner";
    case ENOTDIR:
        return "Ein Teil des Pfades ist kein Ordner";
    case ENAMETOOLONG:
        return "Dateiname zu lang";
    case EBUSY:
    case ETXTBSY:
        return "Datei wird gerade benutzt";
    case EMFILE:
    case ENFILE:
        return "Zu viele offene Dateien";
    case EXDEV:
        return "Quelle und Ziel liegen auf verschiedenen Dateisystemen";
    case ENOMEM:
        return "Nicht genug Arbeitsspeicher";
    case EFBIG:
        return "Datei zu groß";
    default:
        return "Systemfehler " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

FileStatus FileStatus::Failure(int error, const std::string& what) {
    return FileStatus{error, what + ": " + ErrnoText(error)};
}

FileStatus PosixFileServices::ReadWholeFile(const std::string& path,
                                            std::vector<std::byte>& bytes) {
    bytes.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        return FileStatus::Failure(error, "Lesen von " + path);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        int error = errno;
        ::close(fd);
        return FileStatus::Failure(error, "Lesen von " + path);
    }
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        return FileStatus::Failure(EISDIR, "Lesen von " + path);
    }
    // The size is a hint only: a file that grows or shrinks meanwhile is read to its end.
    std::size_t capacity = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    bytes.resize(capacity + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() + kChunk);
        std::size_t want = std::min(bytes.size() - filled, kChunk);
        ssize_t got = ::read(fd, bytes.data() + filled, want);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            int error = errno;
            ::close(fd);
            bytes.clear();
            return FileStatus::Failure(error, "Lesen von " + path);
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    if (::close(fd) != 0) {
        int error = errno;
        bytes.clear();
        return FileStatus::Failure(error, "Lesen von " + path);
    }
    return FileStatus::Success();
}

FileStatus PosixFileServices::RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return FileStatus::Success();
    int error = errno;
    if (error != EINVAL && error != ENOSYS)
        return FileStatus::Failure(error, "Umbenennen von " + from + " in " + to);
    // This file system cannot rename without replacing.
    return RenameByLink(from, to);
}

FileStatus PosixFileServices::RenameByLink(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) != 0) {
        int error = errno;
        return FileStatus::Failure(error, "Umbenennen von " + from + " in " + to);
    }
    if (::unlink(from.c_str()) != 0) {
        int error = errno;
        ::unlink(to.c_str());
        return FileStatus::Failure(error, "Umbenennen von " + from + " in " + to);
    }
    return FileStatus::Success();
}

FileStatus PosixFileServices::RenameReplace(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        int error = errno;
        return FileStatus::Failure(error, "Umbenennen von " + from + " in " + to);
    }
    return FileStatus::Success();
}

FileStatus PosixFileServices::CreateTempFile(const std::string& folder, const std::string& prefix,
                                             std::string& path, FileHandle& handle) {
    static std::atomic<unsigned> counter{0};
    static thread_local std::mt19937_64 random{std::random_device{}()};
    handle = kNoFile;
    path.clear();
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        std::string candidate = folder + "/" + prefix + std::to_string(::getpid()) + "-" +
                                std::to_string(counter++) + "-" +
                                std::to_string(random() % 1000000) + ".tmp";
        // Exclusive creation: a name that appeared meanwhile is never reused or truncated.
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            path = candidate;
            handle = fd;
            return FileStatus::Success();
        }
        error = errno;
    }
    return FileStatus::Failure(error, "Anlegen einer temporären Datei in " + folder);
}

FileStatus PosixFileServices::MatchMode(FileHandle handle, const std::string& like) {
    const std::string what = "Übernehmen der Zugriffsrechte von " + like;
    struct stat wanted {};
    struct stat current {};
    if (::stat(like.c_str(), &wanted) != 0 || ::fstat(handle, &current) != 0) {
        int error = errno;
        return FileStatus::Failure(error, what);
    }
    constexpr mode_t kPermissions = 07777;
    if ((wanted.st_mode & kPermissions) == (current.st_mode & kPermissions))
        return FileStatus::Success();
    if (::fchmod(handle, wanted.st_mode & kPermissions) != 0) {
        int error = errno;
        return FileStatus::Failure(error, what);
    }
    return FileStatus::Success();
}

FileStatus PosixFileServices::WriteAll(FileHandle handle, std::span<const std::byte> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        std::size_t want = std::min(bytes.size() - done, kChunk);
        ssize_t put = ::write(handle, bytes.data() + done, want);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            int error = errno;
            return FileStatus::Failure(error, "Schreiben");
        }
        if (put == 0)
            return FileStatus::Failure(EIO, "Schreiben");
        done += static_cast<std::size_t>(put);
    }
    return FileStatus::Success();
}

FileStatus PosixFileServices::Sync(FileHandle handle) {
    if (::fsync(handle) != 0) {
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

FileStatus PosixFileServices::SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        return FileStatus::Failure(error, "Sichern des Ordners " + folder);
    }
    int result = ::fsync(fd);
    int error = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; their renames are as durable as they get.
    if (result != 0 && error != EINVAL)
        return FileStatus::Failure(error, "Sichern des Ordners " + folder);
    return FileStatus::Success();
}

FileStatus PosixFileServices::Remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        int error = errno;
        return FileStatus::Failure(error, "Löschen von " + path);
    }
    return FileStatus::Success();
}

bool PosixFileServices::Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

FileServices& SystemFiles() {
    static PosixFileServices files;
    return files;
}

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace vcl
