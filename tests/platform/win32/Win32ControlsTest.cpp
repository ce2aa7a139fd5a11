// Windowless controls on a Win32 window: the system's popup menu opened by a real right
// click and worked with real keys, the mouse gestures a control receives, and the picture
// shown enlarged.

#include <zolt/platform/Forms.h>
#include <zolt/platform/UserInterface.h>
#include <zolt/platform/win32/Win32Controls.h>
#include <zolt/platform/win32/Win32Forms.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include <windows.h>

namespace {

using namespace std::chrono_literals;

// A graphic control that only records what reaches it.
struct Recorded {
    vcl::TMouseButton Button = vcl::TMouseButton::mbMiddle;
    vcl::TShiftState Shift;
    vcl::TPoint Client{-1, -1};
    int Presses = 0;
    int Clicks = 0;
};

vcl::TGraphicControl* MakeControl(vcl::TComponent& owner, vcl::TRect bounds, Recorded& into) {
    auto* control = new vcl::TGraphicControl(&owner);
    control->Left = bounds.Left;
    control->Top = bounds.Top;
    control->Width = bounds.Right - bounds.Left;
    control->Height = bounds.Bottom - bounds.Top;
    control->OnMouseDown = [&into](vcl::TObject*, vcl::TMouseButton button, vcl::TShiftState shift,
                                   std::int32_t x, std::int32_t y) {
        into.Button = button;
        into.Shift = shift;
        into.Client = {x, y};
        ++into.Presses;
    };
    control->OnClick = [&into](vcl::TObject*) { ++into.Clicks; };
    return control;
}

// A top-level window whose client area shows controls at their bounds (later ones on top),
// its mouse going through Win32ControlMouse.
class ControlWindow {
public:
    explicit ControlWindow(std::vector<vcl::TGraphicControl*> controls)
        : controls_(std::move(controls)), mouse_([this](vcl::TPoint client) {
              for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
                  vcl::TGraphicControl* c = *it;
                  if (client.X >= c->Left && client.X < c->Left + c->Width && client.Y >= c->Top &&
                      client.Y < c->Top + c->Height) {
                      return vcl::ControlHit{c, {client.X - c->Left, client.Y - c->Top}};
                  }
              }
              return vcl::ControlHit{};
          }) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &ControlWindow::Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = L"ZoltControlTestWindow";
        RegisterClassExW(&windowClass);
        window_ =
            CreateWindowExW(0, L"ZoltControlTestWindow", L"Steuerelemente", WS_OVERLAPPEDWINDOW,
                            100, 100, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), this);
        if (window_ == nullptr) {
            throw std::runtime_error("no window");
        }
        mouse_.AfterGesture = [this] { ++gestures; };
    }
    ~ControlWindow() {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }

    HWND Handle() const { return window_; }
    vcl::Win32ControlMouse& Mouse() { return mouse_; }
    int gestures = 0;

    // The message a press or release at a client point sends, straight to the window.
    void Send(UINT message, int x, int y, WPARAM keys = 0) {
        SendMessageW(window_, message, keys, MAKELPARAM(x, y));
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(
                                  reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams));
        }
        auto* self = reinterpret_cast<ControlWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self != nullptr && self->mouse_.Handle(window, message, wParam, lParam)) {
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    std::vector<vcl::TGraphicControl*> controls_;
    vcl::Win32ControlMouse mouse_;
    HWND window_ = nullptr;
};

bool HaveDisplay() {
    // Under wine without an X display there is no window system at all.
    return GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) != 0;
}

// Records the error boxes; everything else as the headless interface.
class ErrorRecorder : public vcl::Win32UserInterface {
public:
    ErrorRecorder() : Win32UserInterface("Test") {}
    std::vector<std::string> Errors;
    void ShowError(const std::string& text) override { Errors.push_back(text); }
};

struct GestureCase {
    const char* Name;
    // Press and release (client points of the window); the release may be left out.
    UINT Press;
    vcl::TPoint At;
    bool Release;
    vcl::TPoint ReleaseAt;
    WPARAM Keys;
    // What the controls saw: 0 is the control at (10,10)-(60,40), 1 the one at (40,20)-(90,60).
    int PressedControl; // -1: none
    vcl::TMouseButton Button;
    vcl::TPoint Client;
    int ClickedControl; // -1: none
    vcl::TShiftState Shift;
};

class Win32MouseTest : public testing::TestWithParam<GestureCase> {};

// The press reaches the control under the mouse (the later one where two overlap) in its
// own client coordinates; a click needs the release on the same control.
TEST_P(Win32MouseTest, GestureReachesTheControlUnderTheMouse) {
    if (!HaveDisplay()) {
        GTEST_SKIP() << "no display";
    }
    const GestureCase& c = GetParam();
    vcl::TComponent owner(nullptr);
    Recorded seen[2];
    vcl::TGraphicControl* controls[] = {MakeControl(owner, {10, 10, 60, 40}, seen[0]),
                                        MakeControl(owner, {40, 20, 90, 60}, seen[1])};
    ControlWindow window({controls[0], controls[1]});
    window.Send(c.Press, c.At.X, c.At.Y, c.Keys);
    if (c.Release) {
        window.Send(WM_LBUTTONUP, c.ReleaseAt.X, c.ReleaseAt.Y);
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].Presses, i == c.PressedControl ? 1 : 0);
        EXPECT_EQ(seen[i].Clicks, i == c.ClickedControl ? 1 : 0);
    }
    if (c.PressedControl >= 0) {
        const Recorded& pressed = seen[c.PressedControl];
        EXPECT_EQ(pressed.Button, c.Button);
        EXPECT_EQ(pressed.Client, c.Client);
        EXPECT_EQ(pressed.Shift.Shift, c.Shift.Shift);
        EXPECT_EQ(pressed.Shift.Ctrl, c.Shift.Ctrl);
    }
}

INSTANTIATE_TEST_SUITE_P(Gestures, Win32MouseTest,
                         testing::Values(GestureCase{"LeftClick",
                                                     WM_LBUTTONDOWN,
                                                     {15, 12},
                                                     true,
                                                     {20, 30},
                                                     0,
                                                     0,
                                                     vcl::TMouseButton::mbLeft,
                                                     {5, 2},
                                                     0,
                                                     {}},
                                         GestureCase{"OverlapGoesToTheLater",
                                                     WM_LBUTTONDOWN,
                                                     {45, 25},
                                                     true,
                                                     {50, 30},
                                                     0,
                                                     1,
                                                     vcl::TMouseButton::mbLeft,
                                                     {5, 5},
                                                     1,
                                                     {}},
                                         GestureCase{"ReleasedOnAnother",
                                                     WM_LBUTTONDOWN,
                                                     {15, 12},
                                                     true,
                                                     {80, 50},
                                                     0,
                                                     0,
                                                     vcl::TMouseButton::mbLeft,
                                                     {5, 2},
                                                     -1,
                                                     {}},
                                         GestureCase{"ReleasedBesideAll",
                                                     WM_LBUTTONDOWN,
                                                     {15, 12},
                                                     true,
                                                     {200, 100},
                                                     0,
                                                     0,
                                                     vcl::TMouseButton::mbLeft,
                                                     {5, 2},
                                                     -1,
                                                     {}},
                                         GestureCase{"PressedBesideAll",
                                                     WM_LBUTTONDOWN,
                                                     {200, 100},
                                                     true,
                                                     {15, 12},
                                                     0,
                                                     -1,
                                                     vcl::TMouseButton::mbLeft,
                                                     {},
                                                     -1,
                                                     {}},
                                         GestureCase{"RightPressWithShift",
                                                     WM_RBUTTONDOWN,
                                                     {89, 59},
                                                     false,
                                                     {},
                                                     MK_SHIFT,
                                                     1,
                                                     vcl::TMouseButton::mbRight,
                                                     {49, 39},
                                                     -1,
                                                     {true, false, false}},
                                         GestureCase{"MiddlePressWithCtrl",
                                                     WM_MBUTTONDOWN,
                                                     {10, 10},
                                                     false,
                                                     {},
                                                     MK_CONTROL,
                                                     0,
                                                     vcl::TMouseButton::mbMiddle,
                                                     {0, 0},
                                                     -1,
                                                     {false, true, false}}),
                         [](const testing::TestParamInfo<GestureCase>& info) {
                             return info.param.Name;
                         });

// An error escaping a control's handler shows in the standard error box; the window goes on.
TEST(Win32Mouse, ErrorOfAHandlerGoesToTheErrorBox) {
    if (!HaveDisplay()) {
        GTEST_SKIP() << "no display";
    }
    ErrorRecorder ui;
    const vcl::ScopedUserInterface scoped(ui);
    vcl::TComponent owner(nullptr);
    Recorded seen;
    vcl::TGraphicControl* control = MakeControl(owner, {0, 0, 50, 50}, seen);
    control->OnClick = [](vcl::TObject*) { throw std::runtime_error("Weiche gesperrt"); };
    ControlWindow window({control});
    window.Send(WM_LBUTTONDOWN, 5, 5);
    window.Send(WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(ui.Errors, std::vector<std::string>{"Weiche gesperrt."});
    EXPECT_EQ(window.gestures, 2);
}

// What the real menu showed, read from its window while it was open.
struct ShownItem {
    std::wstring Caption;
    bool Separator = false;
    bool Grayed = false;
    bool SubMenu = false;
    friend bool operator==(const ShownItem&, const ShownItem&) = default;
    friend void PrintTo(const ShownItem& item, std::ostream* os) {
        *os << (item.Separator ? "-" : std::string(item.Caption.begin(), item.Caption.end()))
            << (item.Grayed ? " grayed" : "") << (item.SubMenu ? " >" : "");
    }
};

std::vector<ShownItem> ItemsOf(HMENU menu) {
    std::vector<ShownItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        ShownItem item;
        wchar_t caption[64] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), caption, 64, MF_BYPOSITION);
        item.Caption = caption;
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        item.Separator = (state & MF_SEPARATOR) != 0;
        // A separator counts as greyed on some systems; it is a separator all the same.
        item.Grayed = !item.Separator && (state & MF_GRAYED) != 0;
        item.SubMenu = GetSubMenu(menu, i) != nullptr;
        items.push_back(item);
    }
    return items;
}

// Drives the open menu from a timer as a user would with the keyboard: one key per tick,
// each only while a menu is open; the first tick records what the menu shows. The timer runs
// inside the menu's own message loop.
class MenuDriver {
public:
    explicit MenuDriver(std::deque<WORD> keys) : keys_(std::move(keys)) {
        current = this;
        timer_ = SetTimer(nullptr, 0, 100, &MenuDriver::Tick);
    }
    ~MenuDriver() {
        KillTimer(nullptr, timer_);
        current = nullptr;
    }
    MenuDriver(const MenuDriver&) = delete;
    MenuDriver& operator=(const MenuDriver&) = delete;

    std::vector<ShownItem> Shown;
    bool Done() const { return keys_.empty(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        MenuDriver* self = current;
        HWND menu = FindWindowW(L"#32768", nullptr);
        if (self == nullptr || menu == nullptr || !IsWindowVisible(menu)) {
            return;
        }
        // Keys that went astray leave the menu open: it is closed then, and the test fails
        // rather than waiting for ever.
        if (std::chrono::steady_clock::now() > self->deadline_) {
            EndMenu();
            return;
        }
        // The menu opens under the mouse, which may pick an item as the window appears: the
        // keys wait until that has passed, and Home picks the first item then.
        if (++self->ticks_ < 3 || self->keys_.empty()) {
            return;
        }
        if (!self->opened_) {
            self->opened_ = true;
            self->Shown = ItemsOf(reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0)));
        }
        INPUT key[2] = {};
        key[0].type = INPUT_KEYBOARD;
        key[0].ki.wVk = self->keys_.front();
        key[1] = key[0];
        key[1].ki.dwFlags = KEYEVENTF_KEYUP;
        self->keys_.pop_front();
        SendInput(2, key, sizeof(INPUT));
    }

    static inline MenuDriver* current = nullptr;
    std::deque<WORD> keys_;
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::now() + 30s;
    bool opened_ = false;
    int ticks_ = 0;
    UINT_PTR timer_ = 0;
};

// A right click through the system's input queue, each event carrying its point.
void RightClickAt(HWND window, POINT client) {
    ClientToScreen(window, &client);
    const auto scale = [](LONG at, int extent) {
        return static_cast<LONG>((std::int64_t{at} * 65536 + extent - 1) / extent);
    };
    INPUT click[2] = {};
    for (INPUT& input : click) {
        input.type = INPUT_MOUSE;
        input.mi.dx = scale(client.x, GetSystemMetrics(SM_CXSCREEN));
        input.mi.dy = scale(client.y, GetSystemMetrics(SM_CYSCREEN));
    }
    click[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    click[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(2, click, sizeof(INPUT));
}

// Runs the window's messages until `done` or a minute has passed.
template <class Done> bool PumpUntil(Done done) {
    const auto end = std::chrono::steady_clock::now() + 60s;
    MSG message{};
    while (!done() && std::chrono::steady_clock::now() < end) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(20);
    }
    return done();
}

// A right click opens the control's menu as the system's popup menu, after OnPopup: hidden
// items are left out, disabled ones greyed, an item with sub-items is a sub-menu. The user
// walks it with the arrow keys; the item chosen in the sub-menu is clicked once the menu
// has closed.
TEST(Win32Popup, RightClickOpensTheMenuAndTheChosenSubItemClicks) {
    if (!HaveDisplay()) {
        GTEST_SKIP() << "no display";
    }
    vcl::Win32UserInterface ui("Test");
    const vcl::ScopedUserInterface scoped(ui);
    vcl::TComponent owner(nullptr);
    Recorded seen;
    vcl::TGraphicControl* control = MakeControl(owner, {20, 30, 120, 80}, seen);
    auto* menu = new vcl::TPopupMenu(&owner);
    control->PopupMenu = menu;
    std::vector<std::string> clicked;
    const auto add = [&](vcl::TMenuItem& parent, const std::string& caption) {
        auto* item = new vcl::TMenuItem(&owner);
        item->Caption = caption;
        item->OnClick = [&clicked, caption](vcl::TObject*) { clicked.push_back(caption); };
        parent.Add(item);
        return item;
    };
    add(menu->Items(), "10G1");
    add(menu->Items(), "-");
    vcl::TMenuItem* hidden = add(menu->Items(), "FAE");
    add(menu->Items(), "HaGT")->Enabled = false;
    vcl::TMenuItem* other = add(menu->Items(), "Andere");
    add(*other, "FA");
    add(*other, "FHA");
    vcl::TMenuItem* late = add(menu->Items(), "AZG");
    late->Visible = false;
    // The popup event runs before the menu is built: what it shows and hides counts.
    menu->OnPopup = [&](vcl::TObject*) {
        hidden->Visible = false;
        late->Visible = true;
    };

    ControlWindow window({control});
    ui.SetOwner(window.Handle());
    ShowWindow(window.Handle(), SW_SHOWNORMAL);
    UpdateWindow(window.Handle());
    SetForegroundWindow(window.Handle());
    // The keys go to the window in front.
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window.Handle(); }));
    // The first item, down to "Andere" (the greyed item takes a step too), into its menu,
    // down to "FHA".
    MenuDriver driver({VK_HOME, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN});
    RightClickAt(window.Handle(), {70, 40});

    ASSERT_TRUE(PumpUntil([&] { return !clicked.empty(); })) << "no item was chosen";
    EXPECT_EQ(clicked, std::vector<std::string>{"FHA"});
    EXPECT_TRUE(driver.Done()) << "the menu closed before all keys were pressed";
    const std::vector<ShownItem> expected = {
        {L"10G1"}, {L"", true}, {L"HaGT", false, true}, {L"Andere", false, false, true}, {L"AZG"}};
    EXPECT_EQ(driver.Shown, expected);
    // The press before the menu reached the control as its mouse-down.
    EXPECT_EQ(seen.Presses, 1);
    EXPECT_EQ(seen.Button, vcl::TMouseButton::mbRight);
    EXPECT_EQ(seen.Client, (vcl::TPoint{50, 10}));
}

// The picture shown enlarged: each pixel a block of zoom by zoom, nothing blended, and only
// the blocks that meet the area drawn.
class DibZoomTest : public testing::TestWithParam<int> {};

TEST_P(DibZoomTest, EachPixelBecomesABlock) {
    const int zoom = GetParam();
    vcl::DibPicture source({7, 5});
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            SetPixelV(source.Dc(), x, y, RGB(30 * x + 10, 40 * y + 20, 3 * x + y + 1));
        }
    }
    const vcl::TPoint origin{3, 2};
    vcl::DibPicture target({7 * 4 + 10, 5 * 4 + 10});
    vcl::DibPicture partial({7 * 4 + 10, 5 * 4 + 10});
    source.ShowZoomed(target.Dc(), zoom, origin, {0, 0, target.Size().cx, target.Size().cy});
    // An area that starts and ends inside blocks: the blocks it touches are drawn whole.
    const vcl::TRect area{origin.X + zoom + zoom / 2, origin.Y + zoom, origin.X + 3 * zoom + 1,
                          origin.Y + 2 * zoom};
    source.ShowZoomed(partial.Dc(), zoom, origin, area);
    for (int y = 0; y < target.Size().cy; ++y) {
        for (int x = 0; x < target.Size().cx; ++x) {
            const int px = (x - origin.X) / zoom;
            const int py = (y - origin.Y) / zoom;
            const bool inside = x >= origin.X && y >= origin.Y && px < 7 && py < 5;
            const std::uint32_t expected = inside ? source.Pixel(px, py) : 0;
            ASSERT_EQ(target.Pixel(x, y), expected) << "at " << x << "," << y;
            const bool touched = inside && px >= 1 && px <= 3 && py == 1;
            ASSERT_EQ(partial.Pixel(x, y), touched ? expected : 0) << "at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zooms, DibZoomTest, testing::Values(1, 2, 3, 4));

// A control paints at its place and no further than its bounds.
TEST(PaintControlOn, PaintsAtItsPlaceClippedToItsBounds) {
    struct Box : vcl::TGraphicControl {
        using TGraphicControl::TGraphicControl;
        void Paint() override {
            Canvas->Pen.Color = vcl::clRed;
            Canvas->Brush.Color = vcl::clRed;
            Canvas->Rectangle(-5, -5, 100, 100);
        }
    };
    vcl::TComponent owner(nullptr);
    auto* box = new Box(&owner);
    box->Left = 4;
    box->Top = 3;
    box->Width = 6;
    box->Height = 2;
    vcl::DibPicture picture({16, 8});
    vcl::PaintControlOn(picture.Dc(), *box, {0, 0, 16, 8});
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 4 && x < 10 && y >= 3 && y < 5;
            ASSERT_EQ(picture.Pixel(x, y), inside ? 0xFF0000u : 0u) << x << "," << y;
        }
    }
    // The context is as it was: no clip and no shifted origin remain.
    POINT origin{};
    GetViewportOrgEx(picture.Dc(), &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(picture.Dc(), clip), 0);
    DeleteObject(clip);
}

} // namespace
