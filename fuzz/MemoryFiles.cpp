/*
 * Keeps a folder of files in memory behind the file-service calls that a conversion run or scene
 * load makes. Path names and open handles are two separate maps onto shared nodes, and a node
 * holds the bytes and an inode number. Renaming or removing a name therefore leaves open handles
 * working, and a node goes away once no name or handle holds it. Reset comes first in each run and
 * leaves exactly one file. Failures come back as a status with an errno value.
 */
#include "MemoryFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zolt::fuzz {

namespace {

// The folder has no node of its own, so Inspect reports this fixed number for it.
constexpr std::uint64_t kFolderInode = 1;

vcl::FileStatus Failure(int error, const std::string& path) {
    return vcl::FileStatus::Failure(error, path);
}

} // namespace

// The inode and handle counters are not rewound, so numbers keep rising from run to run and a
// handle left from an earlier run is not found again.
void MemoryFiles::Reset(const std::string& name, std::vector<std::byte> bytes) {
    names_.clear();
    handles_.clear();
    auto node = std::make_shared<Node>();
    node->Bytes = std::move(bytes);
    node->Inode = nextInode_++;
    names_[std::string(kFolder) + "/" + name] = std::move(node);
}

// The pointer leads into the node itself: a later WriteAll to that node shows through it, and it
// dangles once the last name and handle are gone, as after Reset.
const std::vector<std::byte>* MemoryFiles::Bytes(const std::string& path) const {
    const auto node = Find(path);
    return node ? &node->Bytes : nullptr;
}

std::shared_ptr<MemoryFiles::Node> MemoryFiles::Find(const std::string& path) const {
    const auto it = names_.find(path);
    return it == names_.end() ? nullptr : it->second;
}

// Looks up a handle that is already open; null means it was closed or never given out, which
// callers turn into EBADF.
std::shared_ptr<MemoryFiles::Node> MemoryFiles::Open(vcl::FileHandle handle) const {
    const auto it = handles_.find(handle);
    return it == handles_.end() ? nullptr : it->second;
}

// A missing path is a success too: info then keeps its default values, so the caller must look at
// info, not at the status.
vcl::FileStatus MemoryFiles::Inspect(const std::string& path, vcl::FileInfo& info) {
    info = {};
    if (path == kFolder) {
        info.Kind = vcl::FileKind::Folder;
        info.Identity.Inode = kFolderInode;
    } else if (const auto node = Find(path)) {
        info.Kind = vcl::FileKind::Regular;
        info.Size = node->Bytes.size();
        info.Identity.Inode = node->Inode;
    }
    return vcl::FileStatus::Success();
}

vcl::FileStatus MemoryFiles::ResolveLinks(const std::string& path, std::string& resolved) {
    resolved = path;
    return vcl::FileStatus::Success();
}

vcl::FileStatus MemoryFiles::ListFolder(const std::string& folder,
                                        std::vector<std::string>& names) {
    names.clear();
    if (folder != kFolder) {
        return Failure(ENOENT, folder);
    }
    for (const auto& [path, node] : names_) {
        // Cuts off the folder and the slash: "/m/anlage.dat" gives "anlage.dat".
        names.push_back(path.substr(folder.size() + 1));
    }
    return vcl::FileStatus::Success();
}

vcl::FileStatus MemoryFiles::CheckFolderWritable(const std::string& folder) {
    return folder == kFolder ? vcl::FileStatus::Success() : Failure(ENOENT, folder);
}

vcl::FileStatus MemoryFiles::OpenForReading(const std::string& path, vcl::FileHandle& handle,
                                            vcl::FileInfo& info) {
    if (path == kFolder) {
        return Failure(EISDIR, path);
    }
    const auto node = Find(path);
    if (!node) {
        return Failure(ENOENT, path);
    }
    Inspect(path, info);
    handle = nextHandle_++;
    handles_[handle] = node;
    return vcl::FileStatus::Success();
}

// Fills the buffers in turn and stops at the end of the file, which is no error: got tells how
// much arrived. With 10 bytes, offset 4 and two buffers of 4, the first takes bytes 4 to 7, the
// second bytes 8 and 9, and got is 6.
vcl::FileStatus MemoryFiles::ReadAt(vcl::FileHandle handle, std::uint64_t offset,
                                    vcl::ReadBuffers into, std::uint64_t& got) {
    got = 0;
    const auto node = Open(handle);
    if (!node) {
        return Failure(EBADF, "");
    }
    for (const std::span<std::byte> buffer : into) {
        const std::uint64_t at = offset + got;
        if (at >= node->Bytes.size()) {
            break;
        }
        const std::size_t n = static_cast<std::size_t>(
            std::min<std::uint64_t>(buffer.size(), node->Bytes.size() - at));
        std::copy_n(node->Bytes.begin() + static_cast<std::ptrdiff_t>(at), n, buffer.begin());
        got += n;
        if (n < buffer.size()) {
            break;
        }
    }
    return vcl::FileStatus::Success();
}

vcl::FileStatus MemoryFiles::LockForConversion(vcl::FileHandle handle) {
    return Open(handle) ? vcl::FileStatus::Success() : Failure(EBADF, "");
}

vcl::FileStatus MemoryFiles::CreateTempFile(const std::string& folder, const std::string& prefix,
                                            std::string& path, vcl::FileHandle& handle) {
    if (folder != kFolder) {
        return Failure(ENOENT, folder);
    }
    // Read before the increment below, so the name carries the node's own inode number, as in
    // NameTempFile.
    path = folder + "/" + prefix + std::to_string(nextInode_) + ".tmp";
    auto node = std::make_shared<Node>();
    node->Inode = nextInode_++;
    names_[path] = node;
    handle = nextHandle_++;
    handles_[handle] = std::move(node);
    return vcl::FileStatus::Success();
}

vcl::FileStatus MemoryFiles::NameTempFile(vcl::FileHandle handle, const std::string& folder,
                                          const std::string& prefix, std::string& path) {
    const auto node = Open(handle);
    if (!node) {
        return Failure(EBADF, "");
    }
    path = folder + "/" + prefix + std::to_string(node->Inode) + ".tmp";
    names_[path] = node;
    return vcl::FileStatus::Success();
}

vcl::FileStatus MemoryFiles::MatchOwnerAndMode(vcl::FileHandle handle, const std::string&,
                                               std::string& notKept) {
    notKept.clear();
    return Open(handle) ? vcl::FileStatus::Success() : Failure(EBADF, "");
}

// Appends after the bytes already there; handles have no write position, so successive calls build
// the file in order.
vcl::FileStatus MemoryFiles::WriteAll(vcl::FileHandle handle, vcl::WriteBuffers buffers) {
    const auto node = Open(handle);
    if (!node) {
        return Failure(EBADF, "");
    }
    // One allocation for the whole file: a layout's pieces would otherwise regrow it a few times.
    std::size_t total = node->Bytes.size();
    for (const std::span<const std::byte> buffer : buffers) {
        total += buffer.size();
    }
    node->Bytes.reserve(total);
    for (const std::span<const std::byte> buffer : buffers) {
        node->Bytes.insert(node->Bytes.end(), buffer.begin(), buffer.end());
    }
    return vcl::FileStatus::Success();
}

vcl::FileStatus MemoryFiles::Sync(vcl::FileHandle handle) {
    return Open(handle) ? vcl::FileStatus::Success() : Failure(EBADF, "");
}

vcl::FileStatus MemoryFiles::Close(vcl::FileHandle handle) {
    return handles_.erase(handle) == 1 ? vcl::FileStatus::Success() : Failure(EBADF, "");
}

// Both names share one node and inode. Renaming another file onto the first name later leaves the
// old bytes under the second.
vcl::FileStatus MemoryFiles::Link(const std::string& from, const std::string& to) {
    const auto node = Find(from);
    if (!node) {
        return Failure(ENOENT, from);
    }
    if (Find(to)) {
        return Failure(EEXIST, to);
    }
    names_[to] = node;
    return vcl::FileStatus::Success();
}

vcl::FileStatus MemoryFiles::Rename(const std::string& from, const std::string& to, bool replace) {
    const auto node = Find(from);
    if (!node) {
        return Failure(ENOENT, from);
    }
    if (!replace && Find(to)) {
        return Failure(EEXIST, to);
    }
    // Erasing first matters when both names are equal: the other order would drop the file. The
    // local pointer keeps the node alive in between.
    names_.erase(from);
    names_[to] = node;
    return vcl::FileStatus::Success();
}

vcl::FileStatus MemoryFiles::RenameNoReplace(const std::string& from, const std::string& to) {
    return Rename(from, to, false);
}

vcl::FileStatus MemoryFiles::RenameReplace(const std::string& from, const std::string& to) {
    return Rename(from, to, true);
}

vcl::FileStatus MemoryFiles::Remove(const std::string& path) {
    return names_.erase(path) == 1 ? vcl::FileStatus::Success() : Failure(ENOENT, path);
}

vcl::FileStatus MemoryFiles::SyncFolder(const std::string& folder) {
    return folder == kFolder ? vcl::FileStatus::Success() : Failure(ENOENT, folder);
}

} // namespace zolt::fuzz
