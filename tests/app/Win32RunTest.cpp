// What zolt-layout convert does with the system's files on Windows: names with umlauts and
// spaces, and every refusal with its message, its exit status and the folder as it was.

#include "TestSupport.h"

#include <zolt/app/ConversionRun.h>
#include <zolt/app/DatUms.h>
#include <zolt/app/LayoutCli.h>
#include <zolt/layout/Sample.h>
#include <zolt/platform/CommandLine.h>

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <windows.h>

namespace {

namespace fs = std::filesystem;
using apptest::TempFolder;
using Contents = std::map<std::string, std::vector<std::byte>>;

// Shared by the samples of seed 41 and seed 42, so these differ in their random content and not in
// the requested counts.
const zolt::ElementCounts kCounts{2, 1, 3, 2, 4, 1, 2};

// Code stays -1 until Convert stores the result of the command. Text puts out before err, whatever
// order the two were written in.
struct CliRun {
    int Code = -1;
    std::string Text; // out and err together
};

// Runs the command inside this process with the given file services, so a test can pass the real
// system or a wrapper that fails on demand. The services are borrowed and must live until the call
// returns.
CliRun Convert(const std::string& path, vcl::FileServices& files) {
    std::ostringstream out;
    std::ostringstream err;
    zolt::CliEnvironment environment;
    environment.Files = &files;
    CliRun run;
    run.Code = zolt::RunLayoutCli({"convert", path}, out, err, environment);
    run.Text = out.str() + err.str();
    return run;
}

using apptest::PathOf;

// u8string yields UTF-8 whatever the active code page is, while string() would depend on that code
// page. The copy is needed because a std::u8string does not convert to a std::string.
std::string Utf8Of(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::wstring Wide(const std::string& utf8) {
    return vcl::WideFromUtf8(utf8).value();
}

// ASSERT_TRUE needs a function that returns void, and it leaves only this helper: the caller goes
// on after a failure. FILE_ATTRIBUTE_NORMAL also drops other attributes the file had.
void SetReadOnly(const std::string& path, bool readOnly) {
    ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(),
                                   readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL));
}

TEST(Win32Run, FileInAFolderWithUmlautsAndSpacesConvertsAsInMemory) {
    TempFolder base;
    const fs::path folder = base.Path() / PathOf("Gleispläne Süd");
    fs::create_directory(folder);
    const std::string path = Utf8Of(folder / PathOf("Bahnhof Großenhain.dat"));
    const auto original = zolt::MakeRandomSample0707(41, kCounts);
    apptest::WriteBytes(path, original);

    const CliRun run = Convert(path, vcl::SystemFiles());

    EXPECT_EQ(run.Code, vcl::ExitCode(vcl::ExitStatus::Ok)) << run.Text;
    // Exact equality over both streams, so an additional warning on err would fail the test too.
    EXPECT_EQ(run.Text, path + ": " + zolt::kSuccessText + "\n");
    EXPECT_EQ(apptest::ReadBytes(path), apptest::ConvertInMemory(original));
    EXPECT_EQ(apptest::ReadBytes(Utf8Of(folder / PathOf("Bahnhof Großenhain.old"))), original);
    // The two entries are the converted .dat and the .old backup with the original bytes.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2)
        << "no temporary file may remain";
}

// One file the run must refuse, and what it says.
struct RefusalCase {
    // Also becomes the suffix of the test name, so it must be unique and made of letters and
    // digits.
    const char* Name;
    // Prepares Bahnhof.dat (and what lies around it) in the folder.
    std::function<void(TempFolder&)> Setup;
    int Code;
    // Searched for as a part of the output, so the path and other text around it do not matter.
    std::string Says;
    // A failing file operation ("" for none) and its error.
    std::string Failing = {};
    // Used only when Failing names an operation.
    int Error = EIO;

    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.Name; }
};

// Has the signature of Setup, so cases that need nothing but a valid file use it directly.
void PutSample(TempFolder& folder) {
    apptest::WriteBytes(folder.File("Bahnhof.dat"), zolt::MakeRandomSample0707(42, kCounts));
}

// The first four cases meet a real obstacle in the folder, the last three get an injected error.
const RefusalCase kRefusals[] = {
    {"WrongVersion",
     [](TempFolder& f) {
         // The output of a conversion serves as input here: a file that is already converted is
         // refused for its version.
         apptest::WriteBytes(f.File("Bahnhof.dat"),
                             apptest::ConvertInMemory(zolt::MakeRandomSample0707(42, kCounts)));
     },
     vcl::ExitCode(vcl::ExitStatus::Refused), "Falsche Dateiversion"},
    {"Damaged",
     [](TempFolder& f) {
         auto bytes = zolt::MakeRandomSample0707(42, kCounts);
         bytes.resize(bytes.size() - 100);
         apptest::WriteBytes(f.File("Bahnhof.dat"), bytes);
     },
     vcl::ExitCode(vcl::ExitStatus::Refused), "Die Datei ist unvollständig oder beschädigt"},
    {"ExistingBackupIsNeverReplaced",
     [](TempFolder& f) {
         PutSample(f);
         // Two bytes that no conversion would write; the comparison of the folder shows that they
         // survive.
         apptest::WriteBytes(f.File("Bahnhof.old"), {std::byte{1}, std::byte{2}});
     },
     vcl::ExitCode(vcl::ExitStatus::Refused), "Kann Backup Datei nicht erzeugen."},
    {"ReadOnlyFile",
     [](TempFolder& f) {
         PutSample(f);
         // Must follow PutSample, because a read-only file could not be written.
         SetReadOnly(f.File("Bahnhof.dat"), true);
     },
     vcl::ExitCode(vcl::ExitStatus::Failure),
     ": die Datei ist schreibgeschützt. Die Datei wurde nicht verändert."},
    // A folder that may not be written to: the system refuses the new file in it.
    {"FolderWithoutWriteAccess", PutSample, vcl::ExitCode(vcl::ExitStatus::Failure),
     "kann keine Datei angelegt werden (Zugriff verweigert)", "CreateTempFile", EACCES},
    {"DiskFullWhileWriting", PutSample, vcl::ExitCode(vcl::ExitStatus::Failure),
     "Schreiben: Kein Speicherplatz mehr auf dem Datenträger. Die Datei wurde nicht verändert.",
     "WriteAll", ENOSPC},
    {"BackupRenameFails", PutSample, vcl::ExitCode(vcl::ExitStatus::Failure),
     "Zugriff verweigert. Die Datei wurde nicht verändert.", "RenameNoReplace", EACCES},
};

class Win32RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Win32RefusalTest, IsReportedAndLeavesTheFolderAsItWas) {
    const RefusalCase& c = GetParam();
    TempFolder folder;
    c.Setup(folder);
    // Taken after Setup, so the prepared files count as the state to be kept.
    const Contents before = folder.Contents();

    CliRun run;
    if (c.Failing.empty()) {
        run = Convert(folder.File("Bahnhof.dat"), vcl::SystemFiles());
    } else {
        apptest::FaultInjectingFiles files(vcl::SystemFiles(), c.Failing, c.Error);
        run = Convert(folder.File("Bahnhof.dat"), files);
        // Without this check a case could pass on a message that has another cause than the
        // injected error.
        EXPECT_TRUE(files.FailedAny(c.Failing));
    }

    EXPECT_EQ(run.Code, c.Code) << run.Text;
    EXPECT_NE(run.Text.find(c.Says), std::string::npos) << run.Text;
    EXPECT_EQ(folder.Contents(), before) << run.Text;
    // Windows does not delete a read-only file, so the attribute must go before the folder can be
    // removed. The checks above are EXPECTs and do not return early, so this line is reached after
    // a mismatch as well.
    SetReadOnly(folder.File("Bahnhof.dat"), false);
}

INSTANTIATE_TEST_SUITE_P(Table, Win32RefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Win32Run, DialogStartsInTheFolderOfTheProgram) {
    const std::string folder = zolt::OwnExecutableFolder();
    ASSERT_FALSE(folder.empty());
    // Callers append a file name directly, as the next check does, so the separator has to be
    // there.
    EXPECT_EQ(folder.back(), '\\');
    EXPECT_TRUE(fs::exists(PathOf(folder + "app_tests.exe"))) << folder;
}

} // namespace
