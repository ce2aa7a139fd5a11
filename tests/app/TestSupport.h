#pragma once

#include "platform/Files.h"
#include "tests/support/ScriptedUserInterface.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace apptest {

// The shared test user interface, by the name these tests know.
using zolt::test::ScriptedUserInterface;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

    // Every regular file in the folder by name, with its bytes.
    std::map<std::string, std::vector<std::byte>> Contents() const;

private:
    std::filesystem::path path_;
};

void WriteBytes(const std::string& path, const std::vector<std::byte>& bytes);
std::vector<std::byte> ReadBytes(const std::string& path);

// Wraps the real files and fails the operation with the given number (counted from 1 over
// every call), or every operation from that number on. A failed operation is not performed,
// except Close, which releases the handle and then reports the failure as close(2) does.
class FaultInjectingFiles : public vcl::FileServices {
public:
    FaultInjectingFiles(vcl::FileServices& inner, int failAt, bool persistent, int error = EIO)
        : inner_(inner), failAt_(failAt), persistent_(persistent), error_(error) {}
    // Fails the first call of the named operation only.
    FaultInjectingFiles(vcl::FileServices& inner, std::string operation, int error = EIO)
        : inner_(inner), failAt_(0), persistent_(false), error_(error),
          failOperation_(std::move(operation)) {}

    int Calls() const { return calls_; }
    int Failures() const { return failures_; }
    // Names of the operations in call order, to see what a run did.
    const std::vector<std::string>& Log() const { return log_; }
    bool FailedAny(const std::string& operation) const;
    // The prefixes asked of CreateTempFile, in call order.
    const std::vector<std::string>& TempPrefixes() const { return tempPrefixes_; }

    vcl::FileStatus ReadWholeFile(const std::string& path, std::vector<std::byte>& bytes) override;
    vcl::FileStatus RenameNoReplace(const std::string& from, const std::string& to) override;
    vcl::FileStatus RenameReplace(const std::string& from, const std::string& to) override;
    vcl::FileStatus CreateTempFile(const std::string& folder, const std::string& prefix,
                                   std::string& path, vcl::FileHandle& handle) override;
    vcl::FileStatus MatchMode(vcl::FileHandle handle, const std::string& like) override;
    vcl::FileStatus WriteAll(vcl::FileHandle handle, std::span<const std::byte> bytes) override;
    vcl::FileStatus Sync(vcl::FileHandle handle) override;
    vcl::FileStatus Close(vcl::FileHandle handle) override;
    vcl::FileStatus SyncFolder(const std::string& folder) override;
    vcl::FileStatus Remove(const std::string& path) override;
    bool Exists(const std::string& path) override { return inner_.Exists(path); }

private:
    bool Fails(const std::string& operation);

    vcl::FileServices& inner_;
    int failAt_;
    bool persistent_;
    int error_;
    std::string failOperation_;
    int calls_ = 0;
    int failures_ = 0;
    std::vector<std::string> log_;
    std::vector<std::string> failed_;
    std::vector<std::string> tempPrefixes_;
};

// The real files, except that reading throws what allocating memory for a file too large
// for it throws.
class FilesTooLargeForMemory : public vcl::FileServices {
public:
    explicit FilesTooLargeForMemory(vcl::FileServices& inner) : inner_(inner) {}

    vcl::FileStatus ReadWholeFile(const std::string&, std::vector<std::byte>&) override {
        throw std::bad_alloc();
    }
    vcl::FileStatus RenameNoReplace(const std::string& from, const std::string& to) override {
        return inner_.RenameNoReplace(from, to);
    }
    vcl::FileStatus RenameReplace(const std::string& from, const std::string& to) override {
        return inner_.RenameReplace(from, to);
    }
    vcl::FileStatus CreateTempFile(const std::string& folder, const std::string& prefix,
                                   std::string& path, vcl::FileHandle& handle) override {
        return inner_.CreateTempFile(folder, prefix, path, handle);
    }
    vcl::FileStatus MatchMode(vcl::FileHandle handle, const std::string& like) override {
        return inner_.MatchMode(handle, like);
    }
    vcl::FileStatus WriteAll(vcl::FileHandle handle, std::span<const std::byte> bytes) override {
        return inner_.WriteAll(handle, bytes);
    }
    vcl::FileStatus Sync(vcl::FileHandle handle) override { return inner_.Sync(handle); }
    vcl::FileStatus Close(vcl::FileHandle handle) override { return inner_.Close(handle); }
    vcl::FileStatus SyncFolder(const std::string& folder) override {
        return inner_.SyncFolder(folder);
    }
    vcl::FileStatus Remove(const std::string& path) override { return inner_.Remove(path); }
    bool Exists(const std::string& path) override { return inner_.Exists(path); }

private:
    vcl::FileServices& inner_;
};

} // namespace apptest
