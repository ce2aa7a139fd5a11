#include "PanelTestSupport.h"

#include <zolt/panel/Scene.h>
#include <zolt/panel/SceneEditor.h>
#include <zolt/panel/qt/EditorWindow.h>
#include <zolt/panel/qt/PanelWindow.h>
#include <zolt/panel/qt/Render.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <functional>
#include <nlohmann/json.hpp>

namespace zolt::test {
namespace {

class EditorTest : public PanelCliTest {
protected:
    void SetUp() override {
        PanelCliTest::SetUp();
        // Zoom and recent scenes go to a scratch place, not the user's settings.
        QStandardPaths::setTestModeEnabled(true);
    }

    static QImage Rendered(const std::string& path) {
        return RenderPanel(*BuildPanel(LoadScene(path), StandardElements()), nullptr);
    }

    // Shows the window, makes it the active one and gives the panel the focus, as a user
    // finds it when it opens.
    static void Activate(EditorWindow& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.EditorWidget().Canvas().setFocus();
    }

    // Answers the next message box with `button` once it opens; notes its text.
    void AnswerNextBox(QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                AnswerNextBox(button);
                return;
            }
            asked_ = box->text().toStdString();
            box->button(button)->click();
        });
    }

    std::string asked_;
};

// zolt-panel edit on a copy of the example panel: Ctrl+A, Delete, Ctrl+S save a panel without
// elements; Ctrl+Z, Ctrl+S one that renders as the original; Ctrl+Q closes without asking.
TEST_F(EditorTest, SelectAllDeleteSaveUndoSaveAndQuit) {
    const std::string original = std::string(ZOLT_EXAMPLES_DIR) + "/panel.json";
    const std::string scene = WriteFile("S.json", ReadFile(original));
    Json emptied;
    bool done = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* window = dynamic_cast<EditorWindow*>(top);
            if (window == nullptr || !window->isVisible()) {
                continue;
            }
            if (!window->isActiveWindow()) {
                window->activateWindow();
                return;
            }
            user.stop();
            QWidget& canvas = window->EditorWidget().Canvas();
            EXPECT_TRUE(canvas.hasFocus());
            QTest::keyClick(&canvas, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(&canvas, Qt::Key_Delete);
            QTest::keyClick(&canvas, Qt::Key_S, Qt::ControlModifier);
            emptied = Json::parse(ReadFile(scene));
            QTest::keyClick(&canvas, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TRUE(window->isWindowModified());
            QTest::keyClick(&canvas, Qt::Key_S, Qt::ControlModifier);
            EXPECT_FALSE(window->isWindowModified());
            done = true;
            // A question now would stay open: the test would not end, and this says why.
            QTimer::singleShot(2000, &user, [] {
                if (QWidget* box = QApplication::activeModalWidget()) {
                    ADD_FAILURE() << "Ctrl+Q asked";
                    box->close();
                }
            });
            QTest::keyClick(&canvas, Qt::Key_Q, Qt::ControlModifier);
        }
    });
    user.start(50);
    ASSERT_EQ(Run({"edit", scene}), 0) << err_.str();
    ASSERT_TRUE(done);
    EXPECT_EQ(emptied["format"], 1);
    EXPECT_EQ(emptied["elements"], Json::array());
    const Json saved = Json::parse(ReadFile(scene));
    EXPECT_EQ(saved["elements"].size(), Json::parse(ReadFile(original))["elements"].size());
    EXPECT_EQ(Rendered(scene), Rendered(original));
    // The first save kept the original as the previous version, the second the emptied one.
    EXPECT_EQ(Json::parse(ReadFile(SceneBackupPath(scene))), emptied);
}

// A panel built from empty with every class by clicks on the palette and the panel, undone
// step by step to the empty scene and redone: the save is the bytes of a save without the
// round trip.
TEST_F(EditorTest, EveryPlacementUndoesToEmptyAndRedoesToTheSameBytes) {
    const std::string path = Path("neu.json");
    EditorWindow* window = OpenEditorWindow(path);
    ASSERT_NE(window, nullptr);
    Activate(*window);
    SceneEditorWidget& editor = window->EditorWidget();
    auto* palette = editor.findChild<QListWidget*>("Palette");
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->count(), 14);
    for (int i = 0; i < palette->count(); ++i) {
        const QRect item = palette->visualItemRect(palette->item(i));
        QTest::mouseClick(palette->viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseClick(&editor.Canvas(), Qt::LeftButton, {},
                          QPoint(20 + (i % 7) * 88, 20 + (i / 7) * 100));
    }
    QTest::keyClick(&editor.Canvas(), Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(editor.Editor().ElementCount(), 14U);
    QTest::keyClick(&editor.Canvas(), Qt::Key_S, Qt::ControlModifier);
    const std::string built = ReadFile(path);
    EXPECT_FALSE(window->isWindowModified());

    for (int i = 0; i < 15; ++i) {
        QTest::keyClick(&editor.Canvas(), Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_EQ(editor.Editor().ElementCount(), 0U);
    EXPECT_FALSE(editor.UndoAction().isEnabled());
    EXPECT_TRUE(window->isWindowModified());
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(&editor.Canvas(), Qt::Key_Y, Qt::ControlModifier);
    }
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(&editor.Canvas(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
    EXPECT_FALSE(window->isWindowModified());
    QTest::keyClick(&editor.Canvas(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(path), built);
    window->close();
}

// Closing with unsaved changes asks; cancelling keeps the window, undoing to the saved state
// clears the mark and closing then asks nothing.
TEST_F(EditorTest, CloseAsksOnlyWhileChangesAreUnsaved) {
    const std::string path =
        WriteFile("S.json", R"({"elements": [{"class": "TGleis", "Left": 8, "Top": 8}]})");
    QPointer<EditorWindow> window = OpenEditorWindow(path);
    ASSERT_NE(window, nullptr);
    Activate(*window);
    QWidget& canvas = window->EditorWidget().Canvas();
    QTest::keyClick(&canvas, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&canvas, Qt::Key_Down);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_TRUE(window->windowTitle().startsWith("S.json"));
    AnswerNextBox(QMessageBox::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_NE(asked_.find("nicht gespeichert"), std::string::npos);
    Activate(*window);
    QTest::keyClick(&canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(window->isWindowModified());
    asked_.clear();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(asked_, "");
}

// After a crash the next start offers the autosaved state; taking it is a change to save.
TEST_F(EditorTest, TheNextStartOffersTheAutosavedState) {
    const std::string path = WriteFile("S.json", R"({"elements": []})");
    {
        SceneEditor crashed(OpenSceneForEditing(path));
        crashed.Place(*StandardElements().Find("TSignal"), {16, 16});
        ASSERT_TRUE(crashed.Autosave().Written);
    }
    AnswerNextBox(QMessageBox::Yes);
    QPointer<EditorWindow> window = OpenEditorWindow(path);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(asked_.find("automatisch gesicherten Stand"), std::string::npos);
    EXPECT_EQ(window->EditorWidget().Editor().ElementCount(), 1U);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_TRUE(window->Save());
    EXPECT_FALSE(std::filesystem::exists(SceneAutosavePath(path)));
    window->close();
}

// The sheet of two selected signals: a coded field by its names; a pick sets both, is one
// step, and shows at once.
TEST_F(EditorTest, ThePropertySheetEditsTheSelectionTogether) {
    const std::string path = WriteFile("S.json", R"({"elements": [
        {"class": "TSignal", "Left": 0, "Top": 0}, {"class": "TSignal", "Left": 80, "Top": 0},
        {"class": "TGleis", "Left": 0, "Top": 60}]})");
    QPointer<EditorWindow> window = OpenEditorWindow(path);
    ASSERT_NE(window, nullptr);
    Activate(*window);
    SceneEditorWidget& editor = window->EditorWidget();
    QTest::mouseClick(&editor.Canvas(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(&editor.Canvas(), Qt::LeftButton, Qt::ControlModifier, QPoint(90, 10));
    ASSERT_EQ(editor.Editor().Selection(), (std::vector<std::size_t>{0, 1}));
    QCoreApplication::processEvents();
    auto* aspect = editor.PropertySheet().findChild<QComboBox*>("Aspect");
    ASSERT_NE(aspect, nullptr);
    EXPECT_EQ(aspect->currentText(), "Red");
    aspect->setCurrentIndex(aspect->findText("Green"));
    Q_EMIT aspect->activated(aspect->currentIndex());
    const Json& elements = editor.Editor().Document()["elements"];
    EXPECT_EQ(elements[0]["Aspect"], "Green");
    EXPECT_EQ(elements[1]["Aspect"], "Green");
    QTest::keyClick(&editor.Canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(editor.Editor().Document()["elements"][0].contains("Aspect"));
    window->close();
}

// Elements copied in one editor window paste into another through the clipboard.
TEST_F(EditorTest, CopyInOneWindowPastesInAnother) {
    QPointer<EditorWindow> first = OpenEditorWindow(
        WriteFile("A.json", R"({"elements": [{"class": "TWeiche", "Left": 16, "Top": 8}]})"));
    QPointer<EditorWindow> second = OpenEditorWindow(Path("B.json"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Activate(*first);
    QTest::keyClick(&first->EditorWidget().Canvas(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&first->EditorWidget().Canvas(), Qt::Key_C, Qt::ControlModifier);
    Activate(*second);
    QTest::keyClick(&second->EditorWidget().Canvas(), Qt::Key_V, Qt::ControlModifier);
    const SceneEditor& pasted = second->EditorWidget().Editor();
    ASSERT_EQ(pasted.ElementCount(), 1U);
    EXPECT_EQ(pasted.Document()["elements"][0],
              first->EditorWidget().Editor().Document()["elements"][0]);
    EXPECT_TRUE(second->isWindowModified());
    EXPECT_FALSE(first->isWindowModified());
    AnswerNextBox(QMessageBox::Discard);
    second->close();
    first->close();
}

// Operating shows the live panel as show does; editing comes back as it was.
TEST_F(EditorTest, OperatingShowsTheLivePanelAndChangesNothing) {
    const std::string path =
        WriteFile("S.json", R"({"elements": [{"class": "TGleis", "Left": 0, "Top": 0}]})");
    QPointer<EditorWindow> window = OpenEditorWindow(path);
    ASSERT_NE(window, nullptr);
    Activate(*window);
    SceneEditorWidget& editor = window->EditorWidget();
    QTest::keyClick(&editor.Canvas(), Qt::Key_F5);
    ASSERT_TRUE(editor.Operating());
    // PanelWindow has no meta-object of its own to find it by.
    PanelWindow* live = nullptr;
    for (QWidget* child : editor.findChildren<QWidget*>()) {
        live = live != nullptr ? live : dynamic_cast<PanelWindow*>(child);
    }
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->Surface().ShownPanel().Elements().size(), 1U);
    EXPECT_FALSE(editor.UndoAction().isEnabled());
    live->Surface().ShownPanel().Elements()[0].Control->Left = 40;
    QTest::keyClick(&live->Surface(), Qt::Key_F5);
    EXPECT_FALSE(editor.Operating());
    EXPECT_EQ(editor.Editor().Bounds(0).Left, 0);
    EXPECT_FALSE(window->isWindowModified());
    window->close();
}

TEST_F(EditorTest, ANewerSceneIsRefusedWithItsMessage) {
    const std::string path = WriteFile("S.json", R"({"format": 2})");
    EXPECT_EQ(Run({"edit", path}), 1);
    EXPECT_NE(err_.str().find("die Szene hat das Format 2"), std::string::npos) << err_.str();
}

} // namespace
} // namespace zolt::test
