/*
 * Runs the Win32 file layer against real files and the live system: path and text conversion and
 * error mapping as plain tests, the file services through a fixture. Each fixture test works in a
 * folder of its own, where Put creates input with the standard library and Read fetches content
 * back through the services under test. Paths travel as UTF-8 strings, and failures are compared
 * as errno values, in places with their German message too.
 */
#include <zolt/platform/win32/Win32Files.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace {

namespace fs = std::filesystem;

// Copies the UTF-8 bytes one by one, because u8string yields char8_t text that does not convert to
// std::string. path.string() would go through the narrow code page of Windows instead and could
// lose the umlaut.
std::string Utf8Of(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A fresh folder whose name has an umlaut and a space, removed with everything in it.
class Win32FilesTest : public testing::Test {
protected:
    Win32FilesTest() {
        // Shared by all fixtures of the process. Together with the process id it keeps both
        // successive tests and parallel runs apart: process 1234 gets folders ending in 1234-0,
        // then 1234-1.
        static std::atomic<int> counter{0};
        folder_ = fs::temp_directory_path() / u8"zolt Prüfung-";
        folder_ += std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++);
        // Process ids are reused, so a folder left by an aborted run may already have this name.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ~Win32FilesTest() override {
        // The overload with an error code reports failure without throwing; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    std::string File(const std::u8string& name) const { return Utf8Of(folder_ / name); }

    std::string Put(const std::u8string& name, const std::string& bytes) const {
        // The temporary stream is closed at the end of this statement, so the bytes are written
        // before the caller gets the path. Binary mode keeps newlines from being translated.
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
        return File(name);
    }

    std::string Read(const std::string& path) {
        std::string bytes;
        EXPECT_TRUE(vcl::ReadRegularFile(files_, path, bytes).Ok()) << path;
        return bytes;
    }

    fs::path folder_;
    vcl::Win32FileServices files_;
};

TEST(Win32Paths, FolderAndNameSplitAtEitherSeparatorAndKeepTheDriveRoot) {
    EXPECT_EQ(vcl::FolderOf(R"(C:\Anlage\Bahnhof.dat)"), R"(C:\Anlage)");
    EXPECT_EQ(vcl::NameOf(R"(C:\Anlage\Bahnhof.dat)"), "Bahnhof.dat");
    EXPECT_EQ(vcl::FolderOf("C:/Anlage/Bahnhof.dat"), "C:/Anlage");
    // The root keeps its backslash because "C:" alone means the current folder of that drive.
    EXPECT_EQ(vcl::FolderOf(R"(C:\Bahnhof.dat)"), R"(C:\)");
    EXPECT_EQ(vcl::FolderOf(R"(\\server\share\Bahnhof.dat)"), R"(\\server\share)");
    EXPECT_EQ(vcl::FolderOf("Bahnhof.dat"), ".");
}

TEST(Win32Paths, TextThatIsNotUtf8IsNoName) {
    // The literal is split after \x9F because a hex escape takes in every hex digit that follows,
    // and "e" is one.
    EXPECT_EQ(vcl::WideFromUtf8("Gr\xC3\xB6\xC3\x9F"
                                "e"),
              L"Gr\u00F6\u00DFe");
    // These are the Latin-1 bytes of the same letters; F6 cannot occur in UTF-8, so the result is
    // empty rather than a guess.
    EXPECT_FALSE(vcl::WideFromUtf8("Gr\xF6\xDF"
                                   "e"));
    EXPECT_EQ(vcl::Utf8FromWide(L"Stra\u00DFe \u20AC"), "Stra\xC3\x9F"
                                                        "e \xE2\x82\xAC");
}

TEST(Win32Errors, SystemErrorsBecomeTheirErrnoCounterparts) {
    EXPECT_EQ(vcl::ErrnoFromWin32(ERROR_FILE_NOT_FOUND), ENOENT);
    EXPECT_EQ(vcl::ErrnoFromWin32(ERROR_ALREADY_EXISTS), EEXIST);
    EXPECT_EQ(vcl::ErrnoFromWin32(ERROR_ACCESS_DENIED), EACCES);
    EXPECT_EQ(vcl::ErrnoFromWin32(ERROR_DISK_FULL), ENOSPC);
    EXPECT_EQ(vcl::ErrnoFromWin32(ERROR_NOT_SUPPORTED), EOPNOTSUPP);
    EXPECT_TRUE(vcl::LinksUnsupported(vcl::ErrnoFromWin32(ERROR_NOT_SUPPORTED)));
    // An error without a counterpart maps to 0, so 0 here does not mean success.
    EXPECT_EQ(vcl::ErrnoFromWin32(ERROR_INVALID_HANDLE), 0) << "reported by its number";
}

TEST_F(Win32FilesTest, WritesReadsAndTellsWhatANameIs) {
    std::string path;
    vcl::FileHandle handle = vcl::kNoFile;
    // The prefix is a plain literal handed over as UTF-8, so the build has to encode narrow
    // strings as UTF-8.
    ASSERT_TRUE(files_.CreateTempFile(Utf8Of(folder_), ".Straße.dat.", path, handle).Ok());
    EXPECT_EQ(vcl::FolderOf(path), Utf8Of(folder_));
    EXPECT_TRUE(vcl::NameOf(path).starts_with(".Straße.dat.")) << path;
    EXPECT_TRUE(path.ends_with(".tmp")) << path;
    const std::string content(300000, 'z');
    EXPECT_TRUE(files_.WriteAll(handle, std::as_bytes(std::span(content))).Ok());
    EXPECT_TRUE(files_.Sync(handle).Ok());
    EXPECT_TRUE(files_.Close(handle).Ok());

    vcl::FileInfo info;
    ASSERT_TRUE(files_.Inspect(path, info).Ok());
    EXPECT_EQ(info.Kind, vcl::FileKind::Regular);
    EXPECT_EQ(info.Size, content.size());
    EXPECT_EQ(Read(path), content);

    ASSERT_TRUE(files_.Inspect(Utf8Of(folder_), info).Ok());
    EXPECT_EQ(info.Kind, vcl::FileKind::Folder);
    // Inspecting an absent name succeeds and says Missing, whereas opening it for reading fails
    // with ENOENT.
    ASSERT_TRUE(files_.Inspect(File(u8"fehlt.dat"), info).Ok());
    EXPECT_EQ(info.Kind, vcl::FileKind::Missing);

    std::vector<std::string> names;
    ASSERT_TRUE(files_.ListFolder(Utf8Of(folder_), names).Ok());
    // The exact comparison also shows that bare names are listed, without "." and "..".
    EXPECT_EQ(names, std::vector{vcl::NameOf(path)});
}

TEST_F(Win32FilesTest, OnlyRegularFilesAreOpenedForReading) {
    vcl::FileHandle handle = vcl::kNoFile;
    vcl::FileInfo info;
    EXPECT_EQ(files_.OpenForReading(Utf8Of(folder_), handle, info).Errno, EISDIR);
    const vcl::FileStatus missing = files_.OpenForReading(File(u8"fehlt.dat"), handle, info);
    EXPECT_EQ(missing.Errno, ENOENT);
    EXPECT_EQ(missing.Message,
              "Lesen von " + File(u8"fehlt.dat") + ": Datei oder Ordner nicht gefunden");
    // NUL is the null device: it exists under that name in any folder, yet is no regular file.
    EXPECT_EQ(files_.OpenForReading("NUL", handle, info).Errno, EINVAL);
    // None of the three failures may leave a handle behind, since the caller would not know to
    // close it.
    EXPECT_EQ(handle, vcl::kNoFile);
}

TEST_F(Win32FilesTest, RenameWithoutReplacingNeverReplaces) {
    const std::string from = Put(u8"neu.dat", "neu");
    const std::string to = Put(u8"Bahnhof.old", "alt");
    const vcl::FileStatus status = files_.RenameNoReplace(from, to);
    EXPECT_EQ(status.Errno, EEXIST) << status.Message;
    EXPECT_EQ(Read(from), "neu");
    EXPECT_EQ(Read(to), "alt");

    EXPECT_TRUE(files_.RenameReplace(from, to).Ok());
    EXPECT_EQ(Read(to), "neu");
    EXPECT_FALSE(files_.Exists(from));
    // The replacing rename has freed the first name, so the variant that refuses to replace now
    // succeeds.
    EXPECT_TRUE(files_.RenameNoReplace(to, from).Ok());
    EXPECT_EQ(Read(from), "neu");
}

// Where a rename cannot replace an open file (wine, FAT, Windows before 10), the run is told
// that there are no second names, so that it renames the old file away instead.
TEST_F(Win32FilesTest, LinksOnlyWhereTheNewFileCanThenTakeTheName) {
    const std::string from = Put(u8"Bahnhof.dat", "alt");
    const std::string to = File(u8"Bahnhof.old");
    // Switching links off forces the refusal on any file system, so this branch is tested even
    // where links work.
    vcl::Win32FileServices withoutLinks({.HardLinks = false});
    EXPECT_TRUE(vcl::LinksUnsupported(withoutLinks.Link(from, to).Errno));
    EXPECT_FALSE(files_.Exists(to));

    const vcl::FileStatus linked = files_.Link(from, to);
    if (vcl::LinksUnsupported(linked.Errno)) {
        EXPECT_FALSE(files_.Exists(to));
        GTEST_SKIP() << "this file system cannot replace open files: " << linked.Message;
    }
    ASSERT_TRUE(linked.Ok()) << linked.Message;
    vcl::FileInfo a;
    vcl::FileInfo b;
    ASSERT_TRUE(files_.Inspect(from, a).Ok() && files_.Inspect(to, b).Ok());
    // A hard link is a second name for the same file, not a copy, so both names report one
    // identity.
    EXPECT_EQ(a.Identity, b.Identity);
    EXPECT_EQ(files_.Link(from, to).Errno, EEXIST);
}

TEST_F(Win32FilesTest, OneRunAtATimeWhileOthersMayStillRead) {
    const std::string path = Put(u8"Bahnhof.dat", "Ver. 1.2");
    vcl::FileHandle first = vcl::kNoFile;
    vcl::FileHandle second = vcl::kNoFile;
    vcl::FileInfo info;
    ASSERT_TRUE(files_.OpenForReading(path, first, info).Ok());
    ASSERT_TRUE(files_.OpenForReading(path, second, info).Ok());
    EXPECT_TRUE(files_.LockForConversion(first).Ok());
    // The lock belongs to the handle, not the process, so a second handle in the same program is
    // refused, and at once instead of waiting.
    EXPECT_EQ(files_.LockForConversion(second).Errno, EWOULDBLOCK);

    std::string bytes(8, '\0');
    const std::span<std::byte> into = std::as_writable_bytes(std::span(bytes));
    std::uint64_t got = 0;
    // ReadAt fills a list of buffers, here a list of one. Windows byte-range locks also block
    // reads through other handles, so a lock covering these eight bytes would make this fail.
    EXPECT_TRUE(files_.ReadAt(second, 0, std::span(&into, 1), got).Ok());
    EXPECT_EQ(bytes.substr(0, got), "Ver. 1.2");

    EXPECT_TRUE(files_.Close(first).Ok());
    EXPECT_TRUE(files_.LockForConversion(second).Ok()) << "closing releases the lock";
    EXPECT_TRUE(files_.Close(second).Ok());
}

TEST_F(Win32FilesTest, ReadOnlyFileIsNotReplaced) {
    const std::string path = Put(u8"Bahnhof.dat", "alt");
    ASSERT_TRUE(SetFileAttributesW(vcl::WideFromUtf8(path)->c_str(), FILE_ATTRIBUTE_READONLY));
    std::string notKept;
    const vcl::FileStatus status = files_.MatchOwnerAndMode(vcl::kNoFile, path, notKept);
    EXPECT_EQ(status.Errno, EACCES);
    EXPECT_EQ(status.Message, "Ersetzen von " + path + ": die Datei ist schreibgeschützt");
    // FILE_ATTRIBUTE_NORMAL clears the read-only flag, so the same call on the same file must now
    // pass.
    ASSERT_TRUE(SetFileAttributesW(vcl::WideFromUtf8(path)->c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(files_.MatchOwnerAndMode(vcl::kNoFile, path, notKept).Ok());
    EXPECT_EQ(notKept, "");
}

} // namespace
