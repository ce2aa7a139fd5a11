/*
 * Checks that zolt::LoadLayout turns a layout file on disk into tables, whether the file has the
 * old version or the new one, and throws a LayoutError for content it refuses. Tables that load
 * are written out again with WriteLayout1009, so whole files are compared and not single fields.
 * The expected bytes come from the conversion in memory, and the expected words of a refusal are
 * either spelled out or taken from CheckConversion.
 */
#include "TestSupport.h"

#include <zolt/app/ConversionRun.h>
#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/LoadLayout.h>
#include <zolt/layout/Sample.h>
#include <zolt/layout/zoltAllg.h>

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using apptest::ConvertInMemory;
using apptest::TempFolder;
using apptest::WriteBytes;

const zolt::ElementCounts kCounts{2, 1, 1, 2, 3, 1, 2};

class LoadLayoutTest : public ::testing::Test {
protected:
    std::string Put(const std::string& name, const std::vector<std::byte>& bytes) {
        std::string path = folder.File(name);
        WriteBytes(path, bytes);
        return path;
    }

    // googletest builds a new fixture object for each test, so no test sees files that another one
    // wrote.
    TempFolder folder;
};

// Of 07.08.11 the tables are those the conversion writes, and the folder holds what it held:
// the old file with its bytes, no backup, no new file.
TEST_F(LoadLayoutTest, ConvertsAnOldFileInMemoryAndLeavesItAsItWas) {
    const std::vector<std::byte> old = zolt::MakeRandomSample0707(7, kCounts);
    const std::string path = Put("Bahnhof.dat", old);
    // Taken after Put, so that the old file is part of the expected state and a backup or a new
    // file would show up as a difference.
    const auto before = folder.Contents();

    const std::unique_ptr<zolt::TzoltAllg> tables = zolt::LoadLayout(path);

    EXPECT_EQ(zolt::WriteLayout1009(*tables), ConvertInMemory(old));
    EXPECT_EQ(folder.Contents(), before);
}

TEST_F(LoadLayoutTest, ReadsANewFileAsItIs) {
    const std::vector<std::byte> neu = ConvertInMemory(zolt::MakeRandomSample0707(8, kCounts));
    const std::string path = Put("Bahnhof.dat", neu);

    EXPECT_EQ(zolt::WriteLayout1009(*zolt::LoadLayout(path)), neu);
}

struct RefusedCase {
    const char* Name;
    std::vector<std::byte> Bytes;
    std::string Reason;
};

// Takes its bytes by value, so the caller's sample stays whole for the next case. A size above the
// present length would append zero bytes instead of cutting.
std::vector<std::byte> Truncated(std::vector<std::byte> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

std::vector<std::byte> Bytes(std::string_view text) {
    const auto* begin = reinterpret_cast<const std::byte*>(text.data());
    return {begin, begin + text.size()};
}

// Each refusal with the reason check gives, and the file as it was.
TEST_F(LoadLayoutTest, RefusesWithTheReasonOfCheck) {
    const std::vector<std::byte> old = zolt::MakeSample0707(1, kCounts);
    std::vector<std::byte> negativeCount = old;
    const std::int32_t minusOne = -1;
    // The sum is 23 + 80400 + 4096 + 25088 + 1664 + 75200 = 186471, the offset the expected reason
    // names. The count is copied with memcpy because this odd offset is not aligned for a 32-bit
    // integer.
    std::memcpy(negativeCount.data() + 23 + 80400 + 4096 + 25088 + 1664 + 75200, &minusOne, 4);
    const RefusedCase cases[] = {
        {"cut.dat", Truncated(old, 500),
         "Die Datei ist unvollständig oder beschädigt: sie endet nach 500 Bytes mitten in der "
         "Tabelle HauptgleisTab, die bei Byte 23 beginnt und 80400 Bytes lang ist."},
        {"negative.dat", negativeCount,
         "Die Datei ist unvollständig oder beschädigt: bei Byte 186471 steht die negative Anzahl "
         "-1 für die Einträge der Tabelle Tab06."},
        {"short.dat", Bytes("Ver. 1.2"),
         "Falsche Dateiversion\nSie ist mit 8 Bytes kürzer als die Kennung einer Anlagendatei."},
        {"other.dat", Bytes("\x16Ver. 1.1 vom 01.02.10 and more bytes"),
         "Falsche Dateiversion\nGelesen werden Anlagendateien der Versionen 07.08.11 und "
         "10.09.11; diese Datei beginnt mit keiner ihrer Kennungen."},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = Put(c.Name, c.Bytes);
        try {
            zolt::LoadLayout(path);
            // Without this a load that succeeds would pass unnoticed, since the reason is compared
            // only in the handler.
            ADD_FAILURE() << "loaded";
        } catch (const zolt::LayoutError& e) {
            EXPECT_EQ(e.what(), c.Reason);
        }
        EXPECT_EQ(apptest::ReadBytes(path), c.Bytes);
    }
}

// The same words as check, which a host may show beside zolt-layout's: the first line is the
// reason check gives after "umsetzbar: nein", the second its explanation, where check gives the
// same one.
TEST_F(LoadLayoutTest, SpeaksAsCheckDoes) {
    const std::vector<std::string> paths = {
        Put("cut.dat", Truncated(zolt::MakeSample0707(1, kCounts), 30000)),
        Put("short.dat", Bytes("zu kurz")), folder.File("missing.dat"),
        Put("other.dat", Bytes("\x16Ver. 1.1 vom 01.02.10 and more bytes"))};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const zolt::ConversionOutcome verdict =
            zolt::CheckConversion(path, vcl::SystemFiles()).Verdict;
        // Stays empty when nothing is thrown, and then differs from the text of a refusal.
        std::string message;
        try {
            zolt::LoadLayout(path);
        } catch (const zolt::LayoutError& e) {
            message = e.what();
        }
        const std::string firstLine = message.substr(0, message.find('\n'));
        EXPECT_EQ(firstLine, verdict.Message);
        // Here only the first lines agree: LoadLayout names both versions it reads, while the
        // conversion names the single one it converts.
        if (path != folder.File("other.dat")) {
            EXPECT_EQ(message, verdict.Detail.empty() ? verdict.Message
                                                      : verdict.Message + "\n" + verdict.Detail);
        }
    }
}

} // namespace
