#pragma once

// zolt-panel show on Windows: the live panel as a Win32 window, painted by the system's GDI.

#include <zolt/panel/Panel.h>
#include <zolt/panel/PanelCommandLine.h>
#include <zolt/panel/PanelSession.h>
#include <zolt/platform/CommandLine.h>
#include <zolt/platform/Controls.h>
#include <zolt/platform/Types.h>
#include <zolt/platform/win32/Win32Controls.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct HWND__;
struct HFONT__;
struct HACCEL__;

namespace zolt {

// The panel in a scrolling child window: painted at its own size into a picture through the
// GDI canvas, shown `Zoom` times enlarged. The session's repaint requests paint their
// rectangle of the picture and show it at once; the mouse goes to the session in view
// coordinates, the panel scaled.
class PanelView final : private PanelObserver {
public:
    PanelView(PanelSession& session, HWND__* parent, int id);
    ~PanelView() override;
    PanelView(const PanelView&) = delete;
    PanelView& operator=(const PanelView&) = delete;

    HWND__* Handle() const { return window_; }
    int Zoom() const { return session_.Zoom(); }
    // Sets the scale (clamped to kMinZoom..kMaxZoom), keeping the panel point under `anchor`
    // (a client point of the view) where it is.
    void SetZoom(int zoom, vcl::TPoint anchor);
    // The size the view needs to show the whole panel at its scale, frame included.
    vcl::TSize ContentSize() const { return session_.ViewSize(); }
    // Controls painted into the picture since the window opened, for the tests.
    std::size_t ControlPaints() const { return controlPaints_; }

    // Runs when the scale changed.
    std::function<void()> ZoomChanged;

private:
    void RepaintRequested(const vcl::TRect& area) override;
    // Paints the panel pixels of `area` into the picture.
    void PaintPicture(const vcl::TRect& area);
    void Paint();
    void UpdateScrollBars();
    void ScrollTo(int x, int y);
    void Scroll(int bar, unsigned request);
    void Wheel(int delta, bool horizontal, bool zoom, vcl::TPoint screen);
    vcl::TPoint ViewPoint(long long lParam) const;
    static long long __stdcall Procedure(HWND__* window, unsigned message,
                                         unsigned long long wParam, long long lParam);

    PanelSession& session_;
    HWND__* window_ = nullptr;
    vcl::DibPicture picture_;
    vcl::TPoint scroll_;
    std::string paintError_;
    std::size_t controlPaints_ = 0;
};

// The host window around the panel: the view, below it the command line, "Verarbeiten" and
// "Abbrechen", the prompt and status texts, the processed-command log and the "Bedienflächen
// anzeigen" check boxes, each bound to its host item. The window fits the panel at its scale
// and never exceeds the work area of the screen.
class PanelWindow final : private PanelObserver {
public:
    PanelWindow(Panel& panel, const std::string& title);
    ~PanelWindow() override;
    PanelWindow(const PanelWindow&) = delete;
    PanelWindow& operator=(const PanelWindow&) = delete;

    HWND__* Handle() const { return window_; }
    PanelView& View() { return *view_; }
    PanelSession& Session() { return session_; }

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
    void HostItemChanged(std::string_view item) override;
    void CommandWritten(const std::string& command) override;
    // Shows the host's items as they are now.
    void ShowHostItems();
    static long long __stdcall Procedure(HWND__* window, unsigned message,
                                         unsigned long long wParam, long long lParam);

    PanelSession session_;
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
vcl::ExitStatus ShowPanel(Panel& panel, const std::string& scenePath, const ShowRequest& request,
                          std::ostream& err);

} // namespace zolt
