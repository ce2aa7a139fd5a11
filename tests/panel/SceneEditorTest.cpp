/*
 * Exercises the scene text format and the editor that works on it, from single changes to saved
 * files. The editor tests build a SceneEditor from JSON, change it mostly through the current
 * selection and compare Text() or element bounds. Undo and redo are checked the same way, against
 * text kept from earlier. Tests that need real files use SceneFolder, which gives each one its own
 * temporary folder.
 */
#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/zoltAllg.h>
#include <zolt/panel/Scene.h>
#include <zolt/panel/SceneEditor.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace zolt::test {
namespace {

namespace fs = std::filesystem;

// The scene gets an empty folder, so this suits documents that name no layout file; those that do
// are given dir_ instead. Malformed text throws from Json::parse.
Scene SceneOf(const std::string& text) {
    return Scene{"scene.json", {}, Json::parse(text)};
}

// Binary mode keeps line ends as stored, so results can be compared byte for byte. A file that
// cannot be opened reads as an empty string, so absence has to be checked with fs::exists.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SceneFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("zolt-scene-editor-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Put(const std::string& name, const std::string& content) const {
        // The temporary stream closes at the end of this statement, so the content is written out
        // before the path is returned.
        std::ofstream(dir_ / name, std::ios::binary) << content;
        return (dir_ / name).string();
    }

    fs::path dir_;
};

// ---- The scene format

TEST(SceneFormatTest, AVersionlessSceneLoadsAndANewerOneIsRefusedWithItsMessage) {
    EXPECT_NO_THROW(
        BuildPanel(SceneOf(R"({"elements": [{"class": "TGleis"}]})"), StandardElements()));
    EXPECT_NO_THROW(BuildPanel(SceneOf(R"({"format": 1})"), StandardElements()));
    try {
        // Its unknown key must not hide that the scene is of a newer format.
        BuildPanel(SceneOf(R"({"format": 2, "layers": []})"), StandardElements());
        FAIL() << "a scene of format 2 was read";
    } catch (const SceneError& e) {
        EXPECT_STREQ(e.what(), "scene.json: die Szene hat das Format 2; dieses zolt-panel liest "
                               "Szenen bis zum Format 1. Sie ist mit einer neueren Version "
                               "geschrieben; bitte mit dieser öffnen.");
    }
    EXPECT_THROW(BuildPanel(SceneOf(R"({"format": "eins"})"), StandardElements()), SceneError);
    EXPECT_THROW(BuildPanel(SceneOf(R"({"format": 0})"), StandardElements()), SceneError);
}

TEST(SceneFormatTest, SavedTextHasAStableOrderNamedValuesAndOnlyChangedFields) {
    // The keys come in a mixed order and the host values equal their defaults. Saving adds the
    // format, puts class and geometry first, writes geometry even where it was not given (Left 10,
    // Width 80), turns ShapeCode 3 into its name and drops the host section.
    const Scene scene = SceneOf(R"({"elements": [{"ElementName": "7", "ShapeCode": 3,
        "Top": 4, "class": "TGleis"}], "host": {"ShowGleis": false, "ShuntMode": 0},
        "size": [300, 200]})");
    EXPECT_EQ(SceneText(scene, StandardElements()), R"({
  "format": 1,
  "size": [
    300,
    200
  ],
  "elements": [
    {
      "class": "TGleis",
      "Left": 10,
      "Top": 4,
      "Width": 80,
      "Height": 56,
      "ShapeCode": "EndMarkNamed",
      "ElementName": "7"
    }
  ]
}
)");
}

TEST(SceneFormatTest, SaveLoadSaveGivesTheSameBytesForTheExamples) {
    for (const char* name : {"panel.json", "panel-frames.json", "route.json", "script.json"}) {
        const std::string path = std::string(ZOLT_EXAMPLES_DIR) + "/" + name;
        // The first save may differ from the file on disk, since it brings the scene into the
        // stable order; from then on, loading and saving again must not change the text.
        const std::string first = SceneText(LoadScene(path), StandardElements());
        const Scene again{path, fs::path(path).parent_path(), Json::parse(first)};
        EXPECT_EQ(SceneText(again, StandardElements()), first) << name;
        // What a scene builds is the same, field by field, before and after.
        const auto before = BuildPanel(LoadScene(path), StandardElements());
        const auto after = BuildPanel(again, StandardElements());
        ASSERT_EQ(before->Elements().size(), after->Elements().size()) << name;
        for (std::size_t i = 0; i < before->Elements().size(); ++i) {
            Json a = Panel::ElementState(before->Elements()[i]);
            Json b = Panel::ElementState(after->Elements()[i]);
            EXPECT_EQ(a, b) << name << " element " << i;
        }
        EXPECT_EQ(HostState(before->HostWindow()), HostState(after->HostWindow())) << name;
    }
}

// ---- The editor

// Every kind of change, each one step, from an empty scene.
TEST(SceneEditorTest, EveryStepUndoesBackToTheEmptySceneAndRedoesToTheSameBytes) {
    SceneEditor editor(SceneOf("{}"));
    const std::string empty = editor.Text();
    int steps = 0;
    // Runs one change and requires that it alters the text. The count has to match the undo
    // history exactly, since the loops below undo and redo that many times; a change without
    // effect would break it.
    const auto step = [&](const std::function<void()>& change) {
        const std::string before = editor.Text();
        change();
        EXPECT_NE(editor.Text(), before) << "step " << steps;
        ++steps;
    };
    int x = 0;
    for (const ElementClassDescription* elementClass : StandardElements().Classes()) {
        step([&] { editor.Place(*elementClass, {x, 200}); });
        x += 40;
    }
    // One element per class in StandardElements(), so registering another class means raising this
    // number.
    EXPECT_EQ(editor.ElementCount(), 14U);
    // Selecting is done outside step() because it adds nothing to the undo history.
    editor.Select({0});
    step([&] { editor.SetField("ElementName", FieldValue(std::string("7"))); });
    step([&] { editor.MoveSelection(8, 0); });
    step([&] {
        editor.BeginDrag();
        for (int dx = 1; dx <= 20; ++dx) {
            editor.Drag(DragKind::Move, {dx, dx});
        }
        editor.EndDrag();
    });
    step([&] {
        editor.BeginDrag();
        editor.Drag(DragKind::Resize, {16, 0});
        editor.EndDrag();
    });
    editor.Select({0, 1});
    step([&] { editor.Align(Alignment::Top); });
    // Order in the document is stacking order, so bringing the two rearmost elements to the front
    // changes the text, and sending them back changes it again.
    step([&] { editor.BringToFront(); });
    step([&] { editor.SendToBack(); });
    step([&] { editor.DuplicateSelection(); });
    step([&] { editor.Paste(editor.CopySelection()); });
    step([&] { editor.DeleteSelection(); });
    step([&] { editor.SetPanelSize({800, 600}); });
    // False is the default and is left out of the text, so only true makes a visible change here.
    step([&] { editor.SetHostItem("ShowGleis", true); });
    const std::string built = editor.Text();
    EXPECT_TRUE(editor.Modified());

    for (int i = 0; i < steps; ++i) {
        ASSERT_TRUE(editor.CanUndo()) << "after " << i << " undos";
        editor.Undo();
    }
    // Nothing is left after exactly as many undos as steps, so no change recorded more than one
    // entry.
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_EQ(editor.Text(), empty);
    EXPECT_FALSE(editor.Modified());
    for (int i = 0; i < steps; ++i) {
        editor.Redo();
    }
    EXPECT_FALSE(editor.CanRedo());
    EXPECT_EQ(editor.Text(), built);
}

TEST(SceneEditorTest, ADragIsOneStepSnappedToTheGrid) {
    SceneEditor editor(SceneOf(R"({"elements": [{"class": "TGleis", "Left": 3, "Top": 5}]})"));
    editor.Select({0});
    editor.BeginDrag();
    editor.Drag(DragKind::Move, {10, 1});
    // The offset counts from the start of the drag and replaces the earlier one: Left 3 + 18 = 21
    // snaps to 24, while Top 5 + 11 = 16 is on the grid already.
    editor.Drag(DragKind::Move, {18, 11});
    editor.EndDrag();
    EXPECT_EQ(editor.Bounds(0).Left, 24);
    EXPECT_EQ(editor.Bounds(0).Top, 16);
    editor.Undo();
    EXPECT_EQ(editor.Bounds(0).Left, 3);
    EXPECT_FALSE(editor.CanUndo());
    // A drag that ends where it began is no step, and leaves an element off the grid there.
    editor.BeginDrag();
    editor.Drag(DragKind::Move, {9, 9});
    editor.Drag(DragKind::Move, {0, 0});
    editor.EndDrag();
    EXPECT_EQ(editor.Bounds(0).Left, 3);
    EXPECT_FALSE(editor.CanUndo());
}

TEST(SceneEditorTest, UndoingToTheSavedStateClearsTheMark) {
    SceneEditor editor(SceneOf(R"({"elements": [{"class": "TSignal"}]})"));
    EXPECT_FALSE(editor.Modified());
    editor.SelectAll();
    editor.MoveSelection(1, 0);
    EXPECT_TRUE(editor.Modified());
    editor.Undo();
    EXPECT_FALSE(editor.Modified());
    editor.Redo();
    EXPECT_TRUE(editor.Modified());
}

TEST(SceneEditorTest, AValueThatDoesNotFitChangesNothing) {
    SceneEditor editor(SceneOf(R"({"elements": [{"class": "TSignal"}, {"class": "TSignal"}]})"));
    editor.SelectAll();
    const std::string before = editor.Text();
    // An unknown value name and a width of 0 are both rejected, with the text and the undo history
    // left as they were.
    EXPECT_THROW(editor.SetField("Aspect", FieldValue(std::string("Blau"))), SceneError);
    EXPECT_THROW(editor.SetPanelSize({0, 10}), SceneError);
    EXPECT_EQ(editor.Text(), before);
    EXPECT_FALSE(editor.CanUndo());
    // Several selected elements of one class take a value together.
    editor.SetField("Aspect", FieldValue(std::int64_t{1}));
    EXPECT_EQ(editor.Document()["elements"][0]["Aspect"], "Green");
    EXPECT_EQ(editor.Document()["elements"][1]["Aspect"], "Green");
}

TEST(SceneEditorTest, PasteStepsAwayFromItsOriginalAndTakesTextOfAnotherEditor) {
    SceneEditor first(SceneOf(R"({"elements": [{"class": "TWeiche", "Left": 16, "Top": 8}]})"));
    first.SelectAll();
    const std::string clip = first.CopySelection();
    SceneEditor second(SceneOf("{}"));
    // The second editor has nothing at 16, so the copy keeps its place. In the first one the
    // original is still there, so the copy moves on to 24 and becomes the selection.
    second.Paste(clip);
    EXPECT_EQ(second.Bounds(0).Left, 16);
    first.Paste(clip);
    EXPECT_EQ(first.Bounds(1).Left, 24);
    EXPECT_EQ(first.Selection(), std::vector<std::size_t>{1});
    EXPECT_THROW(first.Paste("Hallo"), SceneError);
    EXPECT_THROW(first.Paste(R"({"zolt-panel-elements": 2, "elements": []})"), SceneError);
}

TEST(SceneEditorTest, AlignAndDistributeLineUpTheSelection) {
    SceneEditor editor(SceneOf(R"({"elements": [
        {"class": "TStrecke", "Left": 0, "Top": 10, "Width": 10, "Height": 10},
        {"class": "TStrecke", "Left": 17, "Top": 30, "Width": 10, "Height": 10},
        {"class": "TStrecke", "Left": 90, "Top": 20, "Width": 10, "Height": 10}]})"));
    editor.SelectAll();
    // With the outer two in place, the span from 0 to 100 has 70 free pixels once the three widths
    // of 10 are taken off. That is 35 per gap, so the middle one starts at 10 + 35 = 45, without
    // snapping to the grid.
    editor.Distribute(Axis::Horizontal);
    EXPECT_EQ(editor.Bounds(1).Left, 45);
    // The bottoms are 20, 40 and 30; the lowest edge on the panel, 40, sets the line.
    editor.Align(Alignment::Bottom);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(editor.Bounds(i).Bottom, 40);
    }
}

// Each finding of "Prüfen" on the smallest scene that shows it, with the elements it selects.
TEST_F(SceneFolder, CheckFindsEachProblemAndNamesItsElements) {
    TzoltAllg tables;
    tables.GleisTab.resize(2);
    const std::vector<std::byte> layout = WriteLayout1009(tables);
    // The length is passed along because layout data may contain zero bytes, which would end a
    // plain C string.
    Put("two-tracks.dat", std::string(reinterpret_cast<const char*>(layout.data()), layout.size()));
    struct Case {
        const char* Scene;
        // Part of the expected text. For the missing layout it is only the start, since the path
        // that follows changes from run to run.
        const char* Finding;
        std::vector<std::size_t> Elements;
    };
    // Each scene has to raise exactly one finding, so whatever would cause a second one is
    // avoided, for example by different names for the overlapping pair. Unset fields matter too:
    // TGleis is 80 wide by default, so Left 60 passes the panel's edge at 100.
    const Case cases[] = {
        {R"({"elements": [{"class": "TGleis", "Left": 0, "Top": 0, "ElementName": "1"},
                          {"class": "TGleis", "Left": 40, "Top": 20, "ElementName": "2"}]})",
         "Element 0 (TGleis 1) und Element 1 (TGleis 2) überlappen sich",
         {0, 1}},
        {R"({"size": [100, 100], "elements": [{"class": "TGleis", "Left": 60}]})",
         "Element 0 (TGleis 1) liegt nicht ganz auf der Tafel (100 x 100)",
         {0}},
        {R"({"elements": [{"class": "TBahnUG"}]})",
         "Element 0 (TBahnUG 1A) ist 0 x 0 Pixel groß und damit unsichtbar (Breite und Höhe "
         "sind die Vorgabewerte seiner Klasse)",
         {0}},
        {R"({"elements": [{"class": "TSignal", "Left": 0}, {"class": "TSignal", "Left": 100}]})",
         "Element 1 (TSignal A) hat denselben Namen wie Element 0 (TSignal A)",
         {0, 1}},
        {R"({"layout": "two-tracks.dat", "elements": [{"class": "TGleis", "TableIndex": 2}]})",
         "Element 0 (TGleis 1): TableIndex: Gleis Index 2 liegt außerhalb von GleisTab (0..1)",
         {0}},
        {R"({"elements": [{"class": "TSignalB", "ElementName": ""}]})",
         "Element 0 (TSignalB) ist ein Signal ohne Namen",
         {0}},
        {R"({"layout": "missing.dat"})", "layout: Kann", {}},
    };
    for (const Case& c : cases) {
        const Scene scene{"scene.json", dir_, Json::parse(c.Scene)};
        const SceneEditor editor(scene);
        const std::vector<SceneFinding> findings = editor.Check();
        ASSERT_EQ(findings.size(), 1U) << c.Scene << "\n"
                                       << (findings.empty() ? "" : findings[0].Text);
        EXPECT_NE(findings[0].Text.find(c.Finding), std::string::npos) << findings[0].Text;
        EXPECT_EQ(findings[0].Elements, c.Elements) << c.Scene;
    }
    // Elements side by side on the panel, named apart, are fine.
    const SceneEditor fine(SceneOf(R"({"elements": [
        {"class": "TGleis", "Left": 0, "Top": 0, "ElementName": "1"},
        {"class": "TGleis", "Left": 80, "Top": 0, "ElementName": "2"}]})"));
    // The first element ends at 80, where the second begins; touching edges are no overlap.
    EXPECT_TRUE(fine.Check().empty());
}

TEST_F(SceneFolder, SavingKeepsThePreviousVersionAndRemovesTheAutosave) {
    const std::string path = Put("panel.json", R"({"elements": [{"class": "TGleis"}]})");
    SceneEditor editor(OpenSceneForEditing(path));
    editor.SelectAll();
    editor.DeleteSelection();
    ASSERT_TRUE(editor.Autosave().Written);
    EXPECT_EQ(ReadText(SceneAutosavePath(path)), editor.Text());
    ASSERT_EQ(editor.Save(path).Message, "");
    EXPECT_FALSE(editor.Modified());
    EXPECT_EQ(ReadText(path), editor.Text());
    // The backup is the earlier file byte for byte, not a version rewritten in the stable order.
    EXPECT_EQ(ReadText(SceneBackupPath(path)), R"({"elements": [{"class": "TGleis"}]})");
    EXPECT_FALSE(fs::exists(SceneAutosavePath(path)));
    // The next save keeps the first save as the previous version.
    editor.Place(*StandardElements().Find("TSignal"), {0, 0});
    // Has to be read before the second save, which replaces the contents of path.
    const std::string firstSave = ReadText(path);
    ASSERT_EQ(editor.Save(path).Message, "");
    EXPECT_EQ(ReadText(SceneBackupPath(path)), firstSave);
    // A scene that does not exist yet is a new, empty one.
    const SceneEditor fresh(OpenSceneForEditing((dir_ / "new.json").string()));
    EXPECT_EQ(fresh.ElementCount(), 0U);
}

} // namespace
} // namespace zolt::test
