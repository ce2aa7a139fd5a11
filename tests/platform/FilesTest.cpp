/*
 * Exercises the POSIX file services on real files in a temporary folder that the fixture creates
 * for each test and removes afterwards. Operations report through a status holding an errno and a
 * German message, and the tests check both that and what is left on disk. Options passed to the
 * services switch off single abilities, which forces the fallback paths, or replace system calls
 * with functions that fail with EINTR. Those functions share one global call counter, which must
 * be reset before a sequence is measured. Some tests also change the umask, which applies to the
 * whole process.
 */
#include <zolt/platform/Files.h>
#include <zolt/platform/PosixFiles.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The i / 251 term keeps the bytes from repeating every 256: byte 0 is 0, while byte 256 is (1792
// + 1) & 0xFF = 1. Data written at a wrong offset therefore shows up. A shorter pattern is a
// prefix of a longer one.
std::vector<std::byte> Pattern(std::size_t size) {
    std::vector<std::byte> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::byte>((i * 7 + i / 251) & 0xFF);
    }
    return bytes;
}

class FilesTest : public ::testing::Test {
protected:
    FilesTest() {
        // The process id separates test programs running at the same time; the counter separates
        // fixtures within one process.
        static std::atomic<int> counter{0};
        folder_ = fs::temp_directory_path() / ("zolt-files-test-" + std::to_string(::getpid()) +
                                               "-" + std::to_string(counter++));
        // An earlier process with the same id may have left a folder of this name behind.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ~FilesTest() override {
        // With an error code the removal reports failure instead of throwing, which in a
        // destructor would end the program.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    // Truncates an existing file but keeps its permissions. The stream closes on return, so the
    // bytes are in the file for the next call.
    void Write(const std::string& name, const std::vector<std::byte>& bytes) {
        std::ofstream out(Path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    // A file that cannot be opened reads as empty, so a comparison with a non-empty pattern also
    // proves that the file exists.
    std::vector<std::byte> Read(const std::string& name) {
        std::ifstream in(Path(name), std::ios::binary);
        std::vector<char> chars((std::istreambuf_iterator<char>(in)), {});
        std::vector<std::byte> bytes(chars.size());
        std::memcpy(bytes.data(), chars.data(), chars.size());
        return bytes;
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no defined order; sorting lets tests compare with literal lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
    // Services with default options. Tests that need another behaviour build their own instance.
    vcl::PosixFileServices files;
};

TEST_F(FilesTest, ReadsWholeRegularFilesOfEverySize) {
    // 4 MiB, that is 4194304 bytes. Sizes one below, at and one above it must come back without a
    // gap or a repeated byte where a read may be split.
    const std::size_t chunk = std::size_t{4} << 20;
    for (std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{23}, chunk - 1, chunk, chunk + 1}) {
        auto bytes = Pattern(size);
        Write("f.dat", bytes);
        // Starts with two stray bytes to show that reading replaces the content instead of
        // appending, also for an empty file.
        std::vector<std::byte> got{std::byte{1}, std::byte{2}};
        vcl::FileStatus status = vcl::ReadRegularFile(files, Path("f.dat"), got);
        ASSERT_TRUE(status.Ok()) << status.Message;
        EXPECT_EQ(got, bytes) << size;
    }
    std::string text;
    Write("t.json", Pattern(5));
    ASSERT_TRUE(vcl::ReadRegularFile(files, Path("t.json"), text).Ok());
    EXPECT_EQ(text.size(), 5u);
}

TEST_F(FilesTest, ReadingStopsAtTheSizeFoundWhenTheFileWasOpened) {
    Write("f.dat", Pattern(100));
    vcl::FileHandle handle = vcl::kNoFile;
    vcl::FileInfo info;
    ASSERT_TRUE(files.OpenForReading(Path("f.dat"), handle, info).Ok());
    EXPECT_EQ(info.Size, 100u);
    std::vector<std::byte> first(60);
    std::vector<std::byte> second(60);
    // 120 bytes of room for a file of 100: the first buffer is filled, the second receives 40
    // bytes, and the short read still counts as success.
    const std::span<std::byte> buffers[] = {first, second};
    std::uint64_t got = 0;
    ASSERT_TRUE(files.ReadAt(handle, 0, buffers, got).Ok());
    EXPECT_EQ(got, 100u) << "a file that ends early fills what it can";
    const auto pattern = Pattern(100);
    EXPECT_EQ(first, std::vector<std::byte>(pattern.begin(), pattern.begin() + 60));
    EXPECT_EQ(std::vector<std::byte>(second.begin(), second.begin() + 40),
              std::vector<std::byte>(pattern.begin() + 60, pattern.end()));
    files.Close(handle);

    std::vector<std::byte> bytes;
    // The last argument is the size limit. 100 bytes exceed 99, so the call fails with EFBIG and
    // hands over no partial content.
    vcl::FileStatus tooLarge = vcl::ReadRegularFile(files, Path("f.dat"), bytes, 99);
    EXPECT_EQ(tooLarge.Errno, EFBIG);
    EXPECT_TRUE(bytes.empty());
}

TEST_F(FilesTest, OnlyRegularFilesAreReadAndNothingWaits) {
    // Opening a pipe for reading normally blocks until a writer appears. None ever does here, so a
    // blocking open would hang the test.
    ASSERT_EQ(::mkfifo(Path("pipe.dat").c_str(), 0600), 0);
    fs::create_directory(Path("ordner.dat"));
    fs::create_symlink(Path("pipe.dat"), Path("link.dat"));
    // The link is judged by its target, hence the same reason as for the pipe. /dev/zero never
    // ends, so it has to be refused by its kind rather than by reading.
    const std::pair<std::string, std::string> cases[] = {
        {Path("pipe.dat"), "keine reguläre Datei (benannte Pipe)"},
        {Path("link.dat"), "keine reguläre Datei (benannte Pipe)"},
        {"/dev/zero", "keine reguläre Datei (Gerätedatei)"},
        {Path("ordner.dat"), "Ist ein Ordner"},
        {Path("fehlt.dat"), "Datei oder Ordner nicht gefunden"},
    };
    for (const auto& [path, reason] : cases) {
        std::vector<std::byte> bytes;
        vcl::FileStatus status = vcl::ReadRegularFile(files, path, bytes);
        EXPECT_FALSE(status.Ok()) << path;
        EXPECT_EQ(status.Message, "Lesen von " + path + ": " + reason);
        EXPECT_TRUE(bytes.empty());
    }
}

TEST_F(FilesTest, InspectTellsKindsAndIdentitiesWithoutFollowingLinks) {
    Write("a.dat", Pattern(7));
    // A hard link: a second name for the same file, so both must report one identity. c.dat has
    // equal size and content but is a different file.
    ASSERT_EQ(::link(Path("a.dat").c_str(), Path("b.dat").c_str()), 0);
    Write("c.dat", Pattern(7));
    fs::create_symlink("a.dat", Path("l.dat"));
    ASSERT_EQ(::mkfifo(Path("p").c_str(), 0600), 0);
    vcl::FileInfo a, b, c, link, pipe, folder, missing;
    ASSERT_TRUE(files.Inspect(Path("a.dat"), a).Ok());
    ASSERT_TRUE(files.Inspect(Path("b.dat"), b).Ok());
    ASSERT_TRUE(files.Inspect(Path("c.dat"), c).Ok());
    ASSERT_TRUE(files.Inspect(Path("l.dat"), link).Ok());
    ASSERT_TRUE(files.Inspect(Path("p"), pipe).Ok());
    ASSERT_TRUE(files.Inspect(folder_.string(), folder).Ok());
    // A missing path is an answer, not a failure: the status is Ok and the kind says Missing, even
    // when the parent folder does not exist either.
    ASSERT_TRUE(files.Inspect(Path("fehlt/x.dat"), missing).Ok());
    EXPECT_EQ(a.Kind, vcl::FileKind::Regular);
    EXPECT_EQ(a.Size, 7u);
    EXPECT_EQ(a.Identity, b.Identity) << "two names of one file";
    EXPECT_NE(a.Identity, c.Identity);
    EXPECT_EQ(link.Kind, vcl::FileKind::SymbolicLink);
    EXPECT_EQ(pipe.Kind, vcl::FileKind::Other);
    EXPECT_EQ(folder.Kind, vcl::FileKind::Folder);
    EXPECT_EQ(missing.Kind, vcl::FileKind::Missing);

    std::string resolved;
    ASSERT_TRUE(files.ResolveLinks(Path("l.dat"), resolved).Ok());
    // Compared with the canonical path because the temporary folder may itself be reached through
    // links.
    EXPECT_EQ(resolved, fs::canonical(Path("a.dat")).string());
    // A link whose target does not exist can be inspected but not resolved.
    fs::create_symlink("fehlt.dat", Path("tot.dat"));
    EXPECT_EQ(files.ResolveLinks(Path("tot.dat"), resolved).Errno, ENOENT);

    std::vector<std::string> names;
    ASSERT_TRUE(files.ListFolder(folder_.string(), names).Ok());
    std::sort(names.begin(), names.end());
    // The listing holds bare names in no promised order and, like the directory iterator behind
    // Names, leaves out the entries for the folder itself and its parent.
    EXPECT_EQ(names, Names());
    EXPECT_EQ(files.ListFolder(Path("fehlt"), names).Errno, ENOENT);
}

TEST_F(FilesTest, LinkGivesASecondNameAndNeverReplaces) {
    Write("a.dat", Pattern(10));
    Write("a.old", Pattern(20));
    // An existing target makes the call fail and keeps its own 20 bytes.
    EXPECT_EQ(files.Link(Path("a.dat"), Path("a.old")).Errno, EEXIST);
    EXPECT_EQ(Read("a.old"), Pattern(20));
    ASSERT_TRUE(files.Link(Path("a.dat"), Path("b.dat")).Ok());
    EXPECT_EQ(Read("b.dat"), Pattern(10));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.dat", "a.old", "b.dat"}));

    // Behaves like a file system without hard links. LinksUnsupported has to recognise the
    // resulting errno, so that callers can tell it from EEXIST, which means that the name is
    // taken.
    vcl::PosixFileServices fat({.HardLinks = false});
    vcl::FileStatus refused = fat.Link(Path("a.dat"), Path("c.dat"));
    EXPECT_TRUE(vcl::LinksUnsupported(refused.Errno)) << refused.Message;
    EXPECT_FALSE(vcl::LinksUnsupported(EEXIST));
    EXPECT_FALSE(fs::exists(Path("c.dat")));
}

TEST_F(FilesTest, OneConversionRunLocksAFileAtATime) {
    Write("a.dat", Pattern(10));
    vcl::FileHandle first = vcl::kNoFile;
    vcl::FileHandle second = vcl::kNoFile;
    vcl::FileInfo info;
    ASSERT_TRUE(files.OpenForReading(Path("a.dat"), first, info).Ok());
    // Opening the file twice gives two independent handles. The lock belongs to the handle, not to
    // the process, so even one process can conflict with itself.
    ASSERT_TRUE(files.OpenForReading(Path("a.dat"), second, info).Ok());
    EXPECT_TRUE(files.LockForConversion(first).Ok());
    // The second attempt is refused at once instead of waiting. Closing the first handle releases
    // the lock, after which the same call succeeds.
    EXPECT_EQ(files.LockForConversion(second).Errno, EWOULDBLOCK);
    files.Close(first);
    EXPECT_TRUE(files.LockForConversion(second).Ok());
    files.Close(second);
}

TEST_F(FilesTest, RenameNeverReplacesAnExistingTarget) {
    Write("a.dat", Pattern(10));
    Write("a.old", Pattern(20));
    vcl::FileStatus refused = files.RenameNoReplace(Path("a.dat"), Path("a.old"));
    EXPECT_EQ(refused.Errno, EEXIST);
    EXPECT_EQ(Read("a.dat"), Pattern(10));
    EXPECT_EQ(Read("a.old"), Pattern(20));

    ASSERT_TRUE(files.Remove(Path("a.old")).Ok());
    ASSERT_TRUE(files.RenameNoReplace(Path("a.dat"), Path("a.old")).Ok());
    EXPECT_EQ(Names(), std::vector<std::string>{"a.old"});
    EXPECT_EQ(Read("a.old"), Pattern(10));
    // a.dat was renamed away above, so a missing source is reported even though the target name is
    // free.
    EXPECT_EQ(files.RenameNoReplace(Path("a.dat"), Path("b.dat")).Errno, ENOENT);
}

// The file systems a no-replace rename meets: with renameat2's RENAME_NOREPLACE; without it
// but with hard links (older network shares); with neither (FAT and exFAT through FUSE).
TEST_F(FilesTest, RenameNeverReplacesOnAnyFileSystem) {
    // Each row takes away one more ability: by default the rename flag is available, then hard
    // links have to do, and finally the target name must be reserved before the rename. The last
    // way could leave an empty c.dat behind when the source is missing, which the check after the
    // failed rename would reveal.
    const std::pair<const char*, vcl::PosixFileOptions> systems[] = {
        {"NoReplaceFlag", {}},
        {"Links", {.RenameNoReplace = false}},
        {"Reservation", {.HardLinks = false, .RenameNoReplace = false}},
    };
    for (const auto& [name, options] : systems) {
        SCOPED_TRACE(name);
        vcl::PosixFileServices system(options);
        Write("a.dat", Pattern(10));
        Write("a.old", Pattern(20));
        EXPECT_EQ(system.RenameNoReplace(Path("a.dat"), Path("a.old")).Errno, EEXIST);
        EXPECT_EQ(Read("a.dat"), Pattern(10));
        EXPECT_EQ(Read("a.old"), Pattern(20));

        ASSERT_TRUE(system.RenameNoReplace(Path("a.dat"), Path("b.dat")).Ok());
        EXPECT_EQ(Names(), (std::vector<std::string>{"a.old", "b.dat"}));
        EXPECT_EQ(Read("b.dat"), Pattern(10));

        // A failed rename takes back its own reservation and nothing else.
        EXPECT_EQ(system.RenameNoReplace(Path("fehlt"), Path("c.dat")).Errno, ENOENT);
        EXPECT_EQ(Names(), (std::vector<std::string>{"a.old", "b.dat"}));
        // The next row starts from a free b.dat; a leftover one would make its successful rename
        // fail with EEXIST.
        fs::remove(Path("a.old"));
        fs::remove(Path("b.dat"));
    }
}

TEST_F(FilesTest, RenameReplaceOverwritesTheTarget) {
    Write("a.dat", Pattern(10));
    Write("b.dat", Pattern(20));
    ASSERT_TRUE(files.RenameReplace(Path("a.dat"), Path("b.dat")).Ok());
    EXPECT_EQ(Names(), std::vector<std::string>{"b.dat"});
    // Ten bytes, not twenty: the target has the source's content, and nothing of the longer old
    // file remains.
    EXPECT_EQ(Read("b.dat"), Pattern(10));
}

TEST_F(FilesTest, NamedTemporaryFilesAreNewUniqueAndWrittenCompletely) {
    // Switches nameless files off, so CreateTempFile has to return a path at once.
    vcl::PosixFileServices named({.NamelessTempFiles = false});
    std::string first;
    std::string second;
    vcl::FileHandle a = vcl::kNoFile;
    vcl::FileHandle b = vcl::kNoFile;
    ASSERT_TRUE(named.CreateTempFile(folder_.string(), ".x.", first, a).Ok());
    ASSERT_TRUE(named.CreateTempFile(folder_.string(), ".x.", second, b).Ok());
    // Same folder and same prefix, yet the names differ, so two writers cannot share a file.
    EXPECT_NE(first, second);
    EXPECT_EQ(fs::path(first).parent_path(), folder_);
    EXPECT_TRUE(fs::path(first).filename().string().starts_with(".x."));
    EXPECT_TRUE(first.ends_with(".tmp"));

    // Three bytes over 4 MiB, so a write that goes out in several parts must also deliver its
    // short tail.
    auto bytes = Pattern((std::size_t{4} << 20) + 3);
    EXPECT_TRUE(named.WriteAll(a, bytes).Ok());
    EXPECT_TRUE(named.Sync(a).Ok());
    EXPECT_TRUE(named.Close(a).Ok());
    EXPECT_TRUE(named.Close(b).Ok());
    EXPECT_EQ(Read(fs::path(first).filename().string()), bytes);
    // Nothing was written through the second handle; data showing up here would mean that the
    // handles were mixed up.
    EXPECT_TRUE(fs::is_empty(second));
}

// A nameless temporary file leaves nothing behind unless it is given a name; then it holds
// everything written to it.
TEST_F(FilesTest, NamelessTemporaryFilesAppearOnlyWhenNamed) {
    std::string path;
    vcl::FileHandle handle = vcl::kNoFile;
    ASSERT_TRUE(files.CreateTempFile(folder_.string(), ".x.", path, handle).Ok());
    EXPECT_TRUE(path.empty()) << "this file system has nameless files";
    EXPECT_TRUE(Names().empty());
    // The empty part in the middle must be passed over, neither ending the write early nor
    // counting as an error.
    const std::vector<std::byte> parts[] = {Pattern(5), {}, Pattern(70000)};
    const std::span<const std::byte> buffers[] = {parts[0], parts[1], parts[2]};
    ASSERT_TRUE(files.WriteAll(handle, buffers).Ok());
    ASSERT_TRUE(files.NameTempFile(handle, folder_.string(), ".x.", path).Ok());
    files.Close(handle);
    // The name is given while the handle is still open; after closing, a nameless file could no
    // longer be reached.
    EXPECT_EQ(Names(), std::vector<std::string>{fs::path(path).filename().string()});
    auto expected = Pattern(5);
    expected.insert(expected.end(), parts[2].begin(), parts[2].end());
    EXPECT_EQ(Read(fs::path(path).filename().string()), expected);

    ASSERT_TRUE(files.CreateTempFile(folder_.string(), ".y.", path, handle).Ok());
    files.Close(handle);
    // The one remaining name is the file named above. The second temporary file was never named
    // and vanished with its handle.
    EXPECT_EQ(Names().size(), 1u) << "closed without a name, it is gone";
}

TEST_F(FilesTest, TemporaryFilesHonourTheUmaskLikeAnyNewFile) {
    for (const bool nameless : {true, false}) {
        vcl::PosixFileServices system({.NamelessTempFiles = nameless});
        // The umask belongs to the whole process, so it is put back right after the call and
        // before an assertion can leave the test.
        mode_t previous = ::umask(022);
        std::string path;
        vcl::FileHandle handle = vcl::kNoFile;
        vcl::FileStatus status = system.CreateTempFile(folder_.string(), "m", path, handle);
        ::umask(previous);
        ASSERT_TRUE(status.Ok());
        struct stat info {};
        ASSERT_EQ(::fstat(handle, &info), 0);
        // 0666 without the bits of 022 is 0644. A file made the way mkstemp does it would have
        // 0600 and fail here.
        EXPECT_EQ(info.st_mode & 0777, 0644u) << nameless;
        system.Close(handle);
    }
}

TEST_F(FilesTest, MatchOwnerAndModeGivesTheNewFileThePermissionsOfTheOldOne) {
    // Under this mask a new file could not get 0664 at creation, so the mode has to be set
    // explicitly on the open file.
    mode_t previous = ::umask(022);
    std::string notKept;
    // The owner can write in all five modes, so Write can open alt.dat again in the next round.
    for (mode_t mode : {0600u, 0640u, 0664u, 0644u, 0755u}) {
        SCOPED_TRACE(mode);
        Write("alt.dat", Pattern(3));
        ASSERT_EQ(::chmod(Path("alt.dat").c_str(), mode), 0);
        std::string path;
        vcl::FileHandle handle = vcl::kNoFile;
        ASSERT_TRUE(files.CreateTempFile(folder_.string(), "m", path, handle).Ok());
        vcl::FileStatus status = files.MatchOwnerAndMode(handle, Path("alt.dat"), notKept);
        EXPECT_TRUE(status.Ok()) << status.Message;
        struct stat info {};
        ASSERT_EQ(::fstat(handle, &info), 0);
        // The mask 07777 also covers the set-user-ID, set-group-ID and sticky bits, which must not
        // appear on the new file.
        EXPECT_EQ(info.st_mode & 07777, mode);
        EXPECT_EQ(notKept, "");
        files.Close(handle);
    }
    ::umask(previous);
}

TEST_F(FilesTest, MatchOwnerAndModeFailsWhenTheOldFileIsGone) {
    std::string notKept;
    std::string path;
    vcl::FileHandle handle = vcl::kNoFile;
    ASSERT_TRUE(files.CreateTempFile(folder_.string(), "m", path, handle).Ok());
    vcl::FileStatus missing = files.MatchOwnerAndMode(handle, Path("fehlt.dat"), notKept);
    files.Close(handle);
    EXPECT_EQ(missing.Errno, ENOENT);
    EXPECT_EQ(missing.Message, "Übernehmen der Zugriffsrechte von " + Path("fehlt.dat") +
                                   ": Datei oder Ordner nicht gefunden");
    // Here the path exists and the handle is invalid, so the error is about the handle.
    EXPECT_EQ(files.MatchOwnerAndMode(-1, folder_.string(), notKept).Errno, EBADF);
}

// Calls that a signal interrupts every time.
int interruptedCalls = 0;
// Has the signature of preadv and fails without reading anything. The counter tells how often the
// services tried.
ssize_t InterruptedRead(int, const iovec*, int, off_t) {
    ++interruptedCalls;
    errno = EINTR;
    return -1;
}
// Has the signature of writev; no byte is written, so a retry must offer the same data again.
ssize_t InterruptedWrite(int, const iovec*, int) {
    ++interruptedCalls;
    errno = EINTR;
    return -1;
}
int InterruptedSync(int) {
    ++interruptedCalls;
    errno = EINTR;
    return -1;
}
// Interrupted twice, then works.
ssize_t SometimesInterruptedWrite(int fd, const iovec* vector, int count) {
    // Counting from 0, calls 1 and 2 fail and call 3 works, then the cycle repeats. A caller that
    // retries until success uses up three calls and leaves the counter ready for the next
    // operation.
    if (++interruptedCalls % 3 != 0) {
        errno = EINTR;
        return -1;
    }
    return ::writev(fd, vector, count);
}

int InterruptedLinkAt(int, const char*, int, const char*, int) {
    ++interruptedCalls;
    errno = EINTR;
    return -1;
}
// Has the signature of renameat2, flags included, so it takes the place of both the replacing and
// the non-replacing rename.
int InterruptedRenameAt(int, const char*, int, const char*, unsigned) {
    ++interruptedCalls;
    errno = EINTR;
    return -1;
}
int InterruptedUnlinkAt(int, const char*, int) {
    ++interruptedCalls;
    errno = EINTR;
    return -1;
}
// Interrupted twice, then work.
int SometimesInterruptedLinkAt(int from, const char* a, int to, const char* b, int flags) {
    if (++interruptedCalls % 3 != 0) {
        errno = EINTR;
        return -1;
    }
    return ::linkat(from, a, to, b, flags);
}
// Shares the counter with the other functions here, so the cycle of two failures and one success
// runs on across different kinds of calls.
int SometimesInterruptedRenameAt(int from, const char* a, int to, const char* b, unsigned flags) {
    if (++interruptedCalls % 3 != 0) {
        errno = EINTR;
        return -1;
    }
    return ::renameat2(from, a, to, b, flags);
}
int SometimesInterruptedUnlinkAt(int folder, const char* name, int flags) {
    if (++interruptedCalls % 3 != 0) {
        errno = EINTR;
        return -1;
    }
    return ::unlinkat(folder, name, flags);
}

TEST_F(FilesTest, InterruptedNameChangesAreRetriedWithTheSameBound) {
    vcl::PosixFileServices interrupted({.LinkAt = InterruptedLinkAt,
                                        .RenameAt = InterruptedRenameAt,
                                        .UnlinkAt = InterruptedUnlinkAt});
    Write("a.dat", Pattern(10));
    // Stored as functions, so that the counter can be reset before each operation and the same
    // check applied to all four.
    const std::function<vcl::FileStatus()> calls[] = {
        [&] { return interrupted.Link(Path("a.dat"), Path("b.dat")); },
        [&] { return interrupted.RenameNoReplace(Path("a.dat"), Path("b.dat")); },
        [&] { return interrupted.RenameReplace(Path("a.dat"), Path("b.dat")); },
        [&] { return interrupted.Remove(Path("a.dat")); },
    };
    for (const auto& call : calls) {
        interruptedCalls = 0;
        EXPECT_EQ(call().Errno, EINTR);
        // The first attempt plus the permitted retries. The exact count also shows that
        // RenameNoReplace gives up after an interruption instead of going on to another method,
        // which would add further calls.
        EXPECT_EQ(interruptedCalls, vcl::kInterruptedRetries + 1);
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"a.dat"});

    vcl::PosixFileServices sometimes({.NamelessTempFiles = true,
                                      .LinkAt = SometimesInterruptedLinkAt,
                                      .RenameAt = SometimesInterruptedRenameAt,
                                      .UnlinkAt = SometimesInterruptedUnlinkAt});
    // Reset so that the first operation meets two interruptions and then succeeds.
    interruptedCalls = 0;
    ASSERT_TRUE(sometimes.Link(Path("a.dat"), Path("b.dat")).Ok());
    ASSERT_TRUE(sometimes.Remove(Path("a.dat")).Ok());
    ASSERT_TRUE(sometimes.RenameNoReplace(Path("b.dat"), Path("c.dat")).Ok());
    ASSERT_TRUE(sometimes.RenameReplace(Path("c.dat"), Path("a.dat")).Ok());
    std::string temp;
    vcl::FileHandle handle = vcl::kNoFile;
    ASSERT_TRUE(sometimes.CreateTempFile(folder_.string(), "t", temp, handle).Ok());
    // Gives the nameless file a name in the folder and returns it in temp, which Remove then
    // needs.
    ASSERT_TRUE(sometimes.NameTempFile(handle, folder_.string(), "t", temp).Ok());
    sometimes.Close(handle);
    ASSERT_TRUE(sometimes.Remove(temp).Ok());
    // The file went from a.dat to b.dat by link and removal, then to c.dat and back to a.dat by
    // two renames, so one name with the original ten bytes is left.
    EXPECT_EQ(Names(), std::vector<std::string>{"a.dat"});
    EXPECT_EQ(Read("a.dat"), Pattern(10));
}

TEST_F(FilesTest, CallsInterruptedAgainAndAgainFailAfterBoundedRetries) {
    vcl::PosixFileServices interrupted({.ReadVector = InterruptedRead,
                                        .WriteVector = InterruptedWrite,
                                        .SyncFile = InterruptedSync});
    Write("a.dat", Pattern(10));
    vcl::FileHandle handle = vcl::kNoFile;
    vcl::FileInfo info;
    ASSERT_TRUE(interrupted.OpenForReading(Path("a.dat"), handle, info).Ok());
    std::vector<std::byte> into(10);
    const std::span<std::byte> buffer(into);
    std::uint64_t got = 0;
    // Reset after opening, so that just the calls made by ReadAt are counted.
    interruptedCalls = 0;
    EXPECT_EQ(interrupted.ReadAt(handle, 0, std::span(&buffer, 1), got).Errno, EINTR);
    EXPECT_EQ(interruptedCalls, vcl::kInterruptedRetries + 1);
    interrupted.Close(handle);

    std::string path;
    ASSERT_TRUE(interrupted.CreateTempFile(folder_.string(), "i", path, handle).Ok());
    interruptedCalls = 0;
    vcl::FileStatus write = interrupted.WriteAll(handle, Pattern(10));
    EXPECT_EQ(write.Errno, EINTR);
    EXPECT_EQ(write.Message, "Schreiben: Vorgang wurde immer wieder unterbrochen");
    EXPECT_EQ(interruptedCalls, vcl::kInterruptedRetries + 1);
    // Sync and SyncFolder both go through the replaced SyncFile function, so the interruption
    // reaches the caller from either.
    EXPECT_EQ(interrupted.Sync(handle).Errno, EINTR);
    EXPECT_EQ(interrupted.SyncFolder(folder_.string()).Errno, EINTR);
    interrupted.Close(handle);

    // Uses named temporary files, so path is known and the content can be read back after closing.
    vcl::PosixFileServices sometimes(
        {.NamelessTempFiles = false, .WriteVector = SometimesInterruptedWrite});
    ASSERT_TRUE(sometimes.CreateTempFile(folder_.string(), "s", path, handle).Ok());
    interruptedCalls = 0;
    EXPECT_TRUE(sometimes.WriteAll(handle, Pattern(1000)).Ok());
    sometimes.Close(handle);
    // Repeating an interrupted write must neither lose nor double bytes; the pattern would show
    // both.
    EXPECT_EQ(Read(fs::path(path).filename().string()), Pattern(1000));
}

TEST_F(FilesTest, FailuresReportTheirErrno) {
    std::string path;
    vcl::FileHandle handle = vcl::kNoFile;
    EXPECT_EQ(files.CreateTempFile(Path("fehlt"), "t", path, handle).Errno, ENOENT);
    // A failed creation leaves the handle at kNoFile, so callers can tell that there is nothing to
    // close.
    EXPECT_EQ(handle, vcl::kNoFile);
    // -1 is never a valid descriptor, so the system itself answers EBADF and no real file is
    // touched.
    EXPECT_EQ(files.WriteAll(-1, Pattern(4)).Errno, EBADF);
    EXPECT_EQ(files.Sync(-1).Errno, EBADF);
    EXPECT_EQ(files.Close(-1).Errno, EBADF);
    EXPECT_EQ(files.SyncFolder(Path("fehlt")).Errno, ENOENT);
    EXPECT_TRUE(files.SyncFolder(folder_.string()).Ok());
    EXPECT_EQ(files.Remove(Path("fehlt")).Errno, ENOENT);
    EXPECT_EQ(files.CheckFolderWritable(Path("fehlt")).Errno, ENOENT);
    EXPECT_TRUE(files.CheckFolderWritable(folder_.string()).Ok());
    EXPECT_FALSE(files.Exists(Path("fehlt")));
    // Exists is also true for a folder, not just for a regular file.
    EXPECT_TRUE(files.Exists(folder_.string()));
}

TEST(ErrnoText, GermanTextsForTheCommonFailures) {
    const std::pair<int, const char*> cases[] = {
        {ENOSPC, "Kein Speicherplatz mehr auf dem Datenträger"},
        {EACCES, "Zugriff verweigert"},
        {EEXIST, "Datei existiert bereits"},
        {EROFS, "Dateisystem ist schreibgeschützt"},
        {EIO, "Ein-/Ausgabefehler"},
    };
    for (const auto& [error, text] : cases) {
        EXPECT_EQ(vcl::ErrnoText(error), text);
    }
    // An errno without a text of its own falls back to a general one with the number. Just the
    // beginning is compared, as the rest is not fixed here.
    EXPECT_TRUE(vcl::ErrnoText(EDOM).starts_with("Systemfehler " + std::to_string(EDOM)));
}

TEST(PathParts, FolderAndNameSplitAtTheLastSeparator) {
    // A file directly under the root keeps "/" as its folder instead of an empty string, a bare
    // name belongs to ".", and a dot inside a folder name plays no part in the split.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/a/b/c.dat", "/a/b", "c.dat"},
        {"/c.dat", "/", "c.dat"},
        {"c.dat", ".", "c.dat"},
        {"a.b/c", "a.b", "c"},
    };
    for (const auto& [path, folder, name] : cases) {
        EXPECT_EQ(vcl::FolderOf(path), folder) << path;
        EXPECT_EQ(vcl::NameOf(path), name) << path;
    }
}

} // namespace
