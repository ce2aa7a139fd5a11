#pragma once

#include <zolt/platform/Files.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zolt::fuzz {

// File services over one folder held in memory, so that a fuzzer drives the real reading and
// writing paths of a run without touching the disk. Names are "<folder>/<name>"; there are no
// links of the symbolic kind, hard links share their bytes, and nothing ever fails but what a
// real file system refuses as well (a missing name, a taken name, a folder opened as a file).
class MemoryFiles : public vcl::FileServices {
public:
    static constexpr const char* kFolder = "/m";

    // Replaces everything with one file, `<folder>/<name>`, holding `bytes`.
    void Reset(const std::string& name, std::vector<std::byte> bytes);
    // The bytes under a name, or null when the name is missing.
    const std::vector<std::byte>* Bytes(const std::string& path) const;

    vcl::FileStatus Inspect(const std::string& path, vcl::FileInfo& info) override;
    vcl::FileStatus ResolveLinks(const std::string& path, std::string& resolved) override;
    vcl::FileStatus ListFolder(const std::string& folder, std::vector<std::string>& names) override;
    vcl::FileStatus CheckFolderWritable(const std::string& folder) override;
    vcl::FileStatus OpenForReading(const std::string& path, vcl::FileHandle& handle,
                                   vcl::FileInfo& info) override;
    vcl::FileStatus ReadAt(vcl::FileHandle handle, std::uint64_t offset, vcl::ReadBuffers into,
                           std::uint64_t& got) override;
    vcl::FileStatus LockForConversion(vcl::FileHandle handle) override;
    vcl::FileStatus CreateTempFile(const std::string& folder, const std::string& prefix,
                                   std::string& path, vcl::FileHandle& handle) override;
    vcl::FileStatus NameTempFile(vcl::FileHandle handle, const std::string& folder,
                                 const std::string& prefix, std::string& path) override;
    vcl::FileStatus MatchOwnerAndMode(vcl::FileHandle handle, const std::string& like,
                                      std::string& notKept) override;
    using vcl::FileServices::WriteAll;
    vcl::FileStatus WriteAll(vcl::FileHandle handle, vcl::WriteBuffers buffers) override;
    vcl::FileStatus Sync(vcl::FileHandle handle) override;
    vcl::FileStatus Close(vcl::FileHandle handle) override;
    vcl::FileStatus Link(const std::string& from, const std::string& to) override;
    vcl::FileStatus RenameNoReplace(const std::string& from, const std::string& to) override;
    vcl::FileStatus RenameReplace(const std::string& from, const std::string& to) override;
    vcl::FileStatus Remove(const std::string& path) override;
    vcl::FileStatus SyncFolder(const std::string& folder) override;

private:
    struct Node {
        std::vector<std::byte> Bytes;
        std::uint64_t Inode = 0;
    };
    std::shared_ptr<Node> Find(const std::string& path) const;
    std::shared_ptr<Node> Open(vcl::FileHandle handle) const;
    vcl::FileStatus Rename(const std::string& from, const std::string& to, bool replace);

    std::map<std::string, std::shared_ptr<Node>> names_;
    std::map<vcl::FileHandle, std::shared_ptr<Node>> handles_;
    vcl::FileHandle nextHandle_ = 3;
    std::uint64_t nextInode_ = 2;
};

} // namespace zolt::fuzz
