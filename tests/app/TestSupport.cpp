/*
 * Gives the application tests scratch folders, whole-file reading and writing, an in-memory
 * conversion to compare results with, and file services that fail on purpose. The operations
 * FaultInjectingFiles overrides first ask Fails, which numbers and logs the call and decides its
 * fate; the operation then reaches the wrapped services or returns a Failure status. Calls are
 * numbered from 1 over the object's whole life, so a test can count the calls of an undisturbed
 * run and then aim at each number with a new object.
 */
#include "TestSupport.h"

#include <zolt/layout/Conversion.h>
#include <zolt/layout/LayoutFile.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace apptest {

TempFolder::TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}

TempFolder::TempFolder(const std::filesystem::path& base) {
    // The process id separates test programs running at the same time, and the counter separates
    // folders within one process; it is atomic so that threads cannot draw the same number.
    static std::atomic<int> counter{0};
    path_ =
        base / ("zolt-app-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a run that ended without cleaning up may have left a folder of
    // this name; its files would otherwise show up in Contents.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // With an error code, a failed removal is not thrown as a filesystem_error, which would end
    // the program if it left a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::map<std::string, std::vector<std::byte>> TempFolder::Contents() const {
    std::map<std::string, std::vector<std::byte>> result;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        // is_regular_file follows links, so a link to a regular file passes it and needs the
        // second test to be left out.
        if (entry.is_regular_file() && !entry.is_symlink()) {
            result[entry.path().filename().string()] = ReadBytes(entry.path().string());
        }
    }
    return result;
}

std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

void WriteBytes(const std::string& path, const std::vector<std::byte>& bytes) {
    std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Also catches a failed open, since writing to a stream that did not open leaves it failed.
    if (!out) {
        throw std::runtime_error("cannot write test file " + path);
    }
}

std::vector<std::byte> ConvertInMemory(const std::vector<std::byte>& original) {
    auto old = std::make_unique<zolt::TzoltAllg0>();
    auto neu = std::make_unique<zolt::TzoltAllg>();
    // The order matters: ConvertLayout works from the tables that reading filled, and
    // WriteLayout1009 sees only the new ones.
    zolt::ReadLayout0707(original, *old, *neu);
    zolt::ConvertLayout(*old, *neu);
    return zolt::WriteLayout1009(*neu);
}

// A file that cannot be opened gives an empty vector, just as an empty file does, so callers
// cannot tell the two apart here.
std::vector<std::byte> ReadBytes(const std::string& path) {
    // Opening at the end makes tellg return the file's size, which is why the position must go
    // back to 0 before reading.
    std::ifstream in(PathOf(path), std::ios::binary | std::ios::ate);
    std::vector<std::byte> bytes(in ? static_cast<std::size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Keeps only the bytes that were really read, should the read stop early.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Counts the call before deciding, so the first one is number 1 and a failAt_ of 0 with
// Fault::Once never matches; the constructor that takes an interlude relies on this to fail
// nothing.
bool FaultInjectingFiles::Fails(const std::string& operation) {
    ++calls_;
    log_.push_back(operation);
    // The interlude runs after the call is logged but before it is performed, so whatever it
    // changes on disk is already there when the operation goes ahead.
    if (calls_ == interludeAt_ && interlude_) {
        interlude_();
    }
    bool fail = false;
    if (!failOperation_.empty()) {
        // "Rename" stands for either rename, whichever a run makes first.
        const bool named = operation == failOperation_ ||
                           (failOperation_ == "Rename" && operation.starts_with("Rename"));
        // Only the first match fails: once failures_ is 1, later calls of the same name go
        // through.
        fail = named && failures_ == 0;
    } else {
        // With failAt_ 3, Once fails call 3 alone, while Persistent and Crash fail 3, 4, 5 and so
        // on.
        fail = fault_ == Fault::Once ? calls_ == failAt_ : calls_ >= failAt_;
    }
    if (fail) {
        ++failures_;
        failed_.push_back(operation);
    }
    return fail;
}

vcl::FileStatus FaultInjectingFiles::Failure(const std::string& what) const {
    return vcl::FileStatus::Failure(error_, what);
}

// Compares whole names, so a failed rename is found as "RenameReplace" or "RenameNoReplace", not
// as "Rename".
bool FaultInjectingFiles::FailedAny(const std::string& operation) const {
    return std::find(failed_.begin(), failed_.end(), operation) != failed_.end();
}

// Adds 1 to the index so that the result can serve directly as a failAt or interludeAt number; 0
// means not called.
int FaultInjectingFiles::FirstCall(const std::string& operation) const {
    auto it = std::find(log_.begin(), log_.end(), operation);
    return it == log_.end() ? 0 : static_cast<int>(it - log_.begin()) + 1;
}

int FaultInjectingFiles::LastCall(const std::string& operation) const {
    auto it = std::find(log_.rbegin(), log_.rend(), operation);
    // The distance to rend is already counted from 1: in a log of 5 with the last match at index
    // 2, it is 3.
    return it == log_.rend() ? 0 : static_cast<int>(log_.rend() - it);
}

vcl::FileStatus FaultInjectingFiles::Inspect(const std::string& path, vcl::FileInfo& info) {
    if (Fails("Inspect")) {
        return Failure("Prüfen von " + path);
    }
    return inner_.Inspect(path, info);
}

vcl::FileStatus FaultInjectingFiles::ResolveLinks(const std::string& path, std::string& resolved) {
    if (Fails("ResolveLinks")) {
        return Failure("Auflösen der Verknüpfung " + path);
    }
    return inner_.ResolveLinks(path, resolved);
}

vcl::FileStatus FaultInjectingFiles::ListFolder(const std::string& folder,
                                                std::vector<std::string>& names) {
    if (Fails("ListFolder")) {
        return Failure("Lesen des Ordners " + folder);
    }
    return inner_.ListFolder(folder, names);
}

vcl::FileStatus FaultInjectingFiles::CheckFolderWritable(const std::string& folder) {
    if (Fails("CheckFolderWritable")) {
        return Failure("Schreiben im Ordner " + folder);
    }
    return inner_.CheckFolderWritable(folder);
}

vcl::FileStatus FaultInjectingFiles::OpenForReading(const std::string& path,
                                                    vcl::FileHandle& handle, vcl::FileInfo& info) {
    if (Fails("OpenForReading")) {
        return Failure("Lesen von " + path);
    }
    return inner_.OpenForReading(path, handle, info);
}

// On an injected failure `got` and the buffers stay as the caller left them.
vcl::FileStatus FaultInjectingFiles::ReadAt(vcl::FileHandle handle, std::uint64_t offset,
                                            vcl::ReadBuffers into, std::uint64_t& got) {
    if (Fails("ReadAt")) {
        return Failure("Lesen");
    }
    return inner_.ReadAt(handle, offset, into, got);
}

vcl::FileStatus FaultInjectingFiles::LockForConversion(vcl::FileHandle handle) {
    if (Fails("LockForConversion")) {
        return Failure("Sperren");
    }
    return inner_.LockForConversion(handle);
}

vcl::FileStatus FaultInjectingFiles::CreateTempFile(const std::string& folder,
                                                    const std::string& prefix, std::string& path,
                                                    vcl::FileHandle& handle) {
    if (Fails("CreateTempFile")) {
        return Failure("Anlegen einer temporären Datei in " + folder);
    }
    return inner_.CreateTempFile(folder, prefix, path, handle);
}

vcl::FileStatus FaultInjectingFiles::NameTempFile(vcl::FileHandle handle, const std::string& folder,
                                                  const std::string& prefix, std::string& path) {
    if (Fails("NameTempFile")) {
        return Failure("Benennen der temporären Datei in " + folder);
    }
    return inner_.NameTempFile(handle, folder, prefix, path);
}

vcl::FileStatus FaultInjectingFiles::MatchOwnerAndMode(vcl::FileHandle handle,
                                                       const std::string& like,
                                                       std::string& notKept) {
    if (Fails("MatchOwnerAndMode")) {
        return Failure("Übernehmen der Zugriffsrechte von " + like);
    }
    return inner_.MatchOwnerAndMode(handle, like, notKept);
}

vcl::FileStatus FaultInjectingFiles::WriteAll(vcl::FileHandle handle, vcl::WriteBuffers buffers) {
    if (Fails("WriteAll")) {
        // After a crash nothing more may reach the disk, so the half write is left out.
        if (fault_ != Fault::Crash) {
            // A short write before the failure, as a full disk produces.
            std::uint64_t total = 0;
            for (const auto& buffer : buffers) {
                total += buffer.size();
            }
            std::vector<std::span<const std::byte>> half;
            // Shares half of the total out in buffer order. For buffers of 4 and 6 bytes, left
            // starts at 5: the first gives all 4, the second 1. Once left is 0, the remaining
            // buffers give empty spans.
            for (std::uint64_t left = total / 2; const auto& buffer : buffers) {
                half.push_back(buffer.first(std::min<std::uint64_t>(left, buffer.size())));
                left -= half.back().size();
            }
            (void)inner_.WriteAll(handle, half);
        }
        return Failure("Schreiben");
    }
    return inner_.WriteAll(handle, buffers);
}

vcl::FileStatus FaultInjectingFiles::Sync(vcl::FileHandle handle) {
    if (Fails("Sync")) {
        return Failure("Sichern auf den Datenträger");
    }
    return inner_.Sync(handle);
}

vcl::FileStatus FaultInjectingFiles::Close(vcl::FileHandle handle) {
    bool fail = Fails("Close");
    // Runs whatever Fails said, so even a simulated crash does not leak the handle; an injected
    // failure then replaces the real status.
    vcl::FileStatus status = inner_.Close(handle);
    return fail ? Failure("Schließen") : status;
}

vcl::FileStatus FaultInjectingFiles::Link(const std::string& from, const std::string& to) {
    if (Fails("Link")) {
        return Failure("Anlegen von " + to + " als zweiten Namen von " + from);
    }
    return inner_.Link(from, to);
}

vcl::FileStatus FaultInjectingFiles::RenameNoReplace(const std::string& from,
                                                     const std::string& to) {
    if (Fails("RenameNoReplace")) {
        return Failure("Umbenennen von " + from + " in " + to);
    }
    return inner_.RenameNoReplace(from, to);
}

vcl::FileStatus FaultInjectingFiles::RenameReplace(const std::string& from, const std::string& to) {
    if (Fails("RenameReplace")) {
        return Failure("Umbenennen von " + from + " in " + to);
    }
    return inner_.RenameReplace(from, to);
}

// An injected failure leaves the file in place, so a test can see what a run leaves behind when
// its removal fails.
vcl::FileStatus FaultInjectingFiles::Remove(const std::string& path) {
    if (Fails("Remove")) {
        return Failure("Löschen von " + path);
    }
    return inner_.Remove(path);
}

vcl::FileStatus FaultInjectingFiles::SyncFolder(const std::string& folder) {
    if (Fails("SyncFolder")) {
        return Failure("Sichern des Ordners " + folder);
    }
    return inner_.SyncFolder(folder);
}

} // namespace apptest
