#pragma once

#include "platform/Files.h"

#include <span>
#include <string>

namespace vcl {

// A new file written beside its final name and given that name only once it is complete and
// on the device, so that the name never holds a partial file, whatever fails and whenever the
// process stops. Until then the content lives in a temporary file in the same folder:
// nameless where the system has such files (it vanishes with the process), otherwise
// `<folder>/.<name>.<unique>.tmp`. The file services keep a temporary file locked while it is
// open, so that a later run can tell the leftover of a stopped run from the file of a live one.
//
// Create, Write, Flush, then Commit. A caller that moves names itself (a conversion keeps the
// old file as its backup) calls Close instead of Commit, renames TempPath(), then Release. A
// writer destroyed before Commit or Release removes its temporary file.
class SafeFileWriter {
public:
    SafeFileWriter(FileServices& files, std::string path);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Creates the temporary file. With `modeLike`, it gets the owner, group and permissions of
    // that file before a byte is written, so that data others may not read is never readable
    // to them; NotKept() says what of them it could not get.
    FileStatus Create(const std::string& modeLike = {});
    FileStatus Write(WriteBuffers pieces);
    FileStatus Write(std::span<const std::byte> bytes);
    // Puts the content on the device.
    FileStatus Flush();
    // Gives a nameless file its temporary name and closes it: the complete file is under
    // TempPath(), ready to take the name (Windows renames no open file).
    FileStatus Close();

    enum class Existing { Keep, Replace };
    // Closes the file, gives it its name and makes the folder durable. With Existing::Keep an
    // existing file of that name is never replaced (the failure is EEXIST). `named` tells
    // whether the name holds the new file, also when the folder could not be made durable.
    FileStatus Commit(Existing existing, bool& named);
    // The caller gave the closed file its name itself.
    void Release();
    // Closes and removes the temporary file; the failure names a file that stayed behind.
    FileStatus Discard();

    const std::string& Path() const { return path_; }
    // Where the temporary file is; empty while a nameless file is open.
    const std::string& TempPath() const { return tempPath_; }
    // Whether Create made the temporary file.
    bool Created() const { return created_; }
    // What Create could not take over from the file its mode was to match, for the user.
    const std::string& NotKept() const { return notKept_; }

private:
    FileServices& files_;
    std::string path_;
    std::string folder_;
    std::string prefix_;
    std::string tempPath_;
    FileHandle handle_ = kNoFile;
    bool created_ = false;
    std::string notKept_;
};

// Writes `bytes` as the whole content of `path` through a SafeFileWriter (Create, Write, Flush,
// Commit); `named` as Commit says.
FileStatus WriteWholeFile(FileServices& files, const std::string& path,
                          std::span<const std::byte> bytes, SafeFileWriter::Existing existing,
                          bool& named);

// Writes `bytes` as the whole content of an output file a user named: the name then holds the
// complete new content or, on any failure, what it held before. A symbolic link is followed
// and its target written; a replaced file keeps its owner and mode. A folder, a named pipe or
// a device is refused, as a safe write cannot replace it and writing into it may block or
// lose the bytes.
FileStatus WriteOutputFile(FileServices& files, const std::string& path,
                           std::span<const std::byte> bytes);

// The start of the names of the temporary files for `path`: "." and the file name and ".".
// A name longer than 32 bytes is cut (never inside a UTF-8 character) and followed by "~"
// and a hash of the whole name, so that the longest legal name leaves room for the unique
// part and the prefix still belongs to this one file.
std::string TempPrefix(const std::string& path);

// True when `name` (a name in the folder of `path`) is a temporary file of a writer of `path`.
bool IsTempFileOf(const std::string& path, const std::string& name);

} // namespace vcl
