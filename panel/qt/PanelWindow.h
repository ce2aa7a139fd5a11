#pragma once

#include <zolt/panel/Panel.h>
#include <zolt/panel/PanelCommandLine.h>
#include <zolt/panel/PanelSession.h>
#include <zolt/panel/qt/PanelWidget.h>

#include <QMargins>
#include <QScrollArea>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace zolt {

// The host window of zolt-panel show: the panel (PanelWidget) in a scroll area, below it the
// command line with "Verarbeiten" and "Abbrechen" and the zoom, the prompt and status texts,
// the processed-command log and the "Bedienflächen anzeigen" check boxes. What the command
// line, the buttons, the log and the boxes do is the panel session's; this window passes
// the edits and clicks on and shows each change as the session reports it. The panel has the
// keyboard focus when the window opens (PanelWidget's keys); Tab leads on to the command
// line. Ctrl+plus, Ctrl+minus and Ctrl+0 zoom the panel wherever the focus is in the window;
// Ctrl+Q closes it.
class PanelWindow : public QWidget, private PanelObserver {
public:
    explicit PanelWindow(Panel& panel, QWidget* parent = nullptr);
    ~PanelWindow() override;
    PanelWindow(const PanelWindow&) = delete;
    PanelWindow& operator=(const PanelWindow&) = delete;

    PanelWidget& Surface() const { return *surface_; }
    QScrollArea& SurfaceArea() const { return *area_; }
    QLineEdit& CommandLineEdit() const { return *commandLine_; }
    QPushButton& ProcessButton() const { return *process_; }
    QPushButton& CancelButton() const { return *cancel_; }
    QPlainTextEdit& Log() const { return *log_; }

    // "Verarbeiten" and "Abbrechen", as the session does them.
    void Process();
    void Cancel();

    // Sizes the window to show the whole panel where the screen has room, else as much of
    // it as fits with everything below the panel in view, and centres it: the window with
    // its frame lies within the screen's available area. Once fitted, the window fits again
    // when the window system frames it later.
    void FitToScreen();
    // Shows the window fitted to the screen, as show opens it.
    void ShowFitted();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void HostItemChanged(std::string_view item) override;
    void CommandWritten(const std::string& command) override;
    // Shows the host's items as they are now.
    void ShowHostItems();
    // The window system's frame around the window as far as it is known (none before it is
    // framed).
    QMargins Frame() const;
    void FitAgainOnceFramed();

    QScrollArea* area_;
    PanelWidget* surface_;
    QLineEdit* commandLine_;
    QPushButton* process_;
    QPushButton* cancel_;
    QSpinBox* zoom_;
    QLabel* prompt_;
    QLabel* status_;
    QPlainTextEdit* log_;
    std::vector<std::pair<HostCheckBox*, QCheckBox*>> boxes_;
    // The frame of the last fit; none before the first.
    std::optional<QMargins> fittedFrame_;
};

// Opens the panel window fitted to the screen with the Qt user interface installed and runs
// the event loop until the window closes. Needs a QApplication. Returns the loop's exit code.
int ShowPanel(Panel& panel, const std::string& scenePath, const ShowRequest& request = {});

// The title of the window that shows the scene at `scenePath`: its file name, then the tool.
QString PanelWindowTitle(const std::string& scenePath);

} // namespace zolt
