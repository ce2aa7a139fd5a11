#pragma once

#include "panel/Panel.h"
#include "platform/Controls.h"

#include <QWidget>
#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zolt {

// The live panel: paints the controls through the Qt canvas, answers their repaints at once
// and passes mouse gestures to the control under the cursor (the last one in scene order
// wins where controls overlap). An error escaping a control goes to the standard error box.
class PanelWidget : public QWidget, public vcl::TControlParent {
public:
    explicit PanelWidget(Panel& panel, QWidget* parent = nullptr);
    ~PanelWidget() override;

    // Runs after every gesture, so the window can show what the controls wrote to the host.
    std::function<void()> AfterGesture;

    void RepaintControl(vcl::TGraphicControl& control) override;
    vcl::TPoint ClientOrigin() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    template <class F> void Gesture(F&& gesture);

    Panel& panel_;
    int pressed_ = -1;
};

// The host window around the panel: command line, "Verarbeiten" and "Abbrechen", prompt and
// status texts, the processed-command log and the "Bedienflächen anzeigen" check boxes.
class PanelWindow : public QWidget {
public:
    explicit PanelWindow(Panel& panel, QWidget* parent = nullptr);

    PanelWidget& Surface() const { return *surface_; }
    QLineEdit& CommandLineEdit() const { return *commandLine_; }
    QPushButton& ProcessButton() const { return *process_; }
    QPushButton& CancelButton() const { return *cancel_; }
    QPlainTextEdit& Log() const { return *log_; }

    // Shows the host's items as they are now.
    void SyncFromHost();
    // "Verarbeiten": the command line goes to the log and is cleared; then as Cancel.
    void Process();
    // "Abbrechen": clears the pending input, route entry, selections and the buttons.
    void Cancel();

private:
    Panel& panel_;
    PanelWidget* surface_;
    QLineEdit* commandLine_;
    QPushButton* process_;
    QPushButton* cancel_;
    QLabel* prompt_;
    QLabel* status_;
    QPlainTextEdit* log_;
};

// Opens the panel window with the Qt user interface installed and runs the event loop
// until the window closes. Needs a QApplication. Returns the loop's exit code.
int ShowPanel(Panel& panel, const std::string& scenePath);

// The title of the window that shows the scene at `scenePath`: its file name, then the tool.
QString PanelWindowTitle(const std::string& scenePath);

} // namespace zolt
