#include <zolt/panel/ElementRegistry.h>
#include <zolt/panel/win32/PanelWindow.h>
#include <zolt/platform/Exceptions.h>
#include <zolt/platform/Files.h>
#include <zolt/platform/Forms.h>
#include <zolt/platform/UserInterface.h>
#include <zolt/platform/win32/Win32Files.h>
#include <zolt/platform/win32/Win32Forms.h>

// The wide forms of the resource names (IDC_ARROW, IDI_APPLICATION).
#define UNICODE
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <windowsx.h>
// <windows.h> maps TextOut to TextOutA or TextOutW; the canvas's own name must stay.
#undef TextOut

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace zolt {

namespace {

const wchar_t* const kWindowClass = L"ZoltPanelWindow";
const wchar_t* const kViewClass = L"ZoltPanelView";

// The child windows' ids; the check boxes follow kFirstBox in host-item order.
enum : int {
    kView = 100,
    kCommandLine,
    kProcess,
    kCancel,
    kPrompt,
    kStatus,
    kLog,
    kGroup,
    kFirstBox,
};
// What the zoom keys send (Ctrl with plus, minus or 0, on the main keys or the number pad).
enum : int { kZoomIn = 300, kZoomOut, kZoomReset, kClose };

// Posted by a paint that failed: the error box must not open inside WM_PAINT.
constexpr UINT kShowPaintError = WM_APP + 1;

// One step of the scroll bars' arrows and of the mouse wheel, in pixels of the view.
constexpr int kScrollStep = 20;

std::wstring Wide(const std::string& utf8) {
    // A text that is not UTF-8 still shows, with U+FFFD for what cannot be read.
    if (auto wide = vcl::WideFromUtf8(utf8)) {
        return *wide;
    }
    std::wstring wide(utf8.size(), L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                           wide.data(), static_cast<int>(wide.size()));
    wide.resize(static_cast<std::size_t>(std::max(length, 0)));
    return wide;
}

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void SetText(HWND window, const std::string& utf8) {
    const std::wstring text = Wide(utf8);
    if (WindowText(window) != text) {
        SetWindowTextW(window, text.c_str());
    }
}

SIZE TextSize(HWND window, HFONT font, const std::wstring& text) {
    const HDC dc = GetDC(window);
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return size;
}

RECT WorkArea() {
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// Without WS_CLIPCHILDREN: the group box paints only its frame and caption, the window
// paints the ground inside it.
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;

// The frame's share of a window's size around a client area.
SIZE FrameExtra() {
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// The scroll bars a view needs to show `content` in `inside`, its whole interior: one for
// each direction the content does not fit once the other bar has taken its room.
struct Bars {
    bool Across = false;
    bool Down = false;
};

Bars BarsFor(vcl::TSize content, vcl::TSize inside) {
    Bars bars;
    // A bar that appears in the second round cannot make the other one needed any more.
    for (int round = 0; round < 2; ++round) {
        bars.Across = content.cx > inside.cx - (bars.Down ? GetSystemMetrics(SM_CXVSCROLL) : 0);
        bars.Down = content.cy > inside.cy - (bars.Across ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    }
    return bars;
}

vcl::TSize FrameOfView() {
    return {2 * GetSystemMetrics(SM_CXEDGE), 2 * GetSystemMetrics(SM_CYEDGE)};
}

// The size of a view that shows `content` in at most `room`: the content, the frame and the
// scroll bars it needs there.
vcl::TSize ViewSize(vcl::TSize content, vcl::TSize room) {
    const vcl::TSize frame = FrameOfView();
    const Bars bars = BarsFor(content, {room.cx - frame.cx, room.cy - frame.cy});
    const std::int64_t width =
        std::int64_t{content.cx} + frame.cx + (bars.Down ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    const std::int64_t height =
        std::int64_t{content.cy} + frame.cy + (bars.Across ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    return {static_cast<std::int32_t>(std::clamp<std::int64_t>(width, 0, std::max(room.cx, 0))),
            static_cast<std::int32_t>(std::clamp<std::int64_t>(height, 0, std::max(room.cy, 0)))};
}

std::optional<PanelKey> KeyOf(unsigned virtualKey) {
    switch (virtualKey) {
    case VK_LEFT:
        return PanelKey::Left;
    case VK_RIGHT:
        return PanelKey::Right;
    case VK_UP:
        return PanelKey::Up;
    case VK_DOWN:
        return PanelKey::Down;
    case VK_RETURN:
    case VK_SPACE:
        return PanelKey::Activate;
    case VK_ESCAPE:
        return PanelKey::Escape;
    default:
        return std::nullopt;
    }
}

} // namespace

PanelView::PanelView(PanelSession& session, HWND parent, int id)
    : session_(session), picture_(session.ShownPanel().Size) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &PanelView::Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kViewClass;
    RegisterClassExW(&windowClass); // fails harmlessly when a view registered it before
    window_ =
        CreateWindowExW(WS_EX_CLIENTEDGE, kViewClass, L"",
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL, 0, 0, 0, 0,
                        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
    if (window_ == nullptr) {
        throw std::runtime_error("Kann das Fenster nicht anlegen (Fehler " +
                                 std::to_string(GetLastError()) + ")");
    }
    session_.ViewOrigin = [this] {
        POINT origin{-scroll_.X, -scroll_.Y};
        ClientToScreen(window_, &origin);
        return vcl::TPoint{origin.x, origin.y};
    };
    session_.AddObserver(*this);
    // The first paint reaches every control, also those the panel cannot show: a control's
    // paint captions its menus and sizes it.
    const vcl::TRect panel{0, 0, session_.ShownPanel().Size.cx, session_.ShownPanel().Size.cy};
    try {
        PaintPanel(
            session_.ShownPanel(), [&] { picture_.Clear(); },
            [&](std::size_t, const PanelElement& element) {
                vcl::PaintControlOn(picture_.Dc(), *element.Control, panel);
                ++controlPaints_;
            });
    } catch (const std::exception& e) {
        // Shown once the window is up; the picture keeps what was painted.
        paintError_ = e.what();
        PostMessageW(window_, kShowPaintError, 0, 0);
    }
}

PanelView::~PanelView() {
    session_.RemoveObserver(*this);
    session_.ViewOrigin = nullptr;
    if (IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void PanelView::SetZoom(int zoom, vcl::TPoint anchor) {
    const int before = session_.Zoom();
    const vcl::TPoint to = session_.ZoomAround(zoom, scroll_, anchor);
    if (session_.Zoom() == before) {
        return;
    }
    if (ZoomChanged) {
        ZoomChanged();
    }
    UpdateScrollBars();
    ScrollTo(to.X, to.Y);
    InvalidateRect(window_, nullptr, FALSE);
}

void PanelView::RepaintRequested(const vcl::TRect& area) {
    PaintPicture(area);
    // Shown at once, as a control's Repaint asks.
    const vcl::TRect shown = session_.ViewRect(area);
    const RECT client{shown.Left - scroll_.X, shown.Top - scroll_.Y, shown.Right - scroll_.X,
                      shown.Bottom - scroll_.Y};
    RedrawWindow(window_, &client, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void PanelView::PaintPicture(const vcl::TRect& area) {
    const HDC dc = picture_.Dc();
    try {
        vcl::TRect again = area;
        // A control that sized itself is painted again at its new size, and settles at once.
        for (int pass = 0; pass < kMaxPaints && again != vcl::TRect{}; ++pass) {
            const RECT black{again.Left, again.Top, again.Right, again.Bottom};
            FillRect(dc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            const vcl::TRect painted = again;
            again = PaintArea(session_.ShownPanel(), painted,
                              [&](const PanelElement& element, const vcl::TRect&) {
                                  vcl::PaintControlOn(dc, *element.Control, painted);
                                  ++controlPaints_;
                              });
        }
    } catch (const std::exception& e) {
        paintError_ = e.what();
        PostMessageW(window_, kShowPaintError, 0, 0);
    }
}

vcl::TPoint PanelView::ViewPoint(long long lParam) const {
    return {GET_X_LPARAM(lParam) + scroll_.X, GET_Y_LPARAM(lParam) + scroll_.Y};
}

void PanelView::Paint() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window_, &paint);
    const vcl::TRect area{paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right,
                          paint.rcPaint.bottom};
    picture_.ShowZoomed(dc, session_.Zoom(), {-scroll_.X, -scroll_.Y}, area);
    // Where the view is larger than the panel: the dark ground of a scrolling area.
    const vcl::TSize content = ContentSize();
    const HRGN outside = CreateRectRgnIndirect(&paint.rcPaint);
    const HRGN panelArea =
        CreateRectRgn(-scroll_.X, -scroll_.Y, content.cx - scroll_.X, content.cy - scroll_.Y);
    CombineRgn(outside, outside, panelArea, RGN_DIFF);
    FillRgn(dc, outside, GetSysColorBrush(COLOR_APPWORKSPACE));
    DeleteObject(panelArea);
    DeleteObject(outside);
    // The focus mark lies over the panel around the element, never on its pixels.
    const vcl::TRect frame = session_.ViewRect(session_.FocusFrame());
    if (GetFocus() == window_ && frame != vcl::TRect{}) {
        const int zoom = session_.Zoom();
        const HRGN ring = CreateRectRgn(frame.Left - scroll_.X, frame.Top - scroll_.Y,
                                        frame.Right - scroll_.X, frame.Bottom - scroll_.Y);
        const HRGN inner =
            CreateRectRgn(frame.Left + zoom - scroll_.X, frame.Top + zoom - scroll_.Y,
                          frame.Right - zoom - scroll_.X, frame.Bottom - zoom - scroll_.Y);
        CombineRgn(ring, ring, inner, RGN_DIFF);
        FillRgn(dc, ring, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DeleteObject(inner);
        DeleteObject(ring);
    }
    EndPaint(window_, &paint);
}

void PanelView::UpdateScrollBars() {
    // What the view shows is decided from its whole interior, as if it had no bars: the
    // client area of the moment lacks the room of the bars it had before.
    RECT outer{};
    GetWindowRect(window_, &outer);
    const vcl::TSize frame = FrameOfView();
    const vcl::TSize inside{outer.right - outer.left - frame.cx,
                            outer.bottom - outer.top - frame.cy};
    const vcl::TSize content = ContentSize();
    const Bars bars = BarsFor(content, inside);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = content.cx - 1;
    info.nPage = static_cast<UINT>(
        std::max(inside.cx - (bars.Down ? GetSystemMetrics(SM_CXVSCROLL) : 0), 0));
    SetScrollInfo(window_, SB_HORZ, &info, TRUE);
    info.nMax = content.cy - 1;
    info.nPage = static_cast<UINT>(
        std::max(inside.cy - (bars.Across ? GetSystemMetrics(SM_CYHSCROLL) : 0), 0));
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
    ScrollTo(scroll_.X, scroll_.Y);
}

void PanelView::ScrollTo(int x, int y) {
    const vcl::TSize content = ContentSize();
    RECT client{};
    GetClientRect(window_, &client);
    const vcl::TPoint limit{std::max<int>(0, content.cx - client.right),
                            std::max<int>(0, content.cy - client.bottom)};
    const vcl::TPoint to{std::clamp(x, 0, limit.X), std::clamp(y, 0, limit.Y)};
    if (to == scroll_) {
        return;
    }
    scroll_ = to;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    info.nPos = scroll_.X;
    SetScrollInfo(window_, SB_HORZ, &info, TRUE);
    info.nPos = scroll_.Y;
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
    InvalidateRect(window_, nullptr, FALSE);
}

void PanelView::Scroll(int bar, unsigned request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window_, bar, &info);
    int position = info.nPos;
    switch (request) {
    case SB_LINEUP:
        position -= kScrollStep;
        break;
    case SB_LINEDOWN:
        position += kScrollStep;
        break;
    case SB_PAGEUP:
        position -= static_cast<int>(info.nPage);
        break;
    case SB_PAGEDOWN:
        position += static_cast<int>(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return;
    }
    if (bar == SB_HORZ) {
        ScrollTo(position, scroll_.Y);
    } else {
        ScrollTo(scroll_.X, position);
    }
}

void PanelView::Wheel(int delta, bool horizontal, bool zoom, vcl::TPoint screen) {
    const int steps = session_.WheelNotches(delta);
    if (steps == 0) {
        return;
    }
    if (zoom) {
        POINT anchor{screen.X, screen.Y};
        ScreenToClient(window_, &anchor);
        SetZoom(session_.Zoom() + steps, {anchor.x, anchor.y});
    } else if (horizontal) {
        ScrollTo(scroll_.X + steps * 3 * kScrollStep, scroll_.Y);
    } else {
        ScrollTo(scroll_.X, scroll_.Y - steps * 3 * kScrollStep);
    }
}

LRESULT CALLBACK PanelView::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<PanelView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        const vcl::TMouseButton button = message == WM_LBUTTONDOWN   ? vcl::TMouseButton::mbLeft
                                         : message == WM_RBUTTONDOWN ? vcl::TMouseButton::mbRight
                                                                     : vcl::TMouseButton::mbMiddle;
        if (button == vcl::TMouseButton::mbLeft) {
            // The release belongs to the press, also outside the window.
            SetCapture(window);
            SetFocus(window);
        }
        self->session_.MouseDown(
            button,
            {(wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0, GetKeyState(VK_MENU) < 0},
            self->ViewPoint(lParam));
        return 0;
    }
    case WM_GETDLGCODE: {
        // The arrows, Enter and Escape are the panel's, not the dialog navigation's; Tab
        // still moves on.
        const auto* sent = reinterpret_cast<const MSG*>(lParam);
        if (sent != nullptr && sent->message == WM_KEYDOWN &&
            (sent->wParam == VK_RETURN || sent->wParam == VK_ESCAPE)) {
            return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTMESSAGE;
        }
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    }
    case WM_KEYDOWN: {
        const std::optional<PanelKey> key = KeyOf(static_cast<unsigned>(wParam));
        if (key && self->session_.Key(*key)) {
            return 0;
        }
        break;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        self->RepaintRequested(self->session_.FocusFrame());
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == window) {
            ReleaseCapture();
        }
        self->session_.MouseUp(vcl::TMouseButton::mbLeft, self->ViewPoint(lParam));
        return 0;
    case WM_CONTEXTMENU: {
        // From the keyboard (the menu key, Shift+F10): the focused element's menu.
        if (lParam == -1) {
            self->session_.Key(PanelKey::Menu);
            return 0;
        }
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(window, &point);
        self->session_.ContextMenu({point.x + self->scroll_.X, point.y + self->scroll_.Y},
                                   {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    }
    case WM_PAINT:
        self->Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case WM_SIZE:
        self->UpdateScrollBars();
        return 0;
    case WM_HSCROLL:
        self->Scroll(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_VSCROLL:
        self->Scroll(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        self->Wheel(GET_WHEEL_DELTA_WPARAM(wParam), (GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT) != 0,
                    (GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL) != 0,
                    {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSEHWHEEL:
        self->Wheel(GET_WHEEL_DELTA_WPARAM(wParam), true, false,
                    {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_SETCURSOR:
        if (vcl::ShowWaitCursor()) {
            return TRUE;
        }
        break;
    case kShowPaintError: {
        const std::string text = std::move(self->paintError_);
        vcl::UI().ShowError(vcl::StandardErrorText(text));
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The sizes the window's parts take in its font.
struct PanelWindow::Metrics {
    int Margin = 8;
    int Gap = 6;
    int Line = 0;
    int RowHeight = 0;
    int ProcessWidth = 0;
    int CancelWidth = 0;
    int LogHeight = 80;
    int BoxHeight = 0;
    int GroupHeight = 0;
    int MinWidth = 0;
    // Everything below the view: the rows, their gaps and the margin at the bottom.
    int Below = 0;
};

PanelWindow::Metrics PanelWindow::Measure() const {
    Metrics m;
    m.Line = TextSize(window_, font_, L"Äg").cy;
    m.RowHeight = std::max(m.Line + 10, 25);
    m.ProcessWidth = std::max<int>(75, TextSize(window_, font_, L"Verarbeiten").cx + 24);
    m.CancelWidth = std::max<int>(75, TextSize(window_, font_, L"Abbrechen").cx + 24);
    m.BoxHeight = m.Line + 6;
    m.GroupHeight = m.Line + m.BoxHeight + 16;
    // The boxes share the group's width equally: each part as wide as the widest box needs.
    int box = 0;
    for (const Box& each : boxes_) {
        box = std::max<int>(box, TextSize(window_, font_, WindowText(each.Window)).cx + 24);
    }
    const int boxes = static_cast<int>(boxes_.size()) * (box + 2 * m.Gap);
    const int row = 150 + m.ProcessWidth + m.CancelWidth + 2 * m.Gap;
    m.MinWidth = 2 * m.Margin + std::max(row, boxes + 2 * m.Gap);
    m.Below = m.Gap + m.RowHeight + m.Gap + 2 * (m.Line + 4) + m.Gap + m.LogHeight + m.Gap +
              m.GroupHeight + m.Margin;
    return m;
}

PanelWindow::PanelWindow(Panel& panel, const std::string& title) : session_(panel) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &PanelWindow::Procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass); // fails harmlessly when a window registered it before
    window_ = CreateWindowExW(0, kWindowClass, Wide(title).c_str(), kWindowStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, this);
    if (window_ == nullptr) {
        throw std::runtime_error("Kann das Fenster nicht anlegen (Fehler " +
                                 std::to_string(GetLastError()) + ")");
    }

    try {
        Build();
    } catch (...) {
        Release();
        throw;
    }
}

void PanelWindow::Build() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    font_ = CreateFontIndirectW(&metrics.lfMessageFont);

    view_ = std::make_unique<PanelView>(session_, window_, kView);
    // The panel's window is the host's main form: a level crossing opens its menus from the
    // form's position.
    session_.FormOrigin = [this] {
        RECT frame{};
        GetWindowRect(window_, &frame);
        return vcl::TPoint{frame.left, frame.top};
    };
    session_.AddObserver(*this);
    view_->ZoomChanged = [this] {
        if (!IsZoomed(window_)) {
            Fit();
        }
    };

    const auto child = [&](const wchar_t* className, const wchar_t* text, DWORD style,
                           DWORD exStyle, int id) {
        HWND made = CreateWindowExW(
            exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        if (made == nullptr) {
            throw std::runtime_error("Kann das Fenster nicht anlegen (Fehler " +
                                     std::to_string(GetLastError()) + ")");
        }
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        return made;
    };
    // Created in tab order.
    commandLine_ = child(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kCommandLine);
    process_ = child(L"BUTTON", L"Verarbeiten", WS_TABSTOP | BS_PUSHBUTTON, 0, kProcess);
    cancel_ = child(L"BUTTON", L"Abbrechen", WS_TABSTOP | BS_PUSHBUTTON, 0, kCancel);
    prompt_ = child(L"STATIC", L"", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, kPrompt);
    status_ = child(L"STATIC", L"", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, kStatus);
    log_ =
        child(L"EDIT", L"", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
              WS_EX_CLIENTEDGE, kLog);
    // The log keeps kLogLines commands of any length.
    SendMessageW(log_, EM_SETLIMITTEXT, 0, 0);
    group_ = child(L"BUTTON", L"Bedienflächen anzeigen", BS_GROUPBOX, 0, kGroup);
    for (const PanelCheckBox& each : session_.CheckBoxes()) {
        const std::wstring caption = Wide(each.Caption);
        const int id = kFirstBox + static_cast<int>(boxes_.size());
        HWND box = child(L"BUTTON", caption.c_str(), WS_TABSTOP | BS_AUTOCHECKBOX, 0, id);
        boxes_.push_back({box, each.Item});
    }

    const ACCEL keys[] = {
        {FCONTROL | FVIRTKEY, VK_OEM_PLUS, kZoomIn},
        {FCONTROL | FVIRTKEY, VK_ADD, kZoomIn},
        {FCONTROL | FVIRTKEY, VK_OEM_MINUS, kZoomOut},
        {FCONTROL | FVIRTKEY, VK_SUBTRACT, kZoomOut},
        {FCONTROL | FVIRTKEY, '0', kZoomReset},
        {FCONTROL | FVIRTKEY, VK_NUMPAD0, kZoomReset},
        {FCONTROL | FVIRTKEY, 'Q', kClose},
    };
    accelerators_ =
        CreateAcceleratorTableW(const_cast<ACCEL*>(keys), static_cast<int>(std::size(keys)));

    ShowHostItems();
    // Centred on the work area and within it.
    Fit();
    RECT frame{};
    GetWindowRect(window_, &frame);
    const RECT work = WorkArea();
    const int left =
        work.left + std::max<int>(0, (work.right - work.left) - (frame.right - frame.left)) / 2;
    const int top =
        work.top + std::max<int>(0, (work.bottom - work.top) - (frame.bottom - frame.top)) / 2;
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

PanelWindow::~PanelWindow() {
    Release();
}

void PanelWindow::Release() {
    session_.RemoveObserver(*this);
    session_.FormOrigin = nullptr;
    view_.reset();
    if (IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    DestroyAcceleratorTable(accelerators_);
    DeleteObject(font_);
}

void PanelWindow::Fit() {
    const Metrics m = Measure();
    const SIZE extra = FrameExtra();
    const RECT work = WorkArea();
    const int maxWidth = (work.right - work.left) - extra.cx;
    const int maxHeight = (work.bottom - work.top) - extra.cy;
    const vcl::TSize view =
        ViewSize(view_->ContentSize(), {maxWidth - 2 * m.Margin, maxHeight - m.Margin - m.Below});
    const int width = std::min(std::max(view.cx + 2 * m.Margin, m.MinWidth), maxWidth);
    const int height = std::min(m.Margin + view.cy + m.Below, maxHeight);
    // Where it is, as far as the work area allows.
    RECT frame{};
    GetWindowRect(window_, &frame);
    const int frameWidth = width + extra.cx;
    const int frameHeight = height + extra.cy;
    const int left =
        std::clamp<int>(frame.left, work.left, std::max<int>(work.left, work.right - frameWidth));
    const int top =
        std::clamp<int>(frame.top, work.top, std::max<int>(work.top, work.bottom - frameHeight));
    SetWindowPos(window_, nullptr, left, top, frameWidth, frameHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    Layout();
}

void PanelWindow::Layout() {
    if (view_ == nullptr) {
        return;
    }
    const Metrics m = Measure();
    RECT client{};
    GetClientRect(window_, &client);
    const int width = client.right - 2 * m.Margin;
    const vcl::TSize view =
        ViewSize(view_->ContentSize(), {width, client.bottom - m.Margin - m.Below});
    const auto place = [](HWND window, int x, int y, int w, int h) {
        SetWindowPos(window, nullptr, x, y, std::max(w, 0), std::max(h, 0),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    place(view_->Handle(), m.Margin, m.Margin, view.cx, view.cy);
    int y = m.Margin + view.cy + m.Gap;
    const int cancelLeft = m.Margin + width - m.CancelWidth;
    const int processLeft = cancelLeft - m.Gap - m.ProcessWidth;
    place(commandLine_, m.Margin, y + 1, processLeft - m.Gap - m.Margin, m.RowHeight - 2);
    place(process_, processLeft, y, m.ProcessWidth, m.RowHeight);
    place(cancel_, cancelLeft, y, m.CancelWidth, m.RowHeight);
    y += m.RowHeight + m.Gap;
    place(prompt_, m.Margin, y, width, m.Line + 4);
    y += m.Line + 4;
    place(status_, m.Margin, y, width, m.Line + 4);
    y += m.Line + 4 + m.Gap;
    place(log_, m.Margin, y, width, m.LogHeight);
    y += m.LogHeight + m.Gap;
    place(group_, m.Margin, y, width, m.GroupHeight);
    // The boxes share the group's width, each at the start of its part, as in a row layout.
    const int count = static_cast<int>(boxes_.size());
    const int inner = width - 2 * (m.Margin + m.Gap);
    for (int i = 0; i < count; ++i) {
        const int left = 2 * m.Margin + m.Gap + inner * i / count;
        place(boxes_[static_cast<std::size_t>(i)].Window, left, y + m.Line + 4,
              inner / count - m.Gap, m.BoxHeight);
    }
    InvalidateRect(window_, nullptr, TRUE);
}

void PanelWindow::HostItemChanged(std::string_view) {
    ShowHostItems();
}

void PanelWindow::ShowHostItems() {
    const PanelHost& host = session_.HostWindow();
    syncing_ = true;
    const std::wstring command = Wide(host.CommandLine.Text);
    if (WindowText(commandLine_) != command) {
        SetWindowTextW(commandLine_, command.c_str());
        // The caret goes behind what the controls wrote, where typing continues.
        const auto end = static_cast<WPARAM>(command.size());
        SendMessageW(commandLine_, EM_SETSEL, end, static_cast<LPARAM>(end));
    }
    syncing_ = false;
    const HWND focus = GetFocus();
    EnableWindow(process_, host.ProcessButton.Enabled);
    EnableWindow(cancel_, host.CancelButton.Enabled);
    // A button just pressed may be disabled now; typing goes on in the command line.
    if ((focus == process_ || focus == cancel_) && IsWindowEnabled(focus) == FALSE) {
        SetFocus(commandLine_);
    }
    SetText(prompt_, host.PromptText.Text);
    SetText(status_, host.StatusText.Text);
    for (const Box& box : boxes_) {
        SendMessageW(box.Window, BM_SETCHECK, box.Item->Checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void PanelWindow::CommandWritten(const std::string& command) {
    const int lines = static_cast<int>(SendMessageW(log_, EM_GETLINECOUNT, 0, 0));
    const bool empty = GetWindowTextLengthW(log_) == 0;
    const int kept = static_cast<int>(PanelSession::kLogLines);
    if (!empty && lines >= kept) {
        const auto cut = SendMessageW(log_, EM_LINEINDEX, lines - kept + 1, 0);
        SendMessageW(log_, EM_SETSEL, 0, cut);
        SendMessageW(log_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
    }
    const std::wstring text = (empty ? L"" : L"\r\n") + Wide(command);
    const int end = GetWindowTextLengthW(log_);
    SendMessageW(log_, EM_SETSEL, end, end);
    SendMessageW(log_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void PanelWindow::Command(int id, unsigned notification) {
    switch (id) {
    case kCommandLine:
        if (notification == EN_CHANGE && !syncing_) {
            session_.Typed(vcl::Utf8FromWide(WindowText(commandLine_)));
        }
        return;
    case kProcess:
        if (notification == BN_CLICKED) {
            session_.Process();
        }
        return;
    case kCancel:
        if (notification == BN_CLICKED) {
            session_.Cancel();
        }
        return;
    case kClose:
        PostMessageW(window_, WM_CLOSE, 0, 0);
        return;
    case kZoomIn:
    case kZoomOut:
    case kZoomReset: {
        const int zoom = id == kZoomIn    ? view_->Zoom() + 1
                         : id == kZoomOut ? view_->Zoom() - 1
                                          : kMinZoom;
        // The panel point at the view's top left corner stays there, as the window grows
        // or shrinks to the new size from that corner.
        view_->SetZoom(zoom, {0, 0});
        return;
    }
    default:
        break;
    }
    const std::size_t box = static_cast<std::size_t>(id - kFirstBox);
    if (id >= kFirstBox && box < boxes_.size() && notification == BN_CLICKED) {
        // The session repaints the panel, whose controls read the boxes in each paint.
        boxes_[box].Item->Checked =
            SendMessageW(boxes_[box].Window, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
}

int PanelWindow::Run() {
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    // The panel has the keyboard first; Tab leads on to the command line and the buttons.
    SetFocus(view_->Handle());
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (TranslateAcceleratorW(window_, accelerators_, &message)) {
            continue;
        }
        if (IsDialogMessageW(window_, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

LRESULT CALLBACK PanelWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<PanelWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_COMMAND:
        self->Command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_SIZE:
        self->Layout();
        return 0;
    case WM_GETMINMAXINFO: {
        if (self->view_ == nullptr) {
            break;
        }
        const Metrics m = self->Measure();
        const SIZE extra = FrameExtra();
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = {m.MinWidth + extra.cx, m.Margin + m.Below + extra.cy};
        return 0;
    }
    case WM_MOUSEWHEEL:
        // The wheel reaches the window with the focus; the panel is what it scrolls.
        return SendMessageW(self->view_->Handle(), message, wParam, lParam);
    case WM_CTLCOLORSTATIC: {
        // Texts, boxes and the group lie on the window's ground; the log is read-only, not
        // disabled, and keeps the ground of a text field.
        const int ground =
            reinterpret_cast<HWND>(lParam) == self->log_ ? COLOR_WINDOW : COLOR_BTNFACE;
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(ground));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(ground));
    }
    case WM_SETCURSOR:
        if (vcl::ShowWaitCursor()) {
            return TRUE;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

std::string PanelWindowTitle(const std::string& scenePath) {
    // The path goes to the library as UTF-16: a narrow path is read in the ANSI code page.
    const std::filesystem::path path(Wide(scenePath));
    return vcl::PrintablePath(vcl::Utf8FromWide(path.filename().wstring())) + " – zolt-panel";
}

vcl::ExitStatus ShowPanel(Panel& panel, const std::string& scenePath, const ShowRequest& request,
                          std::ostream& err) {
    try {
        vcl::Win32UserInterface ui("zolt-panel");
        const vcl::ScopedUserInterface scoped(ui);
        PanelWindow window(panel, PanelWindowTitle(scenePath));
        ui.SetOwner(window.Handle());
        if (request.Opened) {
            request.Opened(window.Session());
        }
        const int code = window.Run();
        if (request.Closing) {
            request.Closing(window.Session());
        }
        return code == 0 ? vcl::ExitStatus::Ok : vcl::ExitStatus::Failure;
    } catch (const std::exception& e) {
        err << "zolt-panel show: " << e.what() << "\n";
        return vcl::ExitStatus::Failure;
    }
}

} // namespace zolt
