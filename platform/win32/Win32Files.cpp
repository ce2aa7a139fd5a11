#include <zolt/platform/SafeFileWriter.h>
#include <zolt/platform/win32/Win32Files.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <windows.h>

namespace vcl {

namespace {

// Win32 error codes that have an errno counterpart; the rest are reported by number.
struct ErrorPair {
    DWORD Win32;
    int Errno;
};

constexpr ErrorPair kErrors[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_BAD_NET_NAME, ENOENT},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_PRIVILEGE_NOT_HELD, EACCES},
    {ERROR_SHARING_VIOLATION, EBUSY},
    {ERROR_LOCK_VIOLATION, EWOULDBLOCK},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_NOT_SUPPORTED, EOPNOTSUPP},
    {ERROR_INVALID_FUNCTION, EOPNOTSUPP},
    {ERROR_NOT_SAME_DEVICE, EXDEV},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_TOO_MANY_LINKS, EMLINK},
    {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_CANT_RESOLVE_FILENAME, ELOOP},
    {ERROR_CRC, EIO},
    {ERROR_READ_FAULT, EIO},
    {ERROR_WRITE_FAULT, EIO},
};

FileStatus Win32Failure(DWORD error, const std::string& what) {
    const int mapped = ErrnoFromWin32(error);
    if (mapped != 0) {
        return FileStatus::Failure(mapped, what);
    }
    return FileStatus::Failure(EIO, what, "Windows-Fehler " + std::to_string(error));
}

FileStatus LastFailure(const std::string& what) {
    return Win32Failure(GetLastError(), what);
}

FileStatus BadName(const std::string& what) {
    return FileStatus::Failure(EINVAL, what, "der Name ist kein gültiger UTF-8-Text");
}

HANDLE ToHandle(FileHandle handle) {
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(handle));
}

// The lower 32 bits of a kernel handle are all that is significant (the system keeps them
// so for 32-bit processes); sign extension turns -1 back into INVALID_HANDLE_VALUE.
FileHandle FromHandle(HANDLE handle) {
    return static_cast<FileHandle>(reinterpret_cast<std::intptr_t>(handle));
}

// Closes a handle at the end of a scope.
struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

OwnedHandle Owned(HANDLE handle) {
    return OwnedHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// Opens a name to ask about it, not for its data: no access right is needed and no sharing
// mode of another opener stands in the way. Folders open too; a final link is followed
// unless `ownLink` is set.
HANDLE OpenForQuery(const std::wstring& path, bool ownLink) {
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
    if (ownLink) {
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    }
    return CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, flags, nullptr);
}

// Symbolic links and junctions, as opposed to other reparse points (cloud placeholders,
// deduplicated files), which are plain files to their readers.
bool IsLinkTag(DWORD tag) {
    return tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT;
}

FileInfo InfoOf(HANDLE handle, DWORD reparseTag) {
    FileInfo info;
    BY_HANDLE_FILE_INFORMATION data{};
    if (!GetFileInformationByHandle(handle, &data)) {
        info.Kind = FileKind::Other;
        info.KindText = "Gerätedatei";
        return info;
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsLinkTag(reparseTag)) {
        info.Kind = FileKind::SymbolicLink;
    } else if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        info.Kind = FileKind::Folder;
    } else if (GetFileType(handle) == FILE_TYPE_DISK) {
        info.Kind = FileKind::Regular;
    } else {
        info.Kind = FileKind::Other;
        info.KindText = "Gerätedatei";
    }
    info.Size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    info.Identity = {data.dwVolumeSerialNumber,
                     (std::uint64_t{data.nFileIndexHigh} << 32) | data.nFileIndexLow};
    return info;
}

// Only regular files are read: a pipe would block, a device never end.
FileStatus RefuseUnlessRegular(const FileInfo& info, const std::string& what) {
    if (info.Kind == FileKind::Regular) {
        return FileStatus::Success();
    }
    if (info.Kind == FileKind::Folder) {
        return FileStatus::Failure(EISDIR, what);
    }
    return FileStatus::Failure(EINVAL, what, "keine reguläre Datei (" + info.KindText + ")");
}

std::string TempName(const std::string& folder, const std::string& prefix) {
    return TempFileName(folder, prefix, GetCurrentProcessId());
}

// ReadFile and WriteFile move at most this many bytes per call.
constexpr std::uint64_t kMaxTransfer = DWORD{1} << 30;

// The lock of a conversion run: one byte far beyond the end of any layout file, so that it
// keeps other runs out without keeping any reader from the file's bytes.
constexpr std::uint64_t kLockOffset = std::uint64_t{0x7FFFFFFF} << 32;

OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED overlapped{};
    overlapped.Offset = static_cast<DWORD>(offset);
    overlapped.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return overlapped;
}

// The information class of the extended rename (Windows 10, 1709), which mingw's headers
// declare only under a version test that no value passes.
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// The volume flag that says a file may be renamed over while it is open (POSIX semantics).
constexpr DWORD kSupportsPosixUnlinkRename = 0x00000400;

// True when the file system of `path` lets a rename replace a file that is open.
bool ReplacesOpenFiles(const std::wstring& path) {
    OwnedHandle file = Owned(OpenForQuery(path, false));
    DWORD flags = 0;
    return file &&
           GetVolumeInformationByHandleW(file.get(), nullptr, 0, nullptr, nullptr, &flags, nullptr,
                                         0) &&
           (flags & kSupportsPosixUnlinkRename) != 0;
}

// Renames `from` to `to` with POSIX semantics, replacing `to` even while it is open; false
// where the system or the file system cannot.
bool RenameOverOpenFile(const std::wstring& from, const std::wstring& to) {
    OwnedHandle file = Owned(CreateFileW(from.c_str(), DELETE | SYNCHRONIZE, 0, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return false;
    }
    const std::size_t nameBytes = to.size() * sizeof(wchar_t);
    std::vector<std::byte> buffer(offsetof(FILE_RENAME_INFO, FileName) + nameBytes +
                                  sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(rename->FileName, to.c_str(), nameBytes + sizeof(wchar_t));
    return SetFileInformationByHandle(file.get(), kFileRenameInfoEx, rename,
                                      static_cast<DWORD>(buffer.size())) != 0;
}

} // namespace

int ErrnoFromWin32(unsigned long error) {
    for (const ErrorPair& pair : kErrors) {
        if (pair.Win32 == error) {
            return pair.Errno;
        }
    }
    return 0;
}

std::optional<std::wstring> WideFromUtf8(std::string_view utf8) {
    if (utf8.empty()) {
        return std::wstring();
    }
    if (utf8.size() > kMaxTransfer) {
        return std::nullopt;
    }
    const int size = static_cast<int>(utf8.size());
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
    // A name never holds a NUL; one here would cut the path short at the system's door.
    if (wide.find(L'\0') != std::wstring::npos) {
        return std::nullopt;
    }
    return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = static_cast<int>(std::min<std::size_t>(wide.size(), kMaxTransfer));
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(length, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

FileStatus Win32FileServices::Inspect(const std::string& path, FileInfo& info) {
    info = {};
    const std::string what = "Prüfen von " + PrintablePath(path);
    const auto wide = WideFromUtf8(path);
    if (!wide) {
        return BadName(what);
    }
    // The reparse tag comes only with the folder entry.
    WIN32_FIND_DATAW entry{};
    HANDLE search = FindFirstFileW(wide->c_str(), &entry);
    DWORD tag = 0;
    if (search != INVALID_HANDLE_VALUE) {
        tag = entry.dwReserved0;
        FindClose(search);
    }
    OwnedHandle file = Owned(OpenForQuery(*wide, true));
    if (!file) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return FileStatus::Success();
        }
        return Win32Failure(error, what);
    }
    info = InfoOf(file.get(), tag);
    return FileStatus::Success();
}

FileStatus Win32FileServices::ResolveLinks(const std::string& path, std::string& resolved) {
    const std::string what = "Auflösen der Verknüpfung " + PrintablePath(path);
    const auto wide = WideFromUtf8(path);
    if (!wide) {
        return BadName(what);
    }
    OwnedHandle file = Owned(OpenForQuery(*wide, false));
    if (!file) {
        return LastFailure(what);
    }
    std::wstring final(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(
            file.get(), final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
        if (length == 0) {
            return LastFailure(what);
        }
        if (length < final.size()) {
            final.resize(length);
            break;
        }
        final.resize(length);
    }
    // The system answers in its long form, \\?\C:\... or \\?\UNC\server\...; users know the short.
    if (final.starts_with(LR"(\\?\UNC\)")) {
        final = LR"(\\)" + final.substr(8);
    } else if (final.starts_with(LR"(\\?\)")) {
        final = final.substr(4);
    }
    resolved = Utf8FromWide(final);
    return FileStatus::Success();
}

FileStatus Win32FileServices::ListFolder(const std::string& folder,
                                         std::vector<std::string>& names) {
    names.clear();
    const std::string what = "Lesen des Ordners " + PrintablePath(folder);
    const auto wide = WideFromUtf8(folder + "/*");
    if (!wide) {
        return BadName(what);
    }
    WIN32_FIND_DATAW entry{};
    HANDLE search = FindFirstFileW(wide->c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return LastFailure(what);
    }
    DWORD error = ERROR_SUCCESS;
    do {
        const std::wstring_view name = entry.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(Utf8FromWide(name));
        }
    } while (FindNextFileW(search, &entry));
    error = GetLastError();
    FindClose(search);
    if (error != ERROR_NO_MORE_FILES) {
        return Win32Failure(error, what);
    }
    return FileStatus::Success();
}

// Windows tells whether a folder may be written to only by trying; what it tells without
// trying is whether the folder exists and lies on a volume that takes writes.
FileStatus Win32FileServices::CheckFolderWritable(const std::string& folder) {
    const std::string what = "Schreiben im Ordner " + PrintablePath(folder);
    const auto wide = WideFromUtf8(folder);
    if (!wide) {
        return BadName(what);
    }
    OwnedHandle handle = Owned(OpenForQuery(*wide, false));
    if (!handle) {
        return LastFailure(what);
    }
    BY_HANDLE_FILE_INFORMATION data{};
    if (GetFileInformationByHandle(handle.get(), &data) &&
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return FileStatus::Failure(ENOTDIR, what);
    }
    DWORD volumeFlags = 0;
    if (GetVolumeInformationByHandleW(handle.get(), nullptr, 0, nullptr, nullptr, &volumeFlags,
                                      nullptr, 0) &&
        (volumeFlags & FILE_READ_ONLY_VOLUME) != 0) {
        return FileStatus::Failure(EROFS, what);
    }
    return FileStatus::Success();
}

FileStatus Win32FileServices::OpenForReading(const std::string& path, FileHandle& handle,
                                             FileInfo& info) {
    handle = kNoFile;
    info = {};
    const std::string what = "Lesen von " + PrintablePath(path);
    const auto wide = WideFromUtf8(path);
    if (!wide) {
        return BadName(what);
    }
    // Looked at before opening, so that a device or pipe is never opened for its data ...
    {
        OwnedHandle query = Owned(OpenForQuery(*wide, false));
        if (!query) {
            return LastFailure(what);
        }
        if (FileStatus refused = RefuseUnlessRegular(InfoOf(query.get(), 0), what); !refused.Ok()) {
            return refused;
        }
    }
    // ... and again through the open file. Others may read along, and the run may give the
    // name to the new file while it reads; nobody may write to the file meanwhile.
    HANDLE file = CreateFileW(wide->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return LastFailure(what);
    }
    FileInfo opened = InfoOf(file, 0);
    if (FileStatus refused = RefuseUnlessRegular(opened, what); !refused.Ok()) {
        CloseHandle(file);
        return refused;
    }
    handle = FromHandle(file);
    info = opened;
    return FileStatus::Success();
}

FileStatus Win32FileServices::ReadAt(FileHandle handle, std::uint64_t offset, ReadBuffers into,
                                     std::uint64_t& got) {
    got = 0;
    for (const std::span<std::byte> buffer : into) {
        std::uint64_t filled = 0;
        while (filled < buffer.size()) {
            OVERLAPPED position = At(offset + got);
            const DWORD asked =
                static_cast<DWORD>(std::min<std::uint64_t>(buffer.size() - filled, kMaxTransfer));
            DWORD arrived = 0;
            if (!ReadFile(ToHandle(handle), buffer.data() + filled, asked, &arrived, &position)) {
                const DWORD error = GetLastError();
                if (error == ERROR_HANDLE_EOF) {
                    return FileStatus::Success();
                }
                return Win32Failure(error, "Lesen");
            }
            if (arrived == 0) {
                return FileStatus::Success();
            }
            filled += arrived;
            got += arrived;
        }
    }
    return FileStatus::Success();
}

FileStatus Win32FileServices::LockForConversion(FileHandle handle) {
    OVERLAPPED position = At(kLockOffset);
    if (LockFileEx(ToHandle(handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &position)) {
        return FileStatus::Success();
    }
    const DWORD error = GetLastError();
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
        return FileStatus::Failure(EWOULDBLOCK, "Sperren");
    }
    // Where the file system has no such locks (some network shares), the run goes on unlocked.
    if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION) {
        return FileStatus::Success();
    }
    return Win32Failure(error, "Sperren");
}

FileStatus Win32FileServices::CreateTempFile(const std::string& folder, const std::string& prefix,
                                             std::string& path, FileHandle& handle) {
    handle = kNoFile;
    path.clear();
    const std::string what = "Anlegen einer temporären Datei in " + PrintablePath(folder);
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
        const std::string candidate = TempName(folder, prefix);
        const auto wide = WideFromUtf8(candidate);
        if (!wide) {
            return BadName(what);
        }
        // Exclusive creation: a name that appeared meanwhile is never reused or truncated.
        HANDLE file = CreateFileW(wide->c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            path = candidate;
            handle = FromHandle(file);
            return FileStatus::Success();
        }
        error = GetLastError();
    }
    return Win32Failure(error, what);
}

FileStatus Win32FileServices::NameTempFile(FileHandle, const std::string& folder,
                                           const std::string&, std::string&) {
    // CreateTempFile names every file from the start.
    return FileStatus::Failure(EINVAL, "Benennen der temporären Datei in " + PrintablePath(folder),
                               "die Datei hat bereits einen Namen");
}

// A new file's owner and access control list come from the folder it is made in, as for every
// program that replaces a file on Windows. The one permission Windows keeps with a file is the
// read-only attribute. A read-only file is one its owner wants kept as it is; the system
// refuses to let another file take its name, and refusing here, before anything is renamed,
// leaves the folder as it was.
FileStatus Win32FileServices::MatchOwnerAndMode(FileHandle, const std::string& like,
                                                std::string& notKept) {
    notKept.clear();
    const std::string what = "Ersetzen von " + PrintablePath(like);
    const auto wide = WideFromUtf8(like);
    if (!wide) {
        return BadName(what);
    }
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return LastFailure(what);
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return FileStatus::Failure(EACCES, what, "die Datei ist schreibgeschützt");
    }
    return FileStatus::Success();
}

FileStatus Win32FileServices::WriteAll(FileHandle handle, WriteBuffers buffers) {
    for (const std::span<const std::byte> buffer : buffers) {
        std::uint64_t done = 0;
        while (done < buffer.size()) {
            const DWORD asked =
                static_cast<DWORD>(std::min<std::uint64_t>(buffer.size() - done, kMaxTransfer));
            DWORD put = 0;
            if (!WriteFile(ToHandle(handle), buffer.data() + done, asked, &put, nullptr)) {
                return LastFailure("Schreiben");
            }
            if (put == 0) {
                return FileStatus::Failure(EIO, "Schreiben");
            }
            done += put;
        }
    }
    return FileStatus::Success();
}

FileStatus Win32FileServices::Sync(FileHandle handle) {
    if (!FlushFileBuffers(ToHandle(handle))) {
        return LastFailure("Sichern auf den Datenträger");
    }
    return FileStatus::Success();
}

FileStatus Win32FileServices::Close(FileHandle handle) {
    if (!CloseHandle(ToHandle(handle))) {
        return LastFailure("Schließen");
    }
    return FileStatus::Success();
}

FileStatus Win32FileServices::Link(const std::string& from, const std::string& to) {
    const std::string what =
        "Anlegen von " + PrintablePath(to) + " als zweiten Namen von " + PrintablePath(from);
    const auto wideFrom = WideFromUtf8(from);
    const auto wideTo = WideFromUtf8(to);
    if (!wideFrom || !wideTo) {
        return BadName(what);
    }
    // A second name serves the conversion run only where the new file can then take the name
    // while the run still holds the old file open. Elsewhere (FAT, network shares, Windows
    // before 10, wine) the run is told that there are no second names and renames instead.
    if (!options_.HardLinks || !ReplacesOpenFiles(*wideFrom)) {
        return FileStatus::Failure(EOPNOTSUPP, what);
    }
    if (!CreateHardLinkW(wideTo->c_str(), wideFrom->c_str(), nullptr)) {
        return LastFailure(what);
    }
    return FileStatus::Success();
}

// Without MOVEFILE_REPLACE_EXISTING the system never replaces an existing name; with
// MOVEFILE_WRITE_THROUGH the rename is on the disk when the call returns.
FileStatus Win32FileServices::RenameNoReplace(const std::string& from, const std::string& to) {
    const std::string what = "Umbenennen von " + PrintablePath(from) + " in " + PrintablePath(to);
    const auto wideFrom = WideFromUtf8(from);
    const auto wideTo = WideFromUtf8(to);
    if (!wideFrom || !wideTo) {
        return BadName(what);
    }
    if (!MoveFileExW(wideFrom->c_str(), wideTo->c_str(), MOVEFILE_WRITE_THROUGH)) {
        return LastFailure(what);
    }
    return FileStatus::Success();
}

FileStatus Win32FileServices::RenameReplace(const std::string& from, const std::string& to) {
    const std::string what = "Umbenennen von " + PrintablePath(from) + " in " + PrintablePath(to);
    const auto wideFrom = WideFromUtf8(from);
    const auto wideTo = WideFromUtf8(to);
    if (!wideFrom || !wideTo) {
        return BadName(what);
    }
    // The conversion run still holds the old file open (for its lock) when the new one takes
    // the name. Only the rename with POSIX semantics (NTFS, Windows 10 and later) replaces a
    // file that is open; elsewhere MoveFileExW replaces what is not open.
    if (RenameOverOpenFile(*wideFrom, *wideTo)) {
        return FileStatus::Success();
    }
    if (!MoveFileExW(wideFrom->c_str(), wideTo->c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return LastFailure(what);
    }
    return FileStatus::Success();
}

FileStatus Win32FileServices::Remove(const std::string& path) {
    const std::string what = "Löschen von " + PrintablePath(path);
    const auto wide = WideFromUtf8(path);
    if (!wide) {
        return BadName(what);
    }
    if (!DeleteFileW(wide->c_str())) {
        return LastFailure(what);
    }
    return FileStatus::Success();
}

// Renames are written through (MOVEFILE_WRITE_THROUGH) and the file system journals its
// folders; Windows has no call that flushes a folder on its own.
FileStatus Win32FileServices::SyncFolder(const std::string&) {
    return FileStatus::Success();
}

FileServices& SystemFiles() {
    static Win32FileServices files;
    return files;
}

std::string ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            return Utf8FromWide(path);
        }
        path.resize(path.size() * 2);
    }
}

namespace {

std::string EnvironmentFolder(const wchar_t* name) {
    std::wstring path(MAX_PATH, L'\0');
    const DWORD length =
        GetEnvironmentVariableW(name, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) {
        return {};
    }
    path.resize(length);
    return Utf8FromWide(path);
}

} // namespace

std::string HomeFolder() {
    return EnvironmentFolder(L"USERPROFILE");
}

std::string SettingsFolder() {
    return EnvironmentFolder(L"APPDATA");
}

std::string WorkingFolder() {
    std::wstring path(MAX_PATH, L'\0');
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
    if (length == 0 || length >= path.size()) {
        return {};
    }
    path.resize(length);
    return Utf8FromWide(path);
}

} // namespace vcl
