#pragma once

#include "tests/support/ScriptedUserInterface.h"

#include <zolt/platform/Files.h>
#include <zolt/platform/UserInterface.h>
#ifdef _WIN32
#include <zolt/platform/win32/Win32Files.h>
#else
#include <zolt/platform/PosixFiles.h>
#endif

#include <cctype>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace apptest {

// The system's file services, which tests can tell to do without what some file systems lack.
#ifdef _WIN32
using SystemFileServices = vcl::Win32FileServices;
using SystemFileOptions = vcl::Win32FileOptions;
#else
using SystemFileServices = vcl::PosixFileServices;
using SystemFileOptions = vcl::PosixFileOptions;
#endif

// The shared test user interface, by the name these tests know.
using zolt::test::ScriptedUserInterface;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    // A fresh folder under `base` instead.
    explicit TempFolder(const std::filesystem::path& base);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

    // Every regular file in the folder by name, with its bytes (no links, pipes, folders).
    std::map<std::string, std::vector<std::byte>> Contents() const;

private:
    std::filesystem::path path_;
};

// A path held as UTF-8, as the program holds paths (on Windows a std::string path would be
// read in the ANSI code page).
std::filesystem::path PathOf(const std::string& utf8);

void WriteBytes(const std::string& path, const std::vector<std::byte>& bytes);
// What converting a file of 07.08.11 gives, computed in memory.
std::vector<std::byte> ConvertInMemory(const std::vector<std::byte>& original);
std::vector<std::byte> ReadBytes(const std::string& path);

// Passes every operation on to another implementation; tests override what they change.
class ForwardingFiles : public vcl::FileServices {
public:
    explicit ForwardingFiles(vcl::FileServices& inner) : inner_(inner) {}

    vcl::FileStatus Inspect(const std::string& path, vcl::FileInfo& info) override {
        return inner_.Inspect(path, info);
    }
    vcl::FileStatus ResolveLinks(const std::string& path, std::string& resolved) override {
        return inner_.ResolveLinks(path, resolved);
    }
    vcl::FileStatus ListFolder(const std::string& folder,
                               std::vector<std::string>& names) override {
        return inner_.ListFolder(folder, names);
    }
    vcl::FileStatus CheckFolderWritable(const std::string& folder) override {
        return inner_.CheckFolderWritable(folder);
    }
    vcl::FileStatus CheckFileRenamable(const std::string& path) override {
        return inner_.CheckFileRenamable(path);
    }
    vcl::FileStatus OpenForReading(const std::string& path, vcl::FileHandle& handle,
                                   vcl::FileInfo& info) override {
        return inner_.OpenForReading(path, handle, info);
    }
    vcl::FileStatus ReadAt(vcl::FileHandle handle, std::uint64_t offset, vcl::ReadBuffers into,
                           std::uint64_t& got) override {
        return inner_.ReadAt(handle, offset, into, got);
    }
    vcl::FileStatus LockForConversion(vcl::FileHandle handle) override {
        return inner_.LockForConversion(handle);
    }
    vcl::FileStatus CreateTempFile(const std::string& folder, const std::string& prefix,
                                   std::string& path, vcl::FileHandle& handle) override {
        return inner_.CreateTempFile(folder, prefix, path, handle);
    }
    vcl::FileStatus NameTempFile(vcl::FileHandle handle, const std::string& folder,
                                 const std::string& prefix, std::string& path) override {
        return inner_.NameTempFile(handle, folder, prefix, path);
    }
    vcl::FileStatus MatchOwnerAndMode(vcl::FileHandle handle, const std::string& like,
                                      std::string& notKept) override {
        return inner_.MatchOwnerAndMode(handle, like, notKept);
    }
    using vcl::FileServices::WriteAll;
    vcl::FileStatus WriteAll(vcl::FileHandle handle, vcl::WriteBuffers buffers) override {
        return inner_.WriteAll(handle, buffers);
    }
    vcl::FileStatus Sync(vcl::FileHandle handle) override { return inner_.Sync(handle); }
    vcl::FileStatus Close(vcl::FileHandle handle) override { return inner_.Close(handle); }
    vcl::FileStatus Link(const std::string& from, const std::string& to) override {
        return inner_.Link(from, to);
    }
    vcl::FileStatus RenameNoReplace(const std::string& from, const std::string& to) override {
        return inner_.RenameNoReplace(from, to);
    }
    vcl::FileStatus RenameReplace(const std::string& from, const std::string& to) override {
        return inner_.RenameReplace(from, to);
    }
    vcl::FileStatus Remove(const std::string& path) override { return inner_.Remove(path); }
    vcl::FileStatus SyncFolder(const std::string& folder) override {
        return inner_.SyncFolder(folder);
    }

protected:
    vcl::FileServices& inner_;
};

// How FaultInjectingFiles fails from its chosen operation on.
enum class Fault {
    Once,       // that operation fails, the rest work
    Persistent, // that operation and every later one fail
    // The process dies before that operation: neither it nor any later one happens, except
    // that closing releases a handle, as the system does for a process that ended.
    Crash,
};

// Wraps other file services and fails the operation with the given number (counted from 1
// over every call) as `fault` says. A failed operation is not performed, except Close, which
// releases the handle and then reports the failure as close(2) does, and WriteAll, which
// writes half of the bytes first, as a full disk does.
class FaultInjectingFiles : public ForwardingFiles {
public:
    FaultInjectingFiles(vcl::FileServices& inner, int failAt, Fault fault, int error = EIO)
        : ForwardingFiles(inner), failAt_(failAt), fault_(fault), error_(error) {}
    // Fails the first call of the named operation only ("Rename": of either rename).
    FaultInjectingFiles(vcl::FileServices& inner, std::string operation, int error = EIO)
        : ForwardingFiles(inner), failAt_(0), fault_(Fault::Once), error_(error),
          failOperation_(std::move(operation)) {}
    // Fails nothing, but before the operation with the given number runs `interlude`: what
    // another process does while this one is held at that point.
    FaultInjectingFiles(vcl::FileServices& inner, int interludeAt, std::function<void()> interlude)
        : ForwardingFiles(inner), failAt_(0), fault_(Fault::Once), error_(EIO),
          interludeAt_(interludeAt), interlude_(std::move(interlude)) {}

    int Calls() const { return calls_; }
    int Failures() const { return failures_; }
    // Names of the operations in call order, to see what a run did.
    const std::vector<std::string>& Log() const { return log_; }
    bool FailedAny(const std::string& operation) const;
    // The number of the first call of `operation`, or 0.
    int FirstCall(const std::string& operation) const;
    int LastCall(const std::string& operation) const;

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
    bool Fails(const std::string& operation);
    vcl::FileStatus Failure(const std::string& what) const;

    int failAt_;
    Fault fault_;
    int error_;
    std::string failOperation_;
    int interludeAt_ = 0;
    std::function<void()> interlude_;
    int calls_ = 0;
    int failures_ = 0;
    std::vector<std::string> log_;
    std::vector<std::string> failed_;
};

// The real files, except that reading a whole table throws what allocating memory for a
// file too large for it throws.
class FilesTooLargeForMemory : public ForwardingFiles {
public:
    using ForwardingFiles::ForwardingFiles;

    vcl::FileStatus ReadAt(vcl::FileHandle handle, std::uint64_t offset, vcl::ReadBuffers into,
                           std::uint64_t& got) override {
        std::uint64_t asked = 0;
        for (const auto& buffer : into) {
            asked += buffer.size();
        }
        if (asked > 4096) {
            throw std::bad_alloc();
        }
        return inner_.ReadAt(handle, offset, into, got);
    }
};

// The name of a parameterized case as GoogleTest takes it: the case's Name with every
// character but letters and digits as "_".
struct CaseName {
    template <class Info> std::string operator()(const Info& info) const {
        std::string name;
        for (const char c : std::string(info.param.Name)) {
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    }
};

} // namespace apptest
