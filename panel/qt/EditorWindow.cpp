/*
 * Provides the main window of the scene editor and the two ways to open it. EditScene checks the
 * scene for the command line, opens a window and runs the event loop; OpenEditorWindow also serves
 * the menus and offers to restore an autosaved state. The window wires the editor widget's actions
 * into menus and passes saving, autosaving and restoring on to the widget's SceneEditor. Recent
 * scenes and zoom factors live in one QSettings store that all windows share.
 */
#include <zolt/panel/SceneEditor.h>
#include <zolt/panel/qt/EditorWindow.h>
#include <zolt/platform/Files.h>
#include <zolt/platform/qt/QtConversions.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QUrl>
#include <filesystem>

namespace zolt {

namespace {

// The recent list is cut to this length whenever a scene is remembered.
constexpr int kRecentScenes = 8;

QSettings Settings() {
    return QSettings("zolt", "zolt-panel");
}

// The key a scene's own settings are kept under: its absolute path, encoded as one key.
QString SceneKey(const std::string& path) {
    // QSettings reads a slash in a key as a group separator, so the path is percent-encoded:
    // /a/b.json becomes %2Fa%2Fb.json and stays a single key.
    return QString::fromLatin1(
        QUrl::toPercentEncoding(QFileInfo(vcl::ToQString(path)).absoluteFilePath()));
}

void Remember(const std::string& path) {
    QSettings settings = Settings();
    QStringList recent = settings.value("Zuletzt").toStringList();
    const QString absolute = QFileInfo(vcl::ToQString(path)).absoluteFilePath();
    // Removing before prepending moves a known scene to the front instead of listing it twice:
    // with A, B, C stored, remembering C gives C, A, B.
    recent.removeAll(absolute);
    recent.prepend(absolute);
    settings.setValue("Zuletzt", recent.mid(0, kRecentScenes));
}

} // namespace

EditorWindow::EditorWindow(const Scene& scene, QWidget* parent)
    : QMainWindow(parent), editor_(new SceneEditorWidget(scene, this)) {
    // The window deletes itself once a close is accepted, so it has to be created with new and
    // nobody else may delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    setCentralWidget(editor_);
    SceneEditorWidget& e = *editor_;

    QMenu* file = menuBar()->addMenu("&Datei");
    file->addAction("&Neu …", QKeySequence::New, this, [this] {
        const QString path =
            QFileDialog::getSaveFileName(this, "Neue Szene", QString(), "Szenen (*.json)");
        if (!path.isEmpty()) {
            // The new scene gets a window of its own and this one stays open; passing this only
            // places a possible error box.
            OpenEditorWindow(vcl::FromQString(path), this);
        }
    });
    file->addAction("Ö&ffnen …", QKeySequence::Open, this, [this] {
        const QString path =
            QFileDialog::getOpenFileName(this, "Szene öffnen", QString(), "Szenen (*.json)");
        if (!path.isEmpty()) {
            OpenEditorWindow(vcl::FromQString(path), this);
        }
    });
    recent_ = file->addMenu("&Zuletzt geöffnet");
    // Filled each time the menu opens, so scenes remembered by other windows in the meantime
    // appear too.
    connect(recent_, &QMenu::aboutToShow, this, [this] { FillRecent(); });
    file->addSeparator();
    file->addAction("&Speichern", QKeySequence(Qt::CTRL | Qt::Key_S), this, [this] { Save(); });
    file->addAction("Speichern &unter …", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this,
                    [this] { SaveAs(); });
    file->addSeparator();
    file->addAction("&Beenden", QKeySequence(Qt::CTRL | Qt::Key_Q), this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu("&Bearbeiten");
    edit->addActions({&e.UndoAction(), &e.RedoAction()});
    edit->addSeparator();
    edit->addActions({&e.CutAction(), &e.CopyAction(), &e.PasteAction(), &e.DuplicateAction(),
                      &e.DeleteAction()});
    edit->addSeparator();
    edit->addAction(&e.SelectAllAction());

    QMenu* arrange = menuBar()->addMenu("&Anordnen");
    // The separator goes in front of index 6, so the first six actions form one group and the rest
    // another.
    for (std::size_t i = 0; i < e.ArrangeActions().size(); ++i) {
        // Aligning and distributing apart.
        if (i == 6) {
            arrange->addSeparator();
        }
        arrange->addAction(e.ArrangeActions()[i]);
    }
    arrange->addSeparator();
    arrange->addActions({&e.BringToFrontAction(), &e.SendToBackAction()});

    QMenu* view = menuBar()->addMenu("A&nsicht");
    view->addAction(&e.OperateAction());
    view->addSeparator();
    view->addActions({&e.ZoomInAction(), &e.ZoomOutAction(), &e.ActualSizeAction()});

    menuBar()->addAction(&e.CheckAction());

    connect(editor_, &SceneEditorWidget::Changed, this, [this] { ShowTitle(); });
    // The key is worked out at each change from the path the editor has at that moment, not from
    // the one it was opened with.
    connect(editor_, &SceneEditorWidget::ZoomChanged, this, [this](int zoom) {
        QSettings settings = Settings();
        settings.setValue("Vergrößerung/" + SceneKey(editor_->Editor().Path()), zoom);
    });
    // A scene without a stored factor starts at kMinZoom.
    editor_->SetZoom(
        Settings().value("Vergrößerung/" + SceneKey(editor_->Editor().Path()), kMinZoom).toInt());

    autosave_.setInterval(kAutosaveMilliseconds);
    // The timer keeps running while nothing has changed; the test keeps an unmodified scene from
    // leaving a recovery copy behind.
    connect(&autosave_, &QTimer::timeout, this, [this] {
        if (editor_->Editor().Modified()) {
            editor_->Editor().Autosave();
        }
    });
    autosave_.start();
    ShowTitle();
    Remember(editor_->Editor().Path());
    editor_->Canvas().setFocus();
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::ShowTitle() {
    const std::string name = std::filesystem::path(editor_->Editor().Path()).filename().string();
    // Qt replaces the [*] placeholder with its modified mark while setWindowModified is true and
    // hides it otherwise, so the title must contain it.
    setWindowTitle(vcl::ToQString(vcl::PrintablePath(name)) + "[*] – zolt-panel");
    setWindowModified(editor_->Editor().Modified());
}

void EditorWindow::FillRecent() {
    recent_->clear();
    for (const QString& path : Settings().value("Zuletzt").toStringList()) {
        // The path is captured by value, because the action outlives the loop variable.
        recent_->addAction(path, this,
                           [this, path] { OpenEditorWindow(vcl::FromQString(path), this); });
    }
}

bool EditorWindow::Save() {
    return SaveTo(editor_->Editor().Path());
}

// A cancelled dialog gives an empty path and counts as not saved.
bool EditorWindow::SaveAs() {
    const QString path = QFileDialog::getSaveFileName(
        this, "Szene speichern unter", vcl::ToQString(editor_->Editor().Path()), "Szenen (*.json)");
    return !path.isEmpty() && SaveTo(vcl::FromQString(path));
}

bool EditorWindow::SaveTo(const std::string& path) {
    // Message and Written are independent: a written file may still carry a warning. The caller
    // learns only whether the file was written.
    const SceneWriteResult result = editor_->Editor().Save(path);
    if (!result.Message.empty()) {
        // Written but not confirmed on the disk is a warning; not written an error.
        if (result.Written) {
            QMessageBox::warning(this, windowTitle(), vcl::ToQString(result.Message));
        } else {
            QMessageBox::critical(this, windowTitle(), vcl::ToQString(result.Message));
        }
    }
    if (result.Written) {
        Remember(path);
    }
    return result.Written;
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    SceneEditor& editor = editor_->Editor();
    if (editor.Modified()) {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            this, windowTitle(),
            vcl::ToQString("Die Änderungen an " +
                           std::filesystem::path(editor.Path()).filename().string() +
                           " sind nicht gespeichert. Speichern?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        // The window stays open on Cancel and also when the chosen save fails, so the changes are
        // not lost. Discard goes on to the cleanup below.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !Save())) {
            event->ignore();
            return;
        }
    }
    // Stopped before the copy is removed: the window is deleted only later, and a timeout in
    // between could write the copy again.
    autosave_.stop();
    editor.RemoveAutosave();
    event->accept();
}

EditorWindow* OpenEditorWindow(const std::string& path, QWidget* parent) {
    try {
        // Created without a parent, so it does not close along with the window it was opened from;
        // parent is used only for the error box.
        auto* window = new EditorWindow(OpenSceneForEditing(path));
        const std::string autosave = SceneAutosavePath(path);
        // A regular close removes the copy, so one that is still there points to a session that
        // ended otherwise.
        if (vcl::SystemFiles().Exists(autosave)) {
            const QMessageBox::StandardButton answer = QMessageBox::question(
                window, window->windowTitle(),
                vcl::ToQString("Für " + std::filesystem::path(path).filename().string() +
                               " gibt es einen automatisch gesicherten Stand mit Änderungen, "
                               "die nicht gespeichert wurden (das Programm wurde nicht "
                               "regulär beendet). Diesen Stand wiederherstellen?"));
            // The box offers Yes and No by default. Any answer other than Yes deletes the copy, so
            // the question does not come back at the next start.
            if (answer == QMessageBox::Yes) {
                window->EditorWidget().Editor().Restore(LoadScene(autosave));
            } else {
                window->EditorWidget().Editor().RemoveAutosave();
            }
        }
        // Room for palette, panel and sheet, within the screen; the panel scrolls inside.
        const QSize wanted(1200, 800);
        // Bounded to nine tenths of the free screen area: with 1280 x 720 available, the wanted
        // 1200 x 800 becomes 1152 x 648.
        window->resize(window->screen() != nullptr
                           ? wanted.boundedTo(window->screen()->availableGeometry().size() * 9 / 10)
                           : wanted);
        window->show();
        return window;
    } catch (const SceneError& e) {
        QMessageBox::critical(parent, "zolt-panel", vcl::ToQString(e.what()));
        return nullptr;
    }
}

vcl::ExitStatus EditScene(const std::string& path, std::ostream& err) {
    try {
        // Checked here too, so that the command line says what is wrong before a window opens.
        const SceneEditor check(OpenSceneForEditing(path));
    } catch (const SceneFileUnreadable& e) {
        // An unreadable file ends in Failure, while a file that was read but holds no usable scene
        // ends in Refused.
        err << e.what() << "\n";
        return vcl::ExitStatus::Failure;
    } catch (const SceneError& e) {
        err << e.what() << "\n";
        return vcl::ExitStatus::Refused;
    }
    // Opening reads the scene a second time and can still fail; the user has then already seen the
    // message box.
    if (OpenEditorWindow(path) == nullptr) {
        return vcl::ExitStatus::Refused;
    }
    return QApplication::exec() == 0 ? vcl::ExitStatus::Ok : vcl::ExitStatus::Failure;
}

} // namespace zolt
