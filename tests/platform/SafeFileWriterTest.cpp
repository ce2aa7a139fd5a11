/*
 * Exercises the safe file writer on real files, in a folder of its own for each fixture test. A
 * writer is opened, filled and then committed; until the commit the final name keeps what it had,
 * and the commit's outcome says whether the swap was done or undone and with which errno. The
 * fixture helpers place files, read them back and list the folder, so a test sees both the
 * contents and any leftover temporary file. The tests on temporary names work on path strings
 * alone and create no files.
 */
#include <zolt/platform/SafeFileWriter.h>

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

// Returns a view, not a copy. A temporary string made from a literal lives until the end of the
// full expression, so the result can go straight into a call but must not be kept in a variable.
std::span<const std::byte> Bytes(const std::string& text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

class SafeFileWriterTest : public ::testing::Test {
protected:
    SafeFileWriterTest() {
        // The counter separates fixtures within one process but starts at 0 again in the next, so
        // the object's address is added to make a clash between processes unlikely. Leftovers
        // under the same name are removed before the folder is created.
        static std::atomic<int> counter{0};
        folder_ = fs::temp_directory_path() /
                  ("zolt-safe-writer-test-" + std::to_string(counter++) + "-" +
                   std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ~SafeFileWriterTest() override {
        std::error_code ignored;
        // The overload with an error code does not throw for file system errors; an exception
        // leaving a destructor would end the whole test run.
        fs::remove_all(folder_, ignored);
    }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    void Put(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when the helper returns.
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        // A file that cannot be opened reads as an empty string, so only Names() tells a missing
        // file from an empty one.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        // The directory iterator gives no particular order, and the tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    vcl::SwapOutcome WriteFile(const std::string& name, const std::string& text,
                               vcl::SafeFileWriter::Existing existing) {
        return vcl::WriteWholeFile(files_, Path(name), Bytes(text), existing);
    }

    vcl::FileServices& files_ = vcl::SystemFiles();
    fs::path folder_;
};

TEST_F(SafeFileWriterTest, CommitGivesTheNameOnlyToTheCompleteFileAndKeepsOrReplaces) {
    ASSERT_EQ(WriteFile("a.png", "neu", vcl::SafeFileWriter::Existing::Keep).Result,
              vcl::SwapResult::Done);
    EXPECT_EQ(Read("a.png"), "neu");

    const vcl::SwapOutcome kept =
        WriteFile("a.png", "zweiter", vcl::SafeFileWriter::Existing::Keep);
    EXPECT_EQ(kept.Result, vcl::SwapResult::Undone);
    // Keep succeeded above while the name was free; now that it is taken, the commit is refused
    // with EEXIST and the first contents stay.
    EXPECT_EQ(kept.Failure.Errno, EEXIST) << kept.Failure.Message;
    EXPECT_EQ(Read("a.png"), "neu");

    ASSERT_EQ(WriteFile("a.png", "dritter", vcl::SafeFileWriter::Existing::Replace).Result,
              vcl::SwapResult::Done);
    EXPECT_EQ(Read("a.png"), "dritter");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.png"}) << "no temporary file stays";
}

TEST_F(SafeFileWriterTest, TheBackupModeKeepsThePreviousFileUnderTheBackupName) {
    Put("a.dat", "alt");
    vcl::SafeFileWriter writer(files_, Path("a.dat"));
    ASSERT_TRUE(writer.Open(Path("a.dat")));
    writer.Write(Bytes("neu"));
    EXPECT_EQ(writer.Commit(vcl::SafeFileWriter::Existing::Backup, Path("a.old")).Result,
              vcl::SwapResult::Done);
    EXPECT_EQ(Read("a.dat"), "neu");
    EXPECT_EQ(Read("a.old"), "alt");
    EXPECT_EQ((Names()), (std::vector<std::string>{"a.dat", "a.old"}));

    // A backup name that is taken is never replaced.
    vcl::SafeFileWriter again(files_, Path("a.dat"));
    ASSERT_TRUE(again.Open());
    again.Write(Bytes("dritter"));
    const vcl::SwapOutcome taken =
        again.Commit(vcl::SafeFileWriter::Existing::Backup, Path("a.old"));
    EXPECT_EQ(taken.Result, vcl::SwapResult::Undone);
    EXPECT_EQ(taken.Failure.Errno, EEXIST);
    EXPECT_EQ(Read("a.dat"), "neu");
    EXPECT_EQ(Read("a.old"), "alt");
    // Both writers are still alive here, so a refused commit must itself leave no temporary name
    // behind instead of relying on the destructor.
    EXPECT_EQ((Names()), (std::vector<std::string>{"a.dat", "a.old"}));
}

TEST_F(SafeFileWriterTest, AWriterThatDoesNotCommitLeavesNothing) {
    Put("a.png", "alt");
    {
        // The inner scope ends the writer's life before the folder is checked, so its destructor
        // has to discard the half-written data.
        vcl::SafeFileWriter writer(files_, Path("a.png"));
        ASSERT_TRUE(writer.Open());
        ASSERT_TRUE(writer.Write(Bytes("halb")));
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"a.png"});
    EXPECT_EQ(Read("a.png"), "alt");
}

TEST_F(SafeFileWriterTest, ATemporaryFileIsHeldWhileItsWriterLives) {
    vcl::SafeFileWriter live(files_, Path("b.dat"));
    ASSERT_TRUE(live.Open());
    std::vector<std::string> names;
    ASSERT_TRUE(files_.ListFolder(folder_.string(), names).Ok());
    for (const std::string& name : names) {
        // The folder may hold no matching name, in which case the loop checks nothing.
        if (vcl::IsTempFileOf(Path("b.dat"), name)) {
            EXPECT_NE(vcl::ProbeLock(files_, Path(name)), vcl::LockState::Free) << name;
        }
    }
    // A nameless file is invisible, which protects it as well.
}

TEST_F(SafeFileWriterTest, AFolderThatDoesNotExistFailsWithItsReasonAtOpenAndAtCommit) {
    vcl::SafeFileWriter writer(files_, Path("fehlt/a.png"));
    EXPECT_FALSE(writer.Open());
    // The missing folder "fehlt" already shows at Open, which keeps the reason in Error(). The
    // one-call helper below has no writer to ask, so it hands the same errno out through Failure.
    EXPECT_EQ(writer.Error().Errno, ENOENT) << writer.Error().Message;
    EXPECT_FALSE(writer.Opened());
    const vcl::SwapOutcome outcome = vcl::WriteWholeFile(files_, Path("fehlt/a.png"), Bytes("x"),
                                                         vcl::SafeFileWriter::Existing::Replace);
    EXPECT_EQ(outcome.Result, vcl::SwapResult::Undone);
    EXPECT_EQ(outcome.Failure.Errno, ENOENT);
}

TEST(TempFileName, IsWhatIsTempFileOfRecognises) {
    const std::string path = "/a/Bahnhof.dat";
    // NameOf strips the folder, because IsTempFileOf takes a full path first but a bare file name
    // second.
    const std::string name = vcl::NameOf(vcl::TempFileName("/a", vcl::TempPrefix(path), 4711));
    EXPECT_TRUE(vcl::IsTempFileOf(path, name)) << name;
    EXPECT_FALSE(vcl::IsTempFileOf("/a/Andere.dat", name)) << name;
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
    // At most 32 bytes of the name are kept, cut back to a whole character. Sixteen ü fill them
    // exactly; after a leading x only fifteen fit, as 1 + 30 = 31 and one more would make 33. Ten
    // euro signs take 30 bytes, and with "xx" in front exactly 32.
    for (const auto& [path, start] : cases) {
        const std::string prefix = vcl::TempPrefix(path);
        EXPECT_EQ(prefix.substr(0, start.size()), start) << path;
        EXPECT_EQ(prefix.size(), start.size() + 9) << "8 hex digits and a dot: " << prefix;
    }
    // The folder plays no part, so a path and its bare name give the same prefix. A short name is
    // kept whole and ends in a dot, with no "~" and no hash.
    EXPECT_EQ(vcl::TempPrefix("/anlage/Bahnhof.dat"), ".Bahnhof.dat.");
    EXPECT_EQ(vcl::TempPrefix("Bahnhof.dat"), ".Bahnhof.dat.");
    // The boundary case: exactly 32 bytes still count as short.
    EXPECT_EQ(vcl::TempPrefix("/a/" + std::string(32, 'x')), "." + std::string(32, 'x') + ".");
    // Two long names with the same start get prefixes of their own.
    EXPECT_NE(vcl::TempPrefix("/a/" + std::string(40, 'x') + "1.dat"),
              vcl::TempPrefix("/a/" + std::string(40, 'x') + "2.dat"));
}

TEST(TempPrefix, RecognisesOnlyTheTemporaryFilesOfTheSameFile) {
    const std::string path = "/anlage/Bahnhof.dat";
    // Between the prefix and the final ".tmp" stand numbers joined by hyphens. The refused names
    // below each break one part of that: something after ".tmp", a word in place of the numbers,
    // nothing at all, or the prefix of another file.
    EXPECT_TRUE(vcl::IsTempFileOf(path, ".Bahnhof.dat.4711-0-123456.tmp"));
    EXPECT_FALSE(vcl::IsTempFileOf(path, ".Bahnhof.dat.4711-0-123456.tmp.bak"));
    EXPECT_FALSE(vcl::IsTempFileOf(path, ".Bahnhof.dat.meine.tmp"));
    EXPECT_FALSE(vcl::IsTempFileOf(path, ".Bahnhof.dat..tmp"));
    EXPECT_FALSE(vcl::IsTempFileOf(path, ".Bahnhof2.dat.4711-0-1.tmp"));
    EXPECT_FALSE(vcl::IsTempFileOf(path, "Bahnhof.dat"));
    const std::string longName = std::string(40, 'L') + ".dat";
    EXPECT_TRUE(vcl::IsTempFileOf("/a/" + longName, vcl::TempPrefix(longName) + "1-2-3.tmp"));
    // Both names share their first 32 bytes, so the hash alone tells these two files apart.
    EXPECT_FALSE(
        vcl::IsTempFileOf("/a/" + longName, vcl::TempPrefix(longName + "x") + "1-2-3.tmp"));
}

} // namespace
