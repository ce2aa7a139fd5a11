#include "TestSupport.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace apptest {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("zolt-app-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::map<std::string, std::vector<std::byte>> TempFolder::Contents() const {
    std::map<std::string, std::vector<std::byte>> result;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        result[entry.path().filename().string()] = ReadBytes(entry.path().string());
    return result;
}

void WriteBytes(const std::string& path, const std::vector<std::byte>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write test file " + path);
}

std::vector<std::byte> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(),
                   [](char c) { return static_cast<std::byte>(c); });
    return bytes;
}

bool FaultInjectingFiles::Fails(const std::string& operation) {
    ++calls_;
    log_.push_back(operation);
    bool fail = false;
    if (!failOperation_.empty())
        fail = operation == failOperation_ && !FailedAny(operation);
    else
        fail = persistent_ ? calls_ >= failAt_ : calls_ == failAt_;
    if (fail) {
        ++failures_;
        failed_.push_back(operation);
    }
    return fail;
}

bool FaultInjectingFiles::FailedAny(const std::string& operation) const {
    return std::find(failed_.begin(), failed_.end(), operation) != failed_.end();
}

vcl::FileStatus FaultInjectingFiles::ReadWholeFile(const std::string& path,
                                                   std::vector<std::byte>& bytes) {
    if (Fails("ReadWholeFile"))
        return vcl::FileStatus::Failure(error_, "Lesen von " + path);
    return inner_.ReadWholeFile(path, bytes);
}

vcl::FileStatus FaultInjectingFiles::RenameNoReplace(const std::string& from,
                                                     const std::string& to) {
    if (Fails("RenameNoReplace"))
        return vcl::FileStatus::Failure(error_, "Umbenennen von " + from + " in " + to);
    return inner_.RenameNoReplace(from, to);
}

vcl::FileStatus FaultInjectingFiles::RenameReplace(const std::string& from, const std::string& to) {
    if (Fails("RenameReplace"))
        return vcl::FileStatus::Failure(error_, "Umbenennen von " + from + " in " + to);
    return inner_.RenameReplace(from, to);
}

vcl::FileStatus FaultInjectingFiles::CreateTempFile(const std::string& folder,
                                                    const std::string& prefix, std::string& path,
                                                    vcl::FileHandle& handle) {
    tempPrefixes_.push_back(prefix);
    if (Fails("CreateTempFile"))
        return vcl::FileStatus::Failure(error_, "Anlegen einer temporären Datei in " + folder);
    return inner_.CreateTempFile(folder, prefix, path, handle);
}

vcl::FileStatus FaultInjectingFiles::MatchMode(vcl::FileHandle handle, const std::string& like) {
    if (Fails("MatchMode"))
        return vcl::FileStatus::Failure(error_, "Übernehmen der Zugriffsrechte von " + like);
    return inner_.MatchMode(handle, like);
}

vcl::FileStatus FaultInjectingFiles::WriteAll(vcl::FileHandle handle,
                                              std::span<const std::byte> bytes) {
    if (Fails("WriteAll")) {
        // A short write before the failure, as a full disk produces.
        (void)inner_.WriteAll(handle, bytes.first(bytes.size() / 2));
        return vcl::FileStatus::Failure(error_, "Schreiben");
    }
    return inner_.WriteAll(handle, bytes);
}

vcl::FileStatus FaultInjectingFiles::Sync(vcl::FileHandle handle) {
    if (Fails("Sync"))
        return vcl::FileStatus::Failure(error_, "Sichern auf den Datenträger");
    return inner_.Sync(handle);
}

vcl::FileStatus FaultInjectingFiles::Close(vcl::FileHandle handle) {
    bool fail = Fails("Close");
    vcl::FileStatus status = inner_.Close(handle);
    return fail ? vcl::FileStatus::Failure(error_, "Schließen") : status;
}

vcl::FileStatus FaultInjectingFiles::SyncFolder(const std::string& folder) {
    if (Fails("SyncFolder"))
        return vcl::FileStatus::Failure(error_, "Sichern des Ordners " + folder);
    return inner_.SyncFolder(folder);
}

vcl::FileStatus FaultInjectingFiles::Remove(const std::string& path) {
    if (Fails("Remove"))
        return vcl::FileStatus::Failure(error_, "Löschen von " + path);
    return inner_.Remove(path);
}

} // namespace apptest
