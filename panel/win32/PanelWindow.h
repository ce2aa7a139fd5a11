#pragma once

// zolt-panel show on Windows: the live panel as a Win32 window, painted by the system's GDI.

#include "panel/CommandEntry.h"
#include "panel/Panel.h"
#include "platform/CommandLine.h"
#include "platform/Controls.h"
#include "platform/Types.h"
#include "platform/win32/Win32Controls.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

struct HWND__;
struct HFONT__;
struct HACCEL__;

namespace zolt {

// The scales of the panel view: whole factors, so that each pixel of the panel becomes a
// square block of pixels and nothing is blended.
inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 4;

// The panel in a scrolling child window: painted once at its own size into a picture through
// the GDI canvas, shown `Zoom` times enlarged. Answers the controls' repaints at once and
// passes the mouse to the control under it (the last one in scene order wins where controls
// overlap), in the panel's own coordinates whatever the scale.
class PanelView final : public vcl::TControlParent {
public:
    PanelView(Panel& panel, HWND__* parent, int id);
    ~PanelView() override;
    PanelView(const PanelView&) = delete;
    PanelView& operator=(const PanelView&) = delete;

    HWND__* Handle() const { return window_; }
    int Zoom() const { return zoom_; }
    // Sets the scale (clamped to kMinZoom..kMaxZoom), keeping the panel point under `anchor`
    // (a client point of the view) where it is.
    void SetZoom(int zoom, vcl::TPoint anchor);
    // The size the view needs to show the whole panel at its scale, frame included.
    vcl::TSize ContentSize() const;
    // Paints the panel again and shows it at once.
    void Refresh();

    // Runs before a press reaches a control, and after every gesture that reached one.
    std::function<void()> BeforePress;
    std::function<void()> AfterGesture;
    // Runs when the scale changed.
    std::function<void()> ZoomChanged;

    void RepaintControl(vcl::TGraphicControl& control) override;
    vcl::TPoint ClientOrigin() const override;

private:
    vcl::ControlHit HitAt(vcl::TPoint client) const;
    void Paint();
    void UpdateScrollBars();
    void ScrollTo(int x, int y);
    void Scroll(int bar, unsigned request);
    void Wheel(int delta, bool horizontal, bool zoom, vcl::TPoint screen);
    static long long __stdcall Procedure(HWND__* window, unsigned message,
                                         unsigned long long wParam, long long lParam);

    Panel& panel_;
    HWND__* window_ = nullptr;
    vcl::DibPicture picture_;
    bool stale_ = true;
    int zoom_ = 1;
    vcl::TPoint scroll_;
    int wheelRest_ = 0;
    std::string paintError_;
    vcl::Win32ControlMouse mouse_;
};

// The host window around the panel: the view, below it the command line, "Verarbeiten" and
// "Abbrechen", the prompt and status texts, the processed-command log and the "Bedienflächen
// anzeigen" check boxes, each bound to its host item. The window fits the panel at its scale
// and never exceeds the work area of the screen.
class PanelWindow {
public:
    PanelWindow(Panel& panel, const std::string& title);
    ~PanelWindow();
    PanelWindow(const PanelWindow&) = delete;
    PanelWindow& operator=(const PanelWindow&) = delete;

    HWND__* Handle() const { return window_; }
    PanelView& View() { return *view_; }

    // Shows the host's items as they are now.
    void SyncFromHost();
    // "Verarbeiten" and "Abbrechen" as CommandEntry does them; the processed command goes to
    // the log.
    void Process();
    void Cancel();

    // Shows the window and runs the message loop until it is closed; the exit code.
    int Run();

private:
    struct Metrics;
    // Makes the window's parts; Release frees what there is of them.
    void Build();
    void Release();
    Metrics Measure() const;
    // Sizes the window to show the whole panel where the work area allows, and keeps it on
    // the work area.
    void Fit();
    void Layout();
    void Command(int id, unsigned notification);
    void AppendToLog(const std::string& line);
    // Shows the host's items after either button and gives the command line the focus.
    void AfterEntry();
    static long long __stdcall Procedure(HWND__* window, unsigned message,
                                         unsigned long long wParam, long long lParam);

    Panel& panel_;
    CommandEntry entry_;
    HWND__* window_ = nullptr;
    HFONT__* font_ = nullptr;
    HACCEL__* accelerators_ = nullptr;
    std::unique_ptr<PanelView> view_;
    HWND__* commandLine_ = nullptr;
    HWND__* process_ = nullptr;
    HWND__* cancel_ = nullptr;
    HWND__* prompt_ = nullptr;
    HWND__* status_ = nullptr;
    HWND__* log_ = nullptr;
    HWND__* group_ = nullptr;
    struct Box {
        HWND__* Window;
        HostCheckBox* Item;
    };
    std::vector<Box> boxes_;
    bool syncing_ = false;
};

// The title of the window that shows the scene at `scenePath`: its file name, then the tool.
std::string PanelWindowTitle(const std::string& scenePath);

// zolt-panel show: opens the panel built from the scene at `scenePath` in its window, with the
// Win32 user interface installed, until the window is closed. A window that cannot be made is
// reported on `err` as a failure.
vcl::ExitStatus ShowPanel(Panel& panel, const std::string& scenePath, std::ostream& err);

} // namespace zolt
