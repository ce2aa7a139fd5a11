/*
 * Drives the converter window against real files in a temporary folder: a test writes a layout,
 * scripts the open dialog's answer, clicks the button, then compares the message boxes, the cursor
 * changes and what the folder holds. The scripted user interface records what would be shown and
 * has to be installed before the form acts. Clicks run under the standard error handler, so an
 * escaping error becomes a recorded box. Expected new files come from the in-memory conversion,
 * expected backups from the bytes first written. The choice of the start folder is also tested
 * alone, without a window.
 */
#include "TestSupport.h"

#include <zolt/app/ConversionRun.h>
#include <zolt/app/DatUms.h>
#include <zolt/layout/Conversion.h>
#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/Sample.h>

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

using apptest::ReadBytes;
using apptest::ScriptedUserInterface;
using apptest::TempFolder;
using apptest::WriteBytes;
using Box = ScriptedUserInterface::Box;
using Contents = std::map<std::string, std::vector<std::byte>>;

// None of these counts is zero, so the tables of variable length hold records and a cut near the
// end of the file hits table data.
const zolt::ElementCounts kSmallCounts{2, 1, 1, 2, 3, 1, 2};
const zolt::ElementCounts kNoCounts{};
// Where the count of Tab06 lies in a file of 07.08.11: header and the five fixed tables.
constexpr std::size_t kTab06CountOffset = 23 + 80400 + 4096 + 25088 + 1664 + 75200;

std::vector<std::byte> Converted(const std::vector<std::byte>& file) {
    return apptest::ConvertInMemory(file);
}

// Gives the permission bits without the file type, so the result compares directly with a value
// such as 0640. A failing stat is reported and yields 0, because the structure starts zeroed; an
// ASSERT cannot be used in a function that returns a value.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

void PutInt32(std::vector<std::byte>& file, std::size_t offset, std::int32_t value) {
    // Copying bytes works at offsets that are not aligned for an integer, such as 186471. The four
    // bytes must lie within the file, as the vector does not grow here.
    std::memcpy(file.data() + offset, &value, sizeof value);
}

class DatUmsTest : public ::testing::Test {
protected:
    // The form's creation handler runs here, before the test body. A test that sets a folder
    // property the handler reads has to call DoCreate again.
    DatUmsTest() : installed_(ui) { form.DoCreate(); }

    // A user's click on the button, with the window's standard error handler around it.
    void ClickWith(std::optional<std::string> answer) {
        // Queues one answer per click: a path is the file picked, an empty optional is a cancelled
        // dialog.
        ui.OpenDialogAnswers.push_back(std::move(answer));
        vcl::Application.Guard([this] { form.BitBtn1->Click(); });
    }

    // Writes the file and returns its full path, so that the call can stand as the argument of
    // ClickWith: the file then exists before the click.
    std::string Put(const std::string& name, const std::vector<std::byte>& bytes) {
        std::string path = folder.File(name);
        WriteBytes(path, bytes);
        return path;
    }

    void ExpectCursorRestored() {
        // Stops this helper before front and back are read from an empty list. Only the first and
        // last change are compared, so further changes between them are allowed; a test that
        // allows none compares the whole list itself.
        ASSERT_FALSE(ui.Cursors.empty());
        EXPECT_EQ(ui.Cursors.front(), vcl::TCursor::crHourGlass);
        EXPECT_EQ(ui.Cursors.back(), vcl::TCursor::crDefault);
        EXPECT_EQ(vcl::Screen.Cursor(), vcl::TCursor::crDefault);
    }

    // The order of these members matters. The user interface is built before it is installed and
    // the form comes last; destruction runs in reverse, so the form goes first and the interface
    // is uninstalled while it still exists.
    TempFolder folder;
    ScriptedUserInterface ui;
    vcl::ScopedUserInterface installed_;
    zolt::TForm1 form{nullptr};
};

TEST_F(DatUmsTest, WindowIsBuiltAsDesigned) {
    EXPECT_EQ(form.Caption, "Zolt-Umsetzer");
    // Tying the members compares position and size in one check, and a failure prints all the
    // values together.
    EXPECT_EQ(std::tie(form.Left, form.Top, form.ClientWidth, form.ClientHeight),
              std::make_tuple(379, 601, 268, 97));
    EXPECT_EQ(form.Font.Name, "MS Sans Serif");
    // A negative height measures the characters themselves, without the leading that a positive
    // cell height includes.
    EXPECT_EQ(form.Font.Height, -11);
    EXPECT_EQ(form.Font.Color, vcl::clWindowText);
    EXPECT_EQ(form.Color, vcl::clBtnFace);
    EXPECT_EQ(form.Label1->Caption, "Von Version 1.2 vom 07.08.2011");
    EXPECT_EQ(
        std::tie(form.Label1->Left, form.Label1->Top, form.Label1->Width, form.Label1->Height),
        std::make_tuple(61, 54, 155, 13));
    EXPECT_EQ(form.Label2->Caption, "Auf Version 1.2 vom 10.09.2011 und später");
    EXPECT_EQ(
        std::tie(form.Label2->Left, form.Label2->Top, form.Label2->Width, form.Label2->Height),
        std::make_tuple(36, 72, 205, 13));
    EXPECT_EQ(form.BitBtn1->Caption, "Daten umsetzen");
    EXPECT_EQ(std::tie(form.BitBtn1->Left, form.BitBtn1->Top, form.BitBtn1->Width,
                       form.BitBtn1->Height, form.BitBtn1->TabOrder),
              std::make_tuple(48, 16, 185, 25, 0));
    EXPECT_EQ(form.dlgOpen->Filter, "*.dat|*.dat");
    EXPECT_EQ(form.dlgOpen->DefaultExt, "dat");
    EXPECT_EQ(form.dlgOpen->Title, "");
}

// A program copied beside its layouts starts its dialog there.
TEST_F(DatUmsTest, DialogStartsInTheProgramsFolderWhenItHoldsLayouts) {
    Put("Bahnhof.dat", zolt::MakeSample0707(1, kSmallCounts));
    form.ExecutableFolder = folder.Path().string() + "/";
    // The fixture already ran this once with no program folder set; the second run picks up the
    // folder and the layout now in it.
    form.DoCreate();
    EXPECT_EQ(form.dlgOpen->InitialDir, form.ExecutableFolder);
    ClickWith(std::nullopt);
    ASSERT_EQ(ui.OpenDialogs.size(), 1u);
    // The form's property was checked above; this checks that the value also reaches the dialog
    // request when the button is clicked.
    EXPECT_EQ(ui.OpenDialogs[0].InitialDir, form.ExecutableFolder);
    EXPECT_EQ(ui.OpenDialogs[0].Filter, "*.dat|*.dat");
    EXPECT_EQ(ui.OpenDialogs[0].DefaultExt, "dat");
}

// The folder used last, first; then the program's folder and the working folder where they
// hold layouts (an installed program's folder holds none); then the home folder.
TEST(DialogStartFolder, IsTheLastFolderElseAFolderWithLayoutsElseHome) {
    TempFolder withLayouts;
    // An empty file with an upper-case extension is enough to make a folder count as one with
    // layouts: neither the contents nor the letter case matter.
    apptest::WriteBytes(withLayouts.File("Anlage.DAT"), {});
    TempFolder without;
    apptest::WriteBytes(without.File("liesmich.txt"), {});
    // A hidden file does not count as a layout, even with the right extension. Without this one,
    // the folder would only prove that other extensions are ignored.
    apptest::WriteBytes(without.File(".versteckt.dat"), {});
    TempFolder last;
    const std::string layouts = withLayouts.Path().string();
    const std::string empty = without.Path().string();
    // The folders of each case are the remembered one, the program's, the working folder and home,
    // in that order. Results end in exactly one separator whether or not the input had one:
    // "/home/ux" and "/home/ux/" both give "/home/ux/". With no home folder the program's folder
    // is used although it holds no layouts.
    const struct {
        const char* Name;
        zolt::StartFolders Folders;
        std::string Expected;
    } cases[] = {
        {"Remembered",
         {last.Path().string(), layouts, layouts, "/home/ux"},
         last.Path().string() + "/"},
        {"RememberedGone",
         {last.Path().string() + "/weg", layouts, empty, "/home/ux"},
         layouts + "/"},
        {"ProgramFolderWithLayouts", {"", layouts + "/", layouts, "/home/ux"}, layouts + "/"},
        {"WorkingFolderWithLayouts", {"", empty + "/", layouts, "/home/ux"}, layouts + "/"},
        {"NoLayoutsAnywhere", {"", empty + "/", empty, "/home/ux"}, "/home/ux/"},
        {"HomeWithSeparator", {"", empty + "/", "", "/home/ux/"}, "/home/ux/"},
        {"NoHome", {"", empty + "/", "", ""}, empty + "/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zolt::DialogStartFolder(vcl::SystemFiles(), c.Folders), c.Expected) << c.Name;
    }
}

// The folder of the last pick outlives the window: the next start begins there.
TEST_F(DatUmsTest, TheFolderOfTheLastPickIsRememberedAcrossStarts) {
    // The settings lie in a folder of their own, apart from the layouts, so the expected start
    // folder cannot be confused with the place of the settings file.
    TempFolder settings;
    form.RememberedFolderFile = settings.File("zolt-umsetzer.ordner");
    form.DoCreate();
    Put("Bahnhof.dat", zolt::MakeRandomSample0707(3, kSmallCounts));
    ClickWith(folder.File("Bahnhof.dat"));

    // A second form shares nothing with the first but the path of the settings file, so the folder
    // it starts in must have been read from there.
    zolt::TForm1 next(nullptr);
    next.RememberedFolderFile = form.RememberedFolderFile;
    next.DoCreate();
    EXPECT_EQ(next.dlgOpen->InitialDir, folder.Path().string() + "/");
}

// Given a file at the start ("Öffnen mit"), the window converts it as a click does, with the
// same messages and no dialog.
TEST_F(DatUmsTest, AFileGivenAtTheStartIsConvertedWithoutTheDialog) {
    const auto original = zolt::MakeRandomSample0707(3, kSmallCounts);
    Put("Bahnhof.dat", original);
    // Calls the conversion directly under the same error handler that ClickWith uses; no dialog
    // answer is queued, as none may be asked for.
    vcl::Application.Guard([this] { form.ConvertFile(folder.File("Bahnhof.dat")); });
    EXPECT_TRUE(ui.OpenDialogs.empty());
    // Asserted, not just expected, because the next line indexes the first box.
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, zolt::kSuccessText);
    EXPECT_EQ(ReadBytes(folder.File("Bahnhof.old")), original);
    EXPECT_EQ(ReadBytes(folder.File("Bahnhof.dat")), Converted(original));
    ExpectCursorRestored();
}

TEST_F(DatUmsTest, TheNextDialogStartsInTheFolderOfTheFileLastPicked) {
    Put("Bahnhof.dat", zolt::MakeRandomSample0707(3, kSmallCounts));
    ClickWith(folder.File("Bahnhof.dat"));
    ClickWith(std::nullopt);
    ASSERT_EQ(ui.OpenDialogs.size(), 2u);
    EXPECT_EQ(ui.OpenDialogs[1].InitialDir, folder.Path().string() + "/");
}

TEST_F(DatUmsTest, CancelTouchesNothingAndShowsNothing) {
    auto original = zolt::MakeRandomSample0707(3, kSmallCounts);
    Put("Bahnhof.dat", original);
    ClickWith(std::nullopt);
    EXPECT_TRUE(ui.Boxes.empty());
    // The hourglass is set before the dialog opens, so even a cancelled run changes the cursor
    // twice, and exactly twice.
    EXPECT_EQ(ui.Cursors, (std::vector{vcl::TCursor::crHourGlass, vcl::TCursor::crDefault}));
    EXPECT_EQ(folder.Contents(), (Contents{{"Bahnhof.dat", original}}));
}

TEST_F(DatUmsTest, DialogThatFailsShowsTheErrorWithTheNormalCursor) {
    ui.OpenDialogError = "Dialog kaputt";
    ClickWith(std::nullopt);
    // The box text ends in a full stop that the scripted error text does not have. The leading
    // true marks an error box.
    EXPECT_EQ(ui.Boxes, (std::vector<Box>{{true, "Dialog kaputt."}}));
    EXPECT_EQ(ui.Cursors, (std::vector{vcl::TCursor::crHourGlass, vcl::TCursor::crDefault}));
    EXPECT_EQ(vcl::Screen.Cursor(), vcl::TCursor::crDefault);
}

TEST_F(DatUmsTest, SuccessKeepsTheOldFileAsBackupAndWritesTheNewVersion) {
    auto original = zolt::MakeRandomSample0707(7, kSmallCounts);
    ClickWith(Put("Bahnhof.dat", original));

    EXPECT_EQ(ui.Boxes, (std::vector<Box>{{false, zolt::kSuccessText}}));
    ExpectCursorRestored();
    Contents after = folder.Contents();
    // One file went in, and exactly two may come out: the backup and the new file.
    ASSERT_EQ(after.size(), 2u) << "no temporary file may remain";
    EXPECT_EQ(after["Bahnhof.old"], original);
    EXPECT_EQ(after["Bahnhof.dat"], Converted(original));
    // The size is worked out from the counts alone, which checks the result independently of the
    // in-memory conversion.
    EXPECT_EQ(after["Bahnhof.dat"].size(), zolt::FileSize1009(kSmallCounts));
    EXPECT_TRUE(zolt::HasHeader1009(after["Bahnhof.dat"]));
}

TEST_F(DatUmsTest, NewFileKeepsThePermissionsOfTheOldOne) {
    // With this mask a newly created file could not get group write permission: 0664 would become
    // 0644. The 0664 case therefore passes only if the mode is carried over explicitly. The mask
    // belongs to the whole process, so the former one is put back at the end.
    const mode_t previous = ::umask(022);
    for (mode_t mode : {0600u, 0640u, 0664u}) {
        SCOPED_TRACE(mode);
        ui.Boxes.clear();
        // The backup of the previous round would stop this one. In the first round there is none,
        // and removing a missing file is not an error.
        std::filesystem::remove(folder.File("Bahnhof.old"));
        std::string path = Put("Bahnhof.dat", zolt::MakeRandomSample0707(7, kSmallCounts));
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ClickWith(path);
        EXPECT_EQ(ui.Boxes, (std::vector<Box>{{false, zolt::kSuccessText}}));
        EXPECT_EQ(ModeOf(path), mode);
        // The backup is checked too, as it must not become readable to more users than the file
        // was.
        EXPECT_EQ(ModeOf(folder.File("Bahnhof.old")), mode);
    }
    ::umask(previous);
}

// Names up to the file system's limit of 255 bytes convert, also when the temporary
// file's name has to be shorter than the file's.
TEST_F(DatUmsTest, LongestFileNamesConvert) {
    // One character of two bytes in UTF-8. 125 of them and ".dat" make a name of 254 bytes, the
    // other name has 240. Shortening the first name by bytes could cut a character in half.
    const std::string ue = "\xC3\xBC";
    std::string umlauts;
    for (int i = 0; i < 125; ++i) {
        umlauts += ue;
    }
    for (const std::string& name : {std::string(236, 'L') + ".dat", umlauts + ".dat"}) {
        SCOPED_TRACE(name.size());
        ui.Boxes.clear();
        auto original = zolt::MakeRandomSample0707(13, kSmallCounts);
        std::string path = Put(name, original);
        ClickWith(path);
        EXPECT_EQ(ui.Boxes, (std::vector<Box>{{false, zolt::kSuccessText}}));
        EXPECT_EQ(ReadBytes(path), Converted(original));
        EXPECT_EQ(ReadBytes(zolt::BackupName(path)), original);
        // Both files go before the next round, so that the emptiness check shows any temporary
        // file left behind.
        std::filesystem::remove(path);
        std::filesystem::remove(zolt::BackupName(path));
        EXPECT_TRUE(folder.Contents().empty()) << "no temporary file may remain";
    }
}

TEST_F(DatUmsTest, RunStoppedForLackOfMemoryShowsAnErrorAndTouchesNothing) {
    auto original = zolt::MakeRandomSample0707(14, kSmallCounts);
    std::string path = Put("Riesig.dat", original);
    // Wraps the real file services and lets the run fail for lack of memory, so no huge file is
    // needed; the sample itself is small.
    apptest::FilesTooLargeForMemory files(vcl::SystemFiles());
    form.Files = &files;
    ClickWith(path);
    EXPECT_EQ(ui.Boxes, (std::vector<Box>{{true, "Kann die Datei nicht prüfen: Nicht genug "
                                                 "Arbeitsspeicher. Die Datei wurde nicht "
                                                 "verändert."}}));
    ExpectCursorRestored();
    EXPECT_EQ(folder.Contents(), (Contents{{"Riesig.dat", original}}));
}

TEST_F(DatUmsTest, ResultDependsOnlyOnTheFileNotOnEarlierRuns) {
    // The first run fills the tables with more records than the second file has, and two of the
    // second file's counts are zero. Records left over from the first run would show up in the
    // second result.
    ClickWith(Put("Gross.dat", zolt::MakeRandomSample0707(11, {5, 4, 3, 6, 7, 5, 4})));
    auto small = zolt::MakeRandomSample0707(12, {1, 1, 0, 1, 1, 0, 1});
    ClickWith(Put("Klein.dat", small));
    EXPECT_EQ(ReadBytes(folder.File("Klein.dat")), Converted(small));
}

TEST_F(DatUmsTest, FileNotOfTheOldVersionIsRefusedWithoutTouchingIt) {
    auto sample = zolt::MakeRandomSample0707(5, kNoCounts);
    auto lengthByte = sample;
    // The header takes 23 bytes: a length byte and 22 characters. The variants change the first
    // byte, the first character and the last character, so a comparison that skips either end or
    // ignores letter case fails.
    lengthByte[0] = std::byte{21};
    auto letterCase = sample;
    letterCase[1] = std::byte{'v'};
    auto finalBlank = sample;
    finalBlank[22] = std::byte{'_'};
    auto alreadyConverted = Converted(sample);
    // One byte short of a full header, the longest file that must be refused for its length.
    std::vector<std::byte> shortFile(sample.begin(), sample.begin() + 22);
    const std::string otherVersion = "Umgesetzt werden nur Anlagendateien der Version 1.2 vom "
                                     "07.08.11; diese Datei beginnt nicht mit deren Kennung.";
    const std::tuple<const char*, std::vector<std::byte>, std::string> cases[] = {
        {"length byte", lengthByte, otherVersion},
        {"letter case", letterCase, otherVersion},
        {"final blank", finalBlank, otherVersion},
        {"already converted", alreadyConverted, zolt::kAlreadyConvertedText},
        {"22 bytes", shortFile, "Sie ist mit 22 Bytes kürzer als die Kennung einer Anlagendatei."},
        {"empty", {}, "Sie ist mit 0 Bytes kürzer als die Kennung einer Anlagendatei."},
    };
    for (const auto& [name, bytes, why] : cases) {
        SCOPED_TRACE(name);
        ui.Boxes.clear();
        // Cleared as well as the boxes, because the cursor check looks at the first entry, which
        // would otherwise belong to an earlier case.
        ui.Cursors.clear();
        ClickWith(Put("Anlage.dat", bytes));
        EXPECT_EQ(ui.Boxes, (std::vector<Box>{{false, "Falsche Dateiversion\n" + why +
                                                          " Die Datei wurde nicht verändert."}}));
        ExpectCursorRestored();
        EXPECT_EQ(folder.Contents(), (Contents{{"Anlage.dat", bytes}}));
    }
}

TEST_F(DatUmsTest, MissingFileIsAWrongVersionAndTheBoxSaysWhy) {
    ClickWith(folder.File("Fehlt.dat"));
    // A file that cannot be read gets the plain box of a wrong version, not an error box, with the
    // reason on the second line.
    EXPECT_EQ(ui.Boxes, (std::vector<Box>{{false, "Falsche Dateiversion\nLesen von " +
                                                      folder.File("Fehlt.dat") +
                                                      ": Datei oder Ordner nicht gefunden."}}));
    EXPECT_TRUE(folder.Contents().empty());
}

TEST_F(DatUmsTest, ExistingBackupStopsTheRunWithTheStandardErrorBox) {
    auto original = zolt::MakeRandomSample0707(8, kSmallCounts);
    // Differs from the file to be converted in seed and counts, so the final comparison would
    // notice if the backup were overwritten.
    auto olderBackup = zolt::MakeRandomSample0707(9, kNoCounts);
    Put("Bahnhof.old", olderBackup);
    ClickWith(Put("Bahnhof.dat", original));
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_TRUE(ui.Boxes[0].Error);
    EXPECT_TRUE(ui.Boxes[0].Text.starts_with("Kann Backup Datei nicht erzeugen.\nDie Sicherung " +
                                             folder.File("Bahnhof.old") + " existiert bereits"))
        << ui.Boxes[0].Text;
    ExpectCursorRestored();
    EXPECT_EQ(folder.Contents(),
              (Contents{{"Bahnhof.dat", original}, {"Bahnhof.old", olderBackup}}));
}

TEST_F(DatUmsTest, DamagedFileIsRefusedBeforeAnythingIsRenamed) {
    auto sample = zolt::MakeRandomSample0707(4, kSmallCounts);
    // With all counts zero no records lie between the counts, so they follow each other every four
    // bytes from the offset of Tab06: 4 bytes on is Tab07, 16 bytes on is GleisTab.
    auto zero = zolt::MakeRandomSample0707(4, kNoCounts);
    auto negative = zero;
    PutInt32(negative, kTab06CountOffset + 4, -3);
    auto huge = zero;
    // The largest signed 32-bit value: multiplied by a record size of just two bytes it leaves the
    // 32-bit range, so a size check in that width could be fooled into accepting it.
    PutInt32(huge, kTab06CountOffset + 16, 0x7FFFFFFF);
    struct Case {
        const char* Name;
        std::vector<std::byte> Bytes;
        const char* Table;
    };
    // Each case names the table the message must mention. The cuts leave 1000 bytes, which end in
    // the first fixed table; 186481 bytes, which end 6 bytes after the count of Tab06; and the
    // whole file but its last byte.
    const Case cases[] = {
        {"truncated in HauptgleisTab", {sample.begin(), sample.begin() + 1000}, "HauptgleisTab"},
        {"truncated in Tab06", {sample.begin(), sample.begin() + kTab06CountOffset + 10}, "Tab06"},
        {"truncated in Tab16", {sample.begin(), sample.end() - 1}, "Tab16"},
        {"negative count", negative, "Tab07"},
        {"count beyond the file", huge, "GleisTab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ui.Boxes.clear();
        ClickWith(Put("Defekt.dat", c.Bytes));
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_FALSE(ui.Boxes[0].Error);
        EXPECT_TRUE(ui.Boxes[0].Warning);
        const std::string& text = ui.Boxes[0].Text;
        EXPECT_TRUE(text.starts_with("Die Datei ist unvollständig oder beschädigt: ")) << text;
        EXPECT_NE(text.find(c.Table), std::string::npos) << text;
        EXPECT_NE(text.find("Byte"), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with("\nDie Datei wurde nicht verändert.")) << text;
        EXPECT_EQ(folder.Contents(), (Contents{{"Defekt.dat", c.Bytes}}));
        // The shared tables must not keep records of a file that was refused.
        EXPECT_TRUE(zolt::zoltAllg.GleisTab.empty());
    }
}

TEST_F(DatUmsTest, BytesAfterTheLastTableAreKeptOnlyInTheBackupAndTheBoxSaysSo) {
    auto original = zolt::MakeRandomSample0707(6, kSmallCounts);
    auto longer = original;
    longer.insert(longer.end(), 100, std::byte{0x5A});
    ClickWith(Put("Lang.dat", longer));
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_TRUE(ui.Boxes[0].Text.starts_with(std::string(zolt::kSuccessText) +
                                             "\nDie letzten 100 Bytes der alten Datei"))
        << ui.Boxes[0].Text;
    EXPECT_NE(ui.Boxes[0].Text.find("erhalten sind sie nur in " + folder.File("Lang.old")),
              std::string::npos);
    // The new file equals the conversion of the file without the extra 100 bytes, so none of them
    // may leak into it.
    EXPECT_EQ(ReadBytes(folder.File("Lang.dat")), Converted(original));
    EXPECT_EQ(ReadBytes(folder.File("Lang.old")), longer);
}

} // namespace
