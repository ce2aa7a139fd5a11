#include "platform/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::byte> Pattern(std::size_t size) {
    std::vector<std::byte> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::byte>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

class FilesTest : public ::testing::Test {
protected:
    FilesTest() {
        static std::atomic<int> counter{0};
        folder_ = fs::temp_directory_path() / ("zolt-files-test-" + std::to_string(::getpid()) +
                                               "-" + std::to_string(counter++));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ~FilesTest() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    void Write(const std::string& name, const std::vector<std::byte>& bytes) {
        std::ofstream out(Path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    std::vector<std::byte> Read(const std::string& name) {
        std::ifstream in(Path(name), std::ios::binary);
        std::vector<char> chars((std::istreambuf_iterator<char>(in)), {});
        std::vector<std::byte> bytes(chars.size());
        std::memcpy(bytes.data(), chars.data(), chars.size());
        return bytes;
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
    vcl::PosixFileServices files;
};

TEST_F(FilesTest, ReadsWholeFilesOfEverySizeAroundTheChunkSize) {
    const std::size_t chunk = std::size_t{4} << 20;
    for (std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{23}, chunk - 1, chunk, chunk + 1}) {
        auto bytes = Pattern(size);
        Write("f.dat", bytes);
        std::vector<std::byte> got{std::byte{1}, std::byte{2}};
        vcl::FileStatus status = files.ReadWholeFile(Path("f.dat"), got);
        ASSERT_TRUE(status.Ok()) << status.Message;
        EXPECT_EQ(got, bytes) << size;
    }
}

TEST_F(FilesTest, ReadingAMissingFileOrAFolderFailsDistinguishably) {
    std::vector<std::byte> got{std::byte{9}};
    vcl::FileStatus missing = files.ReadWholeFile(Path("fehlt.dat"), got);
    EXPECT_EQ(missing.Errno, ENOENT);
    EXPECT_EQ(missing.Message,
              "Lesen von " + Path("fehlt.dat") + ": Datei oder Ordner nicht gefunden");
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(files.ReadWholeFile(folder_.string(), got).Errno, EISDIR);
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
    EXPECT_EQ(files.RenameNoReplace(Path("a.dat"), Path("b.dat")).Errno, ENOENT);
}

TEST_F(FilesTest, RenameByLinkAlsoNeverReplacesAnExistingTarget) {
    Write("a.dat", Pattern(10));
    Write("a.old", Pattern(20));
    EXPECT_EQ(vcl::PosixFileServices::RenameByLink(Path("a.dat"), Path("a.old")).Errno, EEXIST);
    EXPECT_EQ(Read("a.dat"), Pattern(10));
    EXPECT_EQ(Read("a.old"), Pattern(20));

    ASSERT_TRUE(vcl::PosixFileServices::RenameByLink(Path("a.dat"), Path("b.dat")).Ok());
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.old", "b.dat"}));
    EXPECT_EQ(Read("b.dat"), Pattern(10));
}

TEST_F(FilesTest, RenameReplaceOverwritesTheTarget) {
    Write("a.dat", Pattern(10));
    Write("b.dat", Pattern(20));
    ASSERT_TRUE(files.RenameReplace(Path("a.dat"), Path("b.dat")).Ok());
    EXPECT_EQ(Names(), std::vector<std::string>{"b.dat"});
    EXPECT_EQ(Read("b.dat"), Pattern(10));
}

TEST_F(FilesTest, TemporaryFilesAreNewUniqueAndWrittenCompletely) {
    std::string first;
    std::string second;
    vcl::FileHandle a = vcl::kNoFile;
    vcl::FileHandle b = vcl::kNoFile;
    ASSERT_TRUE(files.CreateTempFile(folder_.string(), ".x.", first, a).Ok());
    ASSERT_TRUE(files.CreateTempFile(folder_.string(), ".x.", second, b).Ok());
    EXPECT_NE(first, second);
    EXPECT_EQ(fs::path(first).parent_path(), folder_);
    EXPECT_TRUE(fs::path(first).filename().string().starts_with(".x."));
    EXPECT_TRUE(first.ends_with(".tmp"));

    auto bytes = Pattern((std::size_t{4} << 20) + 3);
    EXPECT_TRUE(files.WriteAll(a, bytes).Ok());
    EXPECT_TRUE(files.Sync(a).Ok());
    EXPECT_TRUE(files.Close(a).Ok());
    EXPECT_TRUE(files.Close(b).Ok());
    EXPECT_EQ(Read(fs::path(first).filename().string()), bytes);
    EXPECT_TRUE(fs::is_empty(second));
}

TEST_F(FilesTest, TemporaryFilesHonourTheUmaskLikeAnyNewFile) {
    mode_t previous = ::umask(022);
    std::string path;
    vcl::FileHandle handle = vcl::kNoFile;
    vcl::FileStatus status = files.CreateTempFile(folder_.string(), "m", path, handle);
    ::umask(previous);
    ASSERT_TRUE(status.Ok());
    files.Close(handle);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(FilesTest, MatchModeGivesTheNewFileThePermissionsOfTheOldOne) {
    mode_t previous = ::umask(022);
    for (mode_t mode : {0600u, 0640u, 0664u, 0644u, 0755u}) {
        SCOPED_TRACE(mode);
        Write("alt.dat", Pattern(3));
        ASSERT_EQ(::chmod(Path("alt.dat").c_str(), mode), 0);
        std::string path;
        vcl::FileHandle handle = vcl::kNoFile;
        ASSERT_TRUE(files.CreateTempFile(folder_.string(), "m", path, handle).Ok());
        vcl::FileStatus status = files.MatchMode(handle, Path("alt.dat"));
        files.Close(handle);
        EXPECT_TRUE(status.Ok()) << status.Message;
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
        files.Remove(path);
    }
    ::umask(previous);
}

TEST_F(FilesTest, MatchModeFailsWhenTheOldFileIsGone) {
    std::string path;
    vcl::FileHandle handle = vcl::kNoFile;
    ASSERT_TRUE(files.CreateTempFile(folder_.string(), "m", path, handle).Ok());
    vcl::FileStatus missing = files.MatchMode(handle, Path("fehlt.dat"));
    files.Close(handle);
    EXPECT_EQ(missing.Errno, ENOENT);
    EXPECT_EQ(missing.Message, "Übernehmen der Zugriffsrechte von " + Path("fehlt.dat") +
                                   ": Datei oder Ordner nicht gefunden");
    EXPECT_EQ(files.MatchMode(-1, path).Errno, EBADF);
}

TEST_F(FilesTest, FailuresReportTheirErrno) {
    std::string path;
    vcl::FileHandle handle = vcl::kNoFile;
    EXPECT_EQ(files.CreateTempFile(Path("fehlt"), "t", path, handle).Errno, ENOENT);
    EXPECT_EQ(handle, vcl::kNoFile);
    EXPECT_EQ(files.WriteAll(-1, Pattern(4)).Errno, EBADF);
    EXPECT_EQ(files.Sync(-1).Errno, EBADF);
    EXPECT_EQ(files.Close(-1).Errno, EBADF);
    EXPECT_EQ(files.SyncFolder(Path("fehlt")).Errno, ENOENT);
    EXPECT_TRUE(files.SyncFolder(folder_.string()).Ok());
    EXPECT_EQ(files.Remove(Path("fehlt")).Errno, ENOENT);
    EXPECT_FALSE(files.Exists(Path("fehlt")));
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
    for (const auto& [error, text] : cases)
        EXPECT_EQ(vcl::ErrnoText(error), text);
    EXPECT_TRUE(vcl::ErrnoText(EDOM).starts_with("Systemfehler " + std::to_string(EDOM)));
}

TEST(PathParts, FolderAndNameSplitAtTheLastSeparator) {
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
