#pragma once

#include <zolt/platform/Files.h>
#include <zolt/platform/NameSwap.h>

#include <cstdint>
#include <span>
#include <string>

#pragma GCC visibility push(default)

namespace vcl {

// A new file written beside its final name and given that name only once it is complete and
// on the device, so that the name never holds a partial file, whatever fails and whenever the
// process stops. Until then the content lives in a temporary file in the same folder:
// nameless where the system has such files (it vanishes with the process), otherwise
// `<folder>/.<name>.<unique>.tmp`. The file services keep a temporary file locked while it is
// open, so that a later run can tell the leftover of a stopped run from the file of a live one.
//
// Shaped like QSaveFile: Open, Write as often as needed, Commit. The writer remembers the first
// error and does nothing after it, so the caller looks at the outcome once, at Commit. A writer
// destroyed before Commit, or cancelled, removes its temporary file.
class SafeFileWriter {
public:
    SafeFileWriter(FileServices& files, std::string path);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Creates the temporary file. With `modeLike`, it gets the owner, group and permissions of
    // that file before a byte is written, so that data others may not read is never readable
    // to them; NotKept() says what of them it could not get.
    bool Open(const std::string& modeLike = {});
    bool Write(WriteBuffers pieces);
    bool Write(std::span<const std::byte> bytes);

    // What happens to a file that has the name already.
    enum class Existing : std::uint8_t {
        // It stays: Commit is Undone with EEXIST.
        Keep,
        // The new file replaces it in one rename.
        Replace,
        // It is kept under the backup name given to Commit, which must be free (SwapNames).
        Backup,
    };
    // Flushes the content to the device, closes the file and gives it its name as `existing`
    // says, then flushes the folder. After an error nothing is named: Undone with the first
    // error. The temporary file is gone unless the outcome says where it stayed.
    SwapOutcome Commit(Existing existing, const std::string& backup = {},
                       OldFile old = OldFile::Named);
    // Removes the temporary file; nothing is named.
    void Cancel();

    // The first error, Success while there is none.
    const FileStatus& Error() const { return error_; }
    // Whether Open made the temporary file.
    bool Opened() const { return opened_; }
    const std::string& Path() const { return path_; }
    // What Open could not take over from the file its mode was to match, for the user.
    const std::string& NotKept() const { return notKept_; }

private:
    bool Check(FileStatus status);
    // Closes and removes the temporary file; what stays is noted in `outcome`.
    void Discard(SwapOutcome& outcome);

    FileServices& files_;
    std::string path_;
    std::string folder_;
    std::string prefix_;
    std::string tempPath_;
    OwnedFile file_;
    bool opened_ = false;
    bool committed_ = false;
    FileStatus error_;
    std::string notKept_;
};

// Writes `bytes` as the whole content of `path` through a SafeFileWriter.
SwapOutcome WriteWholeFile(FileServices& files, const std::string& path,
                           std::span<const std::byte> bytes, SafeFileWriter::Existing existing);

// Writes `bytes` as the whole content of an output file a user named: the name then holds the
// complete new content or, on any failure, what it held before. A symbolic link is followed
// and its target written; a replaced file keeps its owner and mode. A folder, a named pipe or
// a device is refused, as a safe write cannot replace it and writing into it may block or
// lose the bytes.
SwapOutcome WriteOutputFile(FileServices& files, const std::string& path,
                            std::span<const std::byte> bytes);

// What a command says of a written file whose outcome is not Done: why it was not written
// (Undone, NameMissing), or that it is written but not confirmed on disk; one line or two.
std::string WriteOutcomeText(const SwapOutcome& outcome, const std::string& path);

// The start of the names of the temporary files for `path`: "." and the file name and ".".
// A name longer than 32 bytes is cut (never inside a UTF-8 character) and followed by "~"
// and a hash of the whole name, so that the longest legal name leaves room for the unique
// part and the prefix still belongs to this one file.
std::string TempPrefix(const std::string& path);

// A fresh name for a temporary file: `<folder>/<prefix><process>-<counter>-<random>.tmp`,
// the one form of their names, which IsTempFileOf recognises.
std::string TempFileName(const std::string& folder, const std::string& prefix,
                         std::uint64_t process);

// True when `name` (a name in the folder of `path`) is a temporary file of a writer of `path`.
bool IsTempFileOf(const std::string& path, const std::string& name);

} // namespace vcl

#pragma GCC visibility pop
