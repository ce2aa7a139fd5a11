/*
 * Checks the Qt side of the user interface with a real QApplication: windows built from vcl forms,
 * popup menus, the wait cursor and modal boxes. Tests that touch widgets call App() first, which
 * creates the application object on demand and shares it with later tests, so a changed font or
 * display name carries over unless it is put back. Popups and dialogs hold the calling test in an
 * event loop of their own, so a timer is queued beforehand to operate and close them from inside
 * that loop.
 */
#include "TestSupport.h"

#include <zolt/app/DatUms.h>
#include <zolt/platform/Controls.h>
#include <zolt/platform/Exceptions.h>
#include <zolt/platform/qt/QtForms.h>
#include <zolt/platform/qt/QtStartup.h>
#include <zolt/platform/qt/QtUserInterface.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The application object exists from the first test that needs it until all tests have run;
// it must be gone before main returns, while Qt's own globals still exist.
class QtApplicationEnvironment : public ::testing::Environment {
public:
    // Runs after the last test. If no test called App() the pointer is still null, and deleting
    // null does nothing.
    void TearDown() override {
        delete application;
        application = nullptr;
    }
    static inline QApplication* application = nullptr;
};

// Registered during static initialisation, so it is in place before the tests run. GoogleTest
// takes ownership of the environment object, which is why nothing here deletes it.
const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

// QApplication keeps references to argc and argv for its whole life, so they are static rather
// than locals of the first call.
QApplication& App() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    if (QtApplicationEnvironment::application == nullptr) {
        QtApplicationEnvironment::application = new QApplication(argc, argv);
    }
    return *QtApplicationEnvironment::application;
}

std::string U(const QString& s) {
    return s.toStdString();
}

TEST(QtWindow, ShowsTheConverterWindowAtItsDesignedGeometry) {
    App();
    zolt::TForm1 form(nullptr);
    vcl::QtFormWindow window(form);
    EXPECT_EQ(U(window.windowTitle()), "Zolt-Umsetzer");
    EXPECT_EQ(window.size(), QSize(268, 97));
    // Halving odd sizes rounds, so the two centres may lie up to 2 pixels apart, x and y
    // differences added together.
    const QRect available = window.screen()->availableGeometry();
    EXPECT_LE((window.geometry().center() - available.center()).manhattanLength(), 2)
        << "centred on its screen";
    EXPECT_EQ(U(window.font().family()), "Liberation Sans");
    EXPECT_EQ(window.font().pointSize(), 8);

    QPushButton* button = window.ButtonFor(*form.BitBtn1);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(U(button->text()), "Daten umsetzen");
    EXPECT_EQ(button->geometry(), QRect(48, 16, 185, 25));
    const std::pair<vcl::TLabel*, QRect> labels[] = {{form.Label1, QRect(61, 54, 155, 13)},
                                                     {form.Label2, QRect(36, 72, 205, 13)}};
    for (const auto& [label, rect] : labels) {
        QLabel* widget = window.LabelFor(*label);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(U(widget->text()), label->Caption);
        EXPECT_EQ(widget->pos(), rect.topLeft());
        EXPECT_EQ(widget->height(), rect.height());
        // Position and height must match the design exactly, but the width may grow: how wide the
        // text runs depends on the font's metrics.
        EXPECT_GE(widget->width(), rect.width());
        EXPECT_GE(widget->width(), widget->sizeHint().width()) << "text is never cut";
    }
}

TEST(QtWindow, TheUserCanResizeTheWindowAndTheControlsStayCentred) {
    App();
    zolt::TForm1 form(nullptr);
    vcl::QtFormWindow window(form);
    window.show();
    EXPECT_EQ(window.size(), QSize(268, 97));
    window.resize(400, 150);
    EXPECT_EQ(window.size(), QSize(400, 150));
    // Half of the added room goes to each side: (400 - 268) / 2 = 66 across and (150 - 97) / 2 =
    // 26 down, rounded from 26.5.
    EXPECT_EQ(window.ButtonFor(*form.BitBtn1)->pos(), QPoint(48 + 66, 16 + 26));
    EXPECT_EQ(window.LabelFor(*form.Label2)->pos(), QPoint(36 + 66, 72 + 26));
    // Made as small as it goes, it keeps every control whole.
    window.resize(100, 40);
    // 100x40 is less than the controls need, so the resize request stops at the window's minimum
    // size.
    EXPECT_EQ(window.size(), window.minimumSize());
    for (const QWidget* control : {static_cast<QWidget*>(window.ButtonFor(*form.BitBtn1)),
                                   static_cast<QWidget*>(window.LabelFor(*form.Label1)),
                                   static_cast<QWidget*>(window.LabelFor(*form.Label2))}) {
        EXPECT_TRUE(window.rect().contains(control->geometry())) << control->geometry().x();
    }
    // With no room to share out, the centring shift is zero and the button is back at its designed
    // position.
    EXPECT_EQ(window.ButtonFor(*form.BitBtn1)->pos(), QPoint(48, 16)) << "never off the left";
}

// On small screens and at any scale (a scaled screen is a smaller one in the window's own
// pixels) the window opens inside the available area, centred where it fits.
TEST(QtWindow, OpensInsideTheScreenAtEveryScale) {
    // The expected corner is the area's origin plus half the spare room. With the panel, x is (640
    // - 268) / 2 = 186 and y is 28 + (422 - 97) / 2 = 190. In the last case the spare room is
    // negative, (200 - 268) / 2 = -34, and the corner stays at the area's origin instead.
    const QSize designed(268, 97);
    const struct {
        QRect Available;
        QPoint Expected;
    } cases[] = {
        {{0, 0, 1280, 900}, {506, 401}},      // scale 1
        {{0, 0, 853, 600}, {292, 251}},       // 1280x900 at 1.5
        {{0, 28, 640, 422}, {186, 190}},      // at 2, with a panel at the top
        {{1280, 0, 1920, 1080}, {2106, 491}}, // the second screen
        {{0, 0, 200, 80}, {0, 0}},            // smaller than the window
    };
    for (const auto& c : cases) {
        const QPoint at = vcl::QtFormWindow::PlaceOnScreen(designed, c.Available);
        EXPECT_EQ(at, c.Expected);
        // Tests just the top left corner, because in the last case the window is larger than the
        // area and cannot lie inside it whole.
        EXPECT_TRUE(c.Available.contains(at)) << c.Available.width();
    }
}

// The exception must be caught before it leaves the click handler, as Qt does not support
// exceptions passing through its signal delivery. click() calls the handler directly, so the
// scripted interface already holds the box when it returns.
TEST(QtWindow, ErrorEscapingAButtonHandlerGoesToTheStandardErrorBox) {
    App();
    apptest::ScriptedUserInterface ui;
    vcl::ScopedUserInterface installed(ui);
    vcl::TForm form(nullptr);
    form.ClientWidth = 100;
    form.ClientHeight = 50;
    auto* button = new vcl::TBitBtn(&form);
    button->OnClick = [](vcl::TObject*) {
        throw vcl::Exception("Kann Backup Datei nicht erzeugen");
    };
    vcl::QtFormWindow window(form);
    window.ButtonFor(*button)->click();
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_TRUE(ui.Boxes[0].Error);
    // The box adds the full stop; the exception's own message has none.
    EXPECT_EQ(ui.Boxes[0].Text, "Kann Backup Datei nicht erzeugen.");
}

// The buttons are created in the reverse of their tab order, so a focus chain that merely followed
// creation would fail here.
TEST(QtWindow, ButtonsFollowTheirTabOrder) {
    App();
    vcl::TForm form(nullptr);
    auto* second = new vcl::TBitBtn(&form);
    second->TabOrder = 1;
    auto* first = new vcl::TBitBtn(&form);
    first->TabOrder = 0;
    vcl::QtFormWindow window(form);
    EXPECT_EQ(window.ButtonFor(*first)->nextInFocusChain(), window.ButtonFor(*second));
}

TEST(QtUserInterface, FilterBecomesQtNameFilters) {
    // The filter string alternates description and pattern, split at the bars. The pattern goes in
    // brackets after its description, and semicolons between patterns become spaces, as Qt's name
    // filters expect.
    EXPECT_EQ(vcl::NameFiltersFromFilter("*.dat|*.dat"), QStringList{"*.dat (*.dat)"});
    EXPECT_EQ(vcl::NameFiltersFromFilter("Anlagen|*.dat;*.old|Alle|*"),
              (QStringList{"Anlagen (*.dat *.old)", "Alle (*)"}));
    EXPECT_TRUE(vcl::NameFiltersFromFilter("").isEmpty());
}

class QtMenuTest : public ::testing::Test {
protected:
    vcl::TMenuItem* Item(vcl::TMenuItem& parent, const std::string& caption) {
        auto* item = new vcl::TMenuItem(&menu);
        item->Caption = caption;
        // The caption is captured by value because the parameter may refer to a temporary that is
        // gone long before the click.
        item->OnClick = [this, caption](vcl::TObject*) { clicked.push_back(caption); };
        parent.Add(item);
        return item;
    }

    vcl::TPopupMenu menu{nullptr};
    // Captions of the items whose OnClick ran, in order of clicking.
    std::vector<std::string> clicked;
};

TEST_F(QtMenuTest, MenuTreeHonoursCaptionsStateSeparatorsAndSubMenus) {
    App();
    Item(menu.Items(), "FHAE");
    Item(menu.Items(), "-");
    Item(menu.Items(), "Gesperrt")->Enabled = false;
    Item(menu.Items(), "Versteckt")->Visible = false;
    vcl::TMenuItem* sub = Item(menu.Items(), "Andere");
    Item(*sub, "FAE");

    QMenu qmenu;
    vcl::TMenuItem* chosen = nullptr;
    vcl::FillQMenu(qmenu, menu.Items(), chosen);
    QList<QAction*> actions = qmenu.actions();
    // Five items were added at the top level, but the hidden one gets no action, so "Andere" moves
    // up to index 3.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(U(actions[0]->text()), "FHAE");
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(U(actions[2]->text()), "Gesperrt");
    EXPECT_FALSE(actions[2]->isEnabled());
    ASSERT_NE(actions[3]->menu(), nullptr);
    EXPECT_EQ(U(actions[3]->text()), "Andere");
    QAction* nested = actions[3]->menu()->actions().at(0);
    EXPECT_EQ(U(nested->text()), "FAE");

    // Triggering an action merely records its item in chosen, which was handed to FillQMenu by
    // reference and so has to outlive the trigger. Running OnClick is left to the caller.
    nested->trigger();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Caption, "FAE");
    EXPECT_TRUE(clicked.empty()) << "the item is clicked only after the menu has closed";
}

TEST_F(QtMenuTest, PresentPopupClicksTheChosenItemAfterTheMenuCloses) {
    App();
    Item(menu.Items(), "FHAE");
    Item(menu.Items(), "Status");
    vcl::QtUserInterface ui;
    bool seenOpen = false;
    // The timer cannot fire until an event loop runs, which first happens inside PresentPopup,
    // when the menu is already open.
    QTimer::singleShot(0, [&] {
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (open == nullptr) {
            return;
        }
        seenOpen = true;
        open->actions().at(1)->trigger();
        // trigger() does not close a menu by itself; without this call PresentPopup would go on
        // waiting.
        open->close();
    });
    ui.PresentPopup(menu, {30, 40});
    // Without this flag, a popup that never appeared would be harder to tell from a click that got
    // lost.
    EXPECT_TRUE(seenOpen);
    EXPECT_EQ(clicked, std::vector<std::string>{"Status"});
}

TEST_F(QtMenuTest, ErrorInAMenuHandlerGoesToTheStandardErrorBox) {
    App();
    // Replaces the handler that Item() set, so nothing is recorded in clicked.
    Item(menu.Items(), "FHAE")->OnClick = [](vcl::TObject*) { throw vcl::ERangeError(); };
    vcl::QtUserInterface qtUi;
    apptest::ScriptedUserInterface boxes;
    // Two interfaces take part: qtUi shows the real menu, while the installed scripted one
    // receives the error box, which would otherwise open and wait for a user.
    vcl::ScopedUserInterface installed(boxes);
    QTimer::singleShot(0, [] {
        if (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            open->actions().at(0)->trigger();
            open->close();
        }
    });
    qtUi.PresentPopup(menu, {0, 0});
    EXPECT_EQ(boxes.Boxes,
              (std::vector<apptest::ScriptedUserInterface::Box>{{true, "Range check error."}}));
}

TEST(QtUserInterface, WaitCursorIsShownOnceAndRemovedAgain) {
    App();
    vcl::QtUserInterface ui;
    ui.SetCursor(vcl::TCursor::crHourGlass);
    // Qt stacks override cursors and each restore removes one. A second push here would leave the
    // wait cursor standing after the single crDefault below.
    ui.SetCursor(vcl::TCursor::crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui.SetCursor(vcl::TCursor::crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace

namespace {

// The modal box that opens next: its window title, text and button texts; it is closed.
struct SeenBox {
    std::string Title;
    // Filled for a QMessageBox only; other dialogs leave it empty.
    std::string Text;
    std::vector<std::string> Buttons;
    int Width = 0;
};

// Call this directly before opening the box. The timer fires in the box's own event loop and
// writes through the reference, so the SeenBox must still exist then. If no modal widget is
// active, it stays as it was.
void CloseNextModalBox(SeenBox& seen) {
    QTimer::singleShot(0, [&seen] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr) {
            return;
        }
        seen.Title = U(box->windowTitle());
        seen.Width = box->width();
        if (auto* message = qobject_cast<QMessageBox*>(box)) {
            seen.Text = U(message->text());
        }
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            seen.Buttons.push_back(U(button->text()));
        }
        // Rejecting ends the modal loop, so the call that opened the box returns as if the user
        // had cancelled.
        qobject_cast<QDialog*>(box)->reject();
    });
}

} // namespace

// The converter's boxes read German and carry its name, as its window does.
TEST(QtUserInterface, BoxesAreTitledWithTheProgramsNameAndSpeakGerman) {
    App();
    // The display name belongs to the shared application, so it is kept here and put back at the
    // end.
    const QString displayName = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName("Zolt-Umsetzer");
    ASSERT_TRUE(vcl::LoadGermanQtTexts(App()))
        << "Qt's German texts are missing: install qt6-translations-l10n";
    vcl::QtUserInterface ui;

    SeenBox warning;
    CloseNextModalBox(warning);
    ui.ShowWarning("Die Datei ist unvollständig oder beschädigt");
    EXPECT_EQ(warning.Title, "Zolt-Umsetzer");
    EXPECT_EQ(warning.Text, "Die Datei ist unvollständig oder beschädigt");

    SeenBox input;
    CloseNextModalBox(input);
    // Cancelling yields no value at all, not the suggested "4711".
    EXPECT_EQ(ui.InputQuery("Zugnummer eingeben", "Zugnummer:", "4711"), std::nullopt);
    EXPECT_EQ(input.Title, "Zugnummer eingeben");
    EXPECT_NE(std::find(input.Buttons.begin(), input.Buttons.end(), "Abbrechen"),
              input.Buttons.end())
        << ::testing::PrintToString(input.Buttons);
    // The dialog has to be at least 100 pixels wider than its title text, not merely wide enough
    // for its contents.
    EXPECT_GE(input.Width,
              QFontMetrics(QApplication::font()).horizontalAdvance("Zugnummer eingeben") + 100);
    QGuiApplication::setApplicationDisplayName(displayName);
}

namespace {

// A large font stands for a high scale: the file dialog asks for more room than the screen
// has, and still opens whole inside the free area, its buttons reachable.
TEST(QtUserInterface, TheOpenDialogFitsTheScreenAtAnyScale) {
    App();
    const QFont font = QApplication::font();
    QFont large = font;
    large.setPointSize(font.pointSize() * 4);
    QApplication::setFont(large);
    vcl::QtUserInterface ui;
    QRect seen;
    // The delay gives the dialog time to be laid out and placed before its frame is measured.
    QTimer::singleShot(50, [&seen] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            seen = dialog->frameGeometry();
            qobject_cast<QDialog*>(dialog)->reject();
        }
    });
    EXPECT_EQ(ui.ExecuteOpenDialog({"*.dat|*.dat", "dat", "", ""}), std::nullopt);
    // Later tests share the application and expect its normal font size.
    QApplication::setFont(font);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // An empty rectangle means the timer found no dialog, so there is nothing to compare.
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(available.contains(seen))
        << seen.x() << "," << seen.y() << " " << seen.width() << "x" << seen.height();
}

} // namespace
