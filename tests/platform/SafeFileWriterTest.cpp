#include "platform/SafeFileWriter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::span<const std::byte> Bytes(const std::string& text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

class SafeFileWriterTest : public ::testing::Test {
protected:
    SafeFileWriterTest() {
        static std::atomic<int> counter{0};
        folder_ = fs::temp_directory_path() /
                  ("zolt-safe-writer-test-" + std::to_string(counter++) + "-" +
                   std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ~SafeFileWriterTest() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    void Put(const std::string& name, const std::string& text) const {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    vcl::FileStatus WriteFile(const std::string& name, const std::string& text,
                              vcl::SafeFileWriter::Existing existing, bool& named) {
        return vcl::WriteWholeFile(files_, Path(name), Bytes(text), existing, named);
    }

    vcl::FileServices& files_ = vcl::SystemFiles();
    fs::path folder_;
};

TEST_F(SafeFileWriterTest, CommitGivesTheNameOnlyToTheCompleteFileAndKeepsOrReplaces) {
    bool named = false;
    ASSERT_TRUE(WriteFile("a.png", "neu", vcl::SafeFileWriter::Existing::Keep, named).Ok());
    EXPECT_TRUE(named);
    EXPECT_EQ(Read("a.png"), "neu");

    const vcl::FileStatus kept =
        WriteFile("a.png", "zweiter", vcl::SafeFileWriter::Existing::Keep, named);
    EXPECT_EQ(kept.Errno, EEXIST) << kept.Message;
    EXPECT_FALSE(named);
    EXPECT_EQ(Read("a.png"), "neu");

    ASSERT_TRUE(WriteFile("a.png", "dritter", vcl::SafeFileWriter::Existing::Replace, named).Ok());
    EXPECT_EQ(Read("a.png"), "dritter");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.png"}) << "no temporary file stays";
}

TEST_F(SafeFileWriterTest, AWriterThatDoesNotCommitLeavesNothing) {
    Put("a.png", "alt");
    {
        vcl::SafeFileWriter writer(files_, Path("a.png"));
        ASSERT_TRUE(writer.Create().Ok());
        ASSERT_TRUE(writer.Write(Bytes("halb")).Ok());
        ASSERT_TRUE(writer.Flush().Ok());
        ASSERT_TRUE(writer.Close().Ok());
        EXPECT_FALSE(writer.TempPath().empty());
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"a.png"});
    EXPECT_EQ(Read("a.png"), "alt");
}

TEST_F(SafeFileWriterTest, ATemporaryFileIsHeldWhileItsWriterLivesAndFreeOnceItIsLeftBehind) {
    vcl::SafeFileWriter writer(files_, Path("a.dat"));
    ASSERT_TRUE(writer.Create().Ok());
    ASSERT_TRUE(writer.Close().Ok());
    // Closed, it is a file like a leftover: nobody holds it.
    EXPECT_EQ(vcl::ProbeLock(files_, writer.TempPath()), vcl::LockState::Free);

    vcl::SafeFileWriter live(files_, Path("b.dat"));
    ASSERT_TRUE(live.Create().Ok());
    std::vector<std::string> names;
    ASSERT_TRUE(files_.ListFolder(folder_.string(), names).Ok());
    bool found = false;
    for (const std::string& name : names) {
        if (vcl::IsTempFileOf(Path("b.dat"), name)) {
            found = true;
            EXPECT_NE(vcl::ProbeLock(files_, Path(name)), vcl::LockState::Free) << name;
        }
    }
    // A nameless file is invisible, which protects it as well.
    if (!found) {
        EXPECT_TRUE(live.TempPath().empty());
    }
}

TEST_F(SafeFileWriterTest, AFolderThatDoesNotExistFailsWithItsReason) {
    vcl::SafeFileWriter writer(files_, Path("fehlt/a.png"));
    const vcl::FileStatus status = writer.Create();
    EXPECT_EQ(status.Errno, ENOENT) << status.Message;
    EXPECT_FALSE(writer.Created());
}

TEST(TempPrefix, KeepsTheStartOfLongNamesWithoutSplittingACharacterAndAddsAHash) {
    const std::string ue = "\xC3\xBC";       // ü, two bytes
    const std::string euro = "\xE2\x82\xAC"; // €, three bytes
    auto times = [](const std::string& s, std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) {
            out += s;
        }
        return out;
    };
    // The start of the prefix of a long name, up to the hash.
    const std::pair<std::string, std::string> cases[] = {
        {"/a/" + std::string(240, 'x'), "." + std::string(32, 'x') + "~"},
        {"/a/" + times(ue, 20), "." + times(ue, 16) + "~"},
        {"/a/x" + times(ue, 20), ".x" + times(ue, 15) + "~"},
        {"/a/" + times(euro, 20), "." + times(euro, 10) + "~"},
        {"/a/xx" + times(euro, 20), ".xx" + times(euro, 10) + "~"},
    };
    for (const auto& [path, start] : cases) {
        const std::string prefix = vcl::TempPrefix(path);
        EXPECT_EQ(prefix.substr(0, start.size()), start) << path;
        EXPECT_EQ(prefix.size(), start.size() + 9) << "8 hex digits and a dot: " << prefix;
    }
    EXPECT_EQ(vcl::TempPrefix("/anlage/Bahnhof.dat"), ".Bahnhof.dat.");
    EXPECT_EQ(vcl::TempPrefix("Bahnhof.dat"), ".Bahnhof.dat.");
    EXPECT_EQ(vcl::TempPrefix("/a/" + std::string(32, 'x')), "." + std::string(32, 'x') + ".");
    // Two long names with the same start get prefixes of their own.
    EXPECT_NE(vcl::TempPrefix("/a/" + std::string(40, 'x') + "1.dat"),
              vcl::TempPrefix("/a/" + std::string(40, 'x') + "2.dat"));
}

TEST(TempPrefix, RecognisesOnlyTheTemporaryFilesOfTheSameFile) {
    const std::string path = "/anlage/Bahnhof.dat";
    EXPECT_TRUE(vcl::IsTempFileOf(path, ".Bahnhof.dat.4711-0-123456.tmp"));
    EXPECT_FALSE(vcl::IsTempFileOf(path, ".Bahnhof.dat.4711-0-123456.tmp.bak"));
    EXPECT_FALSE(vcl::IsTempFileOf(path, ".Bahnhof.dat.meine.tmp"));
    EXPECT_FALSE(vcl::IsTempFileOf(path, ".Bahnhof.dat..tmp"));
    EXPECT_FALSE(vcl::IsTempFileOf(path, ".Bahnhof2.dat.4711-0-1.tmp"));
    EXPECT_FALSE(vcl::IsTempFileOf(path, "Bahnhof.dat"));
    const std::string longName = std::string(40, 'L') + ".dat";
    EXPECT_TRUE(vcl::IsTempFileOf("/a/" + longName, vcl::TempPrefix(longName) + "1-2-3.tmp"));
    EXPECT_FALSE(
        vcl::IsTempFileOf("/a/" + longName, vcl::TempPrefix(longName + "x") + "1-2-3.tmp"));
}

} // namespace
