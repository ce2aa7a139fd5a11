/*
 * Helpers for reading, inspecting and naming files, built on the FileServices interface, so that
 * system access stays behind it. Operations that can fail mostly hand back a FileStatus, which
 * carries the error number and a German message made from the operation, the path and the reason.
 * ErrnoText supplies the reason and PrintablePath makes the path fit for display. Reading a whole
 * file opens it, checks its size, reads it and closes it, and the first error met is the one
 * reported.
 */
#include <zolt/platform/Files.h>

#include <cerrno>
#include <cstring>

namespace vcl {

namespace {

template <class Container>
FileStatus ReadRegularFileInto(FileServices& files, const std::string& path, Container& out,
                               std::uint64_t limit) {
    // Cleared before anything can fail, so the caller does not find old content beside an error
    // status.
    out.clear();
    OwnedFile file(files);
    FileInfo info;
    FileStatus status = files.OpenForReading(path, file.Receive(), info);
    if (!status.Ok()) {
        return status;
    }
    // Checked before the resize, so an oversized file costs no memory. A file of exactly limit
    // bytes is still accepted.
    if (info.Size > limit || info.Size > out.max_size()) {
        return FileStatus::Failure(EFBIG, "Lesen von " + PrintablePath(path));
    }
    out.resize(static_cast<std::size_t>(info.Size));
    const std::span<std::byte> buffer = std::as_writable_bytes(std::span(out));
    std::uint64_t got = 0;
    status = files.ReadAt(file.Get(), 0, std::span(&buffer, 1), got);
    // Closed explicitly so that an error on closing is reported too, but an earlier read error
    // takes precedence over it.
    FileStatus closed = file.Close();
    if (status.Ok()) {
        status = closed;
    }
    if (!status.Ok()) {
        out.clear();
        return status;
    }
    // A file that shrank since it was opened is read to its new end; one that grew is read
    // only up to its size at opening.
    out.resize(static_cast<std::size_t>(got));
    return FileStatus::Success();
}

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
#ifdef EDQUOT
    case EDQUOT:
        return "Speicherkontingent überschritten";
#endif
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
#ifdef ETXTBSY
    case ETXTBSY:
#endif
        return "Datei wird gerade benutzt";
    // The code by which ProbeLock recognises a lock held elsewhere, hence the wording about
    // another run.
    case EWOULDBLOCK:
        return "Datei wird gerade von einem anderen Lauf bearbeitet";
    case EINTR:
        return "Vorgang wurde immer wieder unterbrochen";
    case EMFILE:
    case ENFILE:
        return "Zu viele offene Dateien";
    case EXDEV:
        return "Quelle und Ziel liegen auf verschiedenen Dateisystemen";
    case EMLINK:
        return "Zu viele Namen für eine Datei";
    case ENOMEM:
        return "Nicht genug Arbeitsspeicher";
    case EFBIG:
        return "Datei zu groß";
    case EOPNOTSUPP:
        return "Vom Dateisystem nicht unterstützt";
    case ELOOP:
        return "Zu viele Verknüpfungen hintereinander";
    default:
        // The number is kept beside the system's text, whose wording and language depend on the
        // platform.
        return "Systemfehler " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

FileStatus FileStatus::Failure(int error, const std::string& what) {
    return Failure(error, what, ErrnoText(error));
}

FileStatus FileStatus::Failure(int error, const std::string& what, const std::string& reason) {
    // Reading "a.dat" with EFBIG gives the message "Lesen von a.dat: Datei zu groß"; the reason is
    // also kept alone for callers that word their own message.
    return FileStatus{error, what + ": " + reason, reason};
}

FileStatus FileServices::WriteAll(FileHandle handle, std::span<const std::byte> bytes) {
    // Passes a list of one block that points at the parameter itself, so the list is valid only
    // during this call.
    return WriteAll(handle, std::span(&bytes, 1));
}

FileStatus OwnedFile::Close() {
    if (handle_ == kNoFile) {
        return FileStatus::Success();
    }
    const FileHandle handle = handle_;
    // Forgotten before the call, so a second Close does nothing even when the first one failed.
    // The system may already have given the same handle value to another file.
    handle_ = kNoFile;
    return files_.Close(handle);
}

FileStatus FollowLink(FileServices& files, const std::string& path, std::string& target,
                      FileInfo& info, bool& followed) {
    // For a path that is no link, the target is the path itself and info describes it.
    target = path;
    followed = false;
    FileStatus status = files.Inspect(path, info);
    if (status.Ok() && info.Kind == FileKind::SymbolicLink) {
        status = files.ResolveLinks(path, target);
        // Says that the link was resolved, not that the target could be inspected: it stays true
        // when the Inspect below fails.
        followed = status.Ok();
        if (status.Ok()) {
            status = files.Inspect(target, info);
        }
    }
    return status;
}

bool FileServices::Exists(const std::string& path) {
    FileInfo info;
    // A failed Inspect also gives false, so false does not prove that the name is free. A symbolic
    // link reported as such counts as existing, whatever it points to.
    return Inspect(path, info).Ok() && info.Kind != FileKind::Missing;
}

LockState ProbeLock(FileServices& files, const std::string& path) {
    OwnedFile file(files);
    FileInfo info;
    if (!files.OpenForReading(path, file.Receive(), info).Ok()) {
        return LockState::Unknown;
    }
    // The state is found by trying to take the lock. The handle does not leave this function, so
    // Free describes the moment of the call and reserves nothing for the caller.
    const FileStatus locked = files.LockForConversion(file.Get());
    if (locked.Ok()) {
        return LockState::Free;
    }
    // Other errors, such as a file system without locks, say nothing about another holder.
    return locked.Errno == EWOULDBLOCK ? LockState::Held : LockState::Unknown;
}

bool LinksUnsupported(int error) {
    // EPERM is included because Linux reports it from link() when the file system has no hard
    // links.
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS
#if defined(ENOTSUP) && ENOTSUP != EOPNOTSUPP
           || error == ENOTSUP
#endif
        ;
}

FileStatus ReadRegularFile(FileServices& files, const std::string& path,
                           std::vector<std::byte>& bytes, std::uint64_t limit) {
    return ReadRegularFileInto(files, path, bytes, limit);
}

FileStatus ReadRegularFile(FileServices& files, const std::string& path, std::string& text,
                           std::uint64_t limit) {
    // The text is the bytes as read; neither its encoding nor its line ends are checked or changed
    // here.
    return ReadRegularFileInto(files, path, text, limit);
}

namespace {

// The length of the UTF-8 character at the start of `text`, or 0 when it is not one.
std::size_t Utf8Length(std::string_view text) {
    // The text must not be empty, since the first byte is read unchecked; PrintablePath calls this
    // only while bytes are left.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    if (lead < 0x80) {
        return 1;
    }
    // C0 and C1 are left out because they could only begin overlong forms, and leads above F4
    // because they lie beyond U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are no characters.
    if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F) ||
        (lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) > 0x8F)) {
        // Examples are E0 80 80 (an overlong U+0000), ED A0 80 (the surrogate U+D800) and F4 90 80
        // 80 (U+110000).
        return 0;
    }
    return length;
}

bool NeedsEscape(unsigned char c) {
#ifndef _WIN32
    // The backslash introduces the escapes, so a real one must be escaped to stay distinguishable.
    // On Windows it separates folders and is left readable.
    if (c == '\\') {
        return true;
    }
#endif
    return c < 0x20 || c == 0x7F || c == '"';
}

} // namespace

std::string PrintablePath(std::string_view path) {
    // The opening quote is added in advance and dropped with the whole string if nothing needs
    // escaping; an ordinary path comes back unchanged and unquoted.
    std::string shown = "\"";
    bool escaped = false;
    for (std::size_t i = 0; i < path.size();) {
        const auto c = static_cast<unsigned char>(path[i]);
        std::size_t length = Utf8Length(path.substr(i));
        // U+0080 to U+009F are control characters too; terminals act on some of them.
        if (length == 2 && c == 0xC2 && static_cast<unsigned char>(path[i + 1]) < 0xA0) {
            // Treated like an invalid byte, so C2 85 appears as \302\205: the lead is escaped now,
            // and the lone continuation byte on the next pass.
            length = 0;
        }
        if (length > 1 || (length == 1 && !NeedsEscape(c))) {
            shown.append(path.substr(i, length));
            i += length;
            continue;
        }
        escaped = true;
        // Advances by a single byte, so a valid character right after a broken sequence is still
        // recognised.
        ++i;
        switch (c) {
        case '\n':
            shown += "\\n";
            break;
        case '\t':
            shown += "\\t";
            break;
        case '\r':
            shown += "\\r";
            break;
        case '"':
            shown += "\\\"";
            break;
        case '\\':
            shown += "\\\\";
            break;
        default:
            // Three octal digits are written even for small values, so a digit that follows in the
            // path cannot be taken for part of the escape. Byte 1B gives \033.
            shown += '\\';
            shown += static_cast<char>('0' + (c >> 6));
            shown += static_cast<char>('0' + ((c >> 3) & 7));
            shown += static_cast<char>('0' + (c & 7));
        }
    }
    return escaped ? shown + "\"" : std::string(path);
}

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of(kPathSeparators);
    if (slash == std::string::npos) {
        return ".";
    }
#ifdef _WIN32
    // "C:\Bahnhof.dat" lies in "C:\"; "C:" alone would be the current folder of drive C.
    if (slash == 2 && path[1] == ':')
        return path.substr(0, 3);
#endif
    // The root folder keeps its separator: "/a.dat" lies in "/", whereas "data/a.dat" lies in
    // "data".
    if (slash == 0) {
        return path.substr(0, 1);
    }
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    auto slash = path.find_last_of(kPathSeparators);
    // A path that ends in a separator has an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace vcl
