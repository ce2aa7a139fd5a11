#pragma once

#include <zolt/panel/Scene.h>
#include <zolt/panel/qt/SceneEditorWidget.h>
#include <zolt/platform/CommandLine.h>

#include <QMainWindow>
#include <QTimer>
#include <ostream>
#include <string>

class QMenu;

namespace zolt {

// The window of zolt-panel edit: the editor widget with the menus Datei, Bearbeiten,
// Anordnen, Ansicht and Prüfen. The title names the scene and marks unsaved changes; closing
// with unsaved changes asks whether to save them. Unsaved changes are saved now and then as
// SceneAutosavePath, which the next start offers; the zoom is remembered per scene, the recent
// scenes per user.
class EditorWindow : public QMainWindow {
public:
    // Throws SceneError for a scene that cannot be used.
    explicit EditorWindow(const Scene& scene, QWidget* parent = nullptr);
    ~EditorWindow() override;
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    SceneEditorWidget& EditorWidget() const { return *editor_; }

    // Saves under the scene's name, or asks for one; false when nothing was saved.
    bool Save();
    bool SaveAs();

    // How often unsaved changes are saved for recovery.
    static constexpr int kAutosaveMilliseconds = 30000;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool SaveTo(const std::string& path);
    void ShowTitle();
    void FillRecent();

    SceneEditorWidget* editor_;
    QMenu* recent_;
    QTimer autosave_;
};

// Opens the scene at `path` in a new editor window (offering its autosaved state when there is
// one) and shows it; on an error says so over `parent` and returns null.
EditorWindow* OpenEditorWindow(const std::string& path, QWidget* parent = nullptr);

// zolt-panel edit: opens the scene's window and runs the event loop until the last editor
// window closes. A scene that cannot be opened is reported on `err`. Needs a QApplication.
vcl::ExitStatus EditScene(const std::string& path, std::ostream& err);

} // namespace zolt
