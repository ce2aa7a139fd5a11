// zolt-panel.exe show as a user meets it: the program started as from a command line, its
// window worked with the mouse and the keyboard through the system's input queue, and read
// back through its controls. Needs a display (wine on a virtual X screen of 1024 by 768).

#include <zolt/platform/win32/Win32Controls.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace {

using namespace std::chrono_literals;

const std::string kExamples = ZOLT_EXAMPLES_DIR;

bool HaveDisplay() {
    return GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) != 0;
}

std::wstring Wide(const std::string& text) {
    return {text.begin(), text.end()};
}

template <class Done> bool WaitFor(Done done, std::chrono::seconds limit = 60s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// The text of a control of another program, which only the control itself can tell.
std::wstring TextOf(HWND window) {
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
    std::wstring text(length + 1, L'\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 5000, &got);
    text.resize(got);
    return text;
}

void Send(std::vector<INPUT> input) {
    SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
}

INPUT Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// A button event at a screen point. Each event carries its point: the pointer's own moves
// reach the system late, from the X server, and must not take a press or a release elsewhere.
INPUT Button(DWORD flags, POINT screen) {
    const auto scale = [](LONG at, int extent) {
        return static_cast<LONG>((std::int64_t{at} * 65536 + extent - 1) / extent);
    };
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = scale(screen.x, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = scale(screen.y, GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
}

void Press(WORD key) {
    Send({Key(key, false), Key(key, true)});
}

void PressWithCtrl(WORD key) {
    Send({Key(VK_CONTROL, false), Key(key, false), Key(key, true), Key(VK_CONTROL, true)});
}

void ClickAt(POINT screen, bool right = false) {
    Send({Button(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN, screen),
          Button(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP, screen)});
}

HWND OpenMenu() {
    HWND menu = FindWindowW(L"#32768", nullptr);
    return menu != nullptr && IsWindowVisible(menu) ? menu : nullptr;
}

RECT WorkArea() {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// zolt-panel.exe show SCENE, from its start until its window is closed.
class ShownScene {
public:
    // `more` follows the scene on the command line.
    explicit ShownScene(const std::string& scene, const std::wstring& more = L"") {
        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        const std::filesystem::path program =
            std::filesystem::path(self).parent_path() / L"zolt-panel.exe";
        std::wstring commandLine =
            L"\"" + program.wstring() + L"\" show \"" + Wide(scene) + L"\"" + more;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                            nullptr, nullptr, &startup, &process_)) {
            throw std::runtime_error("cannot start zolt-panel.exe");
        }
        WaitFor([this] {
            EnumWindows(&ShownScene::Find, reinterpret_cast<LPARAM>(this));
            return Window != nullptr;
        });
        if (Window == nullptr) {
            return;
        }
        // Input reaches the window once the program waits for it.
        WaitForInputIdle(process_.hProcess, 30000);
        View = FindWindowExW(Window, nullptr, L"ZoltPanelView", nullptr);
        CommandLine = FindWindowExW(Window, nullptr, L"Edit", nullptr);
        Log = FindWindowExW(Window, CommandLine, L"Edit", nullptr);
        Prompt = FindWindowExW(Window, nullptr, L"Static", nullptr);
        Process = FindWindowExW(Window, nullptr, L"Button", L"Verarbeiten");
        Cancel = FindWindowExW(Window, nullptr, L"Button", L"Abbrechen");
        SetForegroundWindow(Window);
    }
    ~ShownScene() {
        if (Window != nullptr && IsWindow(Window)) {
            PostMessageW(Window, WM_CLOSE, 0, 0);
        }
        if (WaitForSingleObject(process_.hProcess, 30000) != WAIT_OBJECT_0) {
            TerminateProcess(process_.hProcess, 1);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    ShownScene(const ShownScene&) = delete;
    ShownScene& operator=(const ShownScene&) = delete;

    HWND Window = nullptr;
    HWND View = nullptr;
    HWND CommandLine = nullptr;
    HWND Log = nullptr;
    HWND Prompt = nullptr;
    HWND Process = nullptr;
    HWND Cancel = nullptr;

    // The screen point of a panel point, at the view's scale and with the view unscrolled.
    POINT PanelPoint(int x, int y, int zoom = 1) const {
        POINT point{x * zoom, y * zoom};
        ClientToScreen(View, &point);
        return point;
    }

    // Waits until the command line shows `text`; what it shows then.
    std::wstring WaitForCommandLine(const std::wstring& text) const {
        WaitFor([&] { return TextOf(CommandLine) == text; }, 30s);
        return TextOf(CommandLine);
    }

    // Opens the menu of the control at a panel point with a right click and walks it with
    // `keys` from its first item; false when no menu opened.
    bool ChooseFromMenu(POINT screen, const std::vector<WORD>& keys) const {
        ClickAt(screen, true);
        if (!WaitFor([] { return OpenMenu() != nullptr; }, 30s)) {
            return false;
        }
        // The menu opens under the mouse, which may pick an item as the window appears: once
        // that has passed, Home picks the first one.
        std::this_thread::sleep_for(300ms);
        Press(VK_HOME);
        std::this_thread::sleep_for(200ms);
        for (WORD key : keys) {
            Press(key);
            std::this_thread::sleep_for(200ms);
        }
        return WaitFor([] { return OpenMenu() == nullptr; }, 30s);
    }

    void ClickButton(HWND button) const {
        RECT box{};
        GetWindowRect(button, &box);
        ClickAt({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    }

private:
    static BOOL CALLBACK Find(HWND window, LPARAM lParam) {
        auto* self = reinterpret_cast<ShownScene*>(lParam);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (owner == self->process_.dwProcessId && IsWindowVisible(window) &&
            std::wstring(name) == L"ZoltPanelWindow") {
            self->Window = window;
            return FALSE;
        }
        return TRUE;
    }

    PROCESS_INFORMATION process_{};
};

// The window lies wholly on the work area and on the 1024 by 768 screen.
void ExpectOnScreen(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    const RECT work = WorkArea();
    EXPECT_GE(frame.left, work.left);
    EXPECT_GE(frame.top, work.top);
    EXPECT_LE(frame.right, work.right);
    EXPECT_LE(frame.bottom, work.bottom);
    EXPECT_GE(frame.left, 0);
    EXPECT_GE(frame.top, 0);
    EXPECT_LE(frame.right, 1024);
    EXPECT_LE(frame.bottom, 768);
}

SIZE ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

// What the screen shows of a window's client area, as 0x00RRGGBB pixels.
class Capture {
public:
    explicit Capture(HWND window) : size_(ClientSize(window)), picture_({size_.cx, size_.cy}) {
        POINT origin{};
        ClientToScreen(window, &origin);
        const HDC screen = GetDC(nullptr);
        BitBlt(picture_.Dc(), 0, 0, size_.cx, size_.cy, screen, origin.x, origin.y, SRCCOPY);
        ReleaseDC(nullptr, screen);
    }
    SIZE Size() const { return size_; }
    std::uint32_t Pixel(int x, int y) const { return picture_.Pixel(x, y); }

private:
    SIZE size_;
    vcl::DibPicture picture_;
};

class PanelWindowTest : public testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay()) {
            GTEST_SKIP() << "no display";
        }
    }
};

// The main signals 10A and 12B of examples/route.json lie at (20, 6) and (150, 6); each is
// 60 by 34 pixels.
constexpr POINT kSignal10A{30, 20};
constexpr POINT kSignal12B{160, 20};

TEST_F(PanelWindowTest, OpensTitledWithTheSceneShowingTheWholePanelOnTheScreen) {
    ShownScene shown(kExamples + "/route.json");
    ASSERT_NE(shown.Window, nullptr) << "no window";
    wchar_t title[128] = {};
    GetWindowTextW(shown.Window, title, 128);
    EXPECT_EQ(std::wstring(title), L"route.json \u2013 zolt-panel");
    ExpectOnScreen(shown.Window);
    const SIZE view = ClientSize(shown.View);
    EXPECT_EQ(view.cx, 560);
    EXPECT_EQ(view.cy, 110);
    EXPECT_EQ(TextOf(shown.CommandLine), L"");
    EXPECT_FALSE(IsWindowEnabled(shown.Process));
    EXPECT_FALSE(IsWindowEnabled(shown.Cancel));
}

// A signal's menu opened with a right click and walked with the keys writes its command;
// "Abbrechen" clears it again, and a command from a sub-menu follows.
TEST_F(PanelWindowTest, MenuItemsChosenWithTheKeyboardWriteTheCommandLine) {
    ShownScene shown(kExamples + "/route.json");
    ASSERT_NE(shown.Window, nullptr) << "no window";
    // 10A, then HaGT.
    ASSERT_TRUE(
        shown.ChooseFromMenu(shown.PanelPoint(kSignal10A.x, kSignal10A.y), {VK_DOWN, VK_RETURN}));
    EXPECT_EQ(shown.WaitForCommandLine(L"HAGT,10A"), L"HAGT,10A");
    // The window shows the prompt last.
    EXPECT_TRUE(WaitFor([&] { return TextOf(shown.Prompt) == L"\"Verarbeiten\" BEDIENEN"; }));
    EXPECT_TRUE(IsWindowEnabled(shown.Process));
    EXPECT_TRUE(IsWindowEnabled(shown.Cancel));

    shown.ClickButton(shown.Cancel);
    EXPECT_EQ(shown.WaitForCommandLine(L""), L"");
    EXPECT_TRUE(WaitFor([&] { return TextOf(shown.Prompt).empty(); }));
    EXPECT_FALSE(IsWindowEnabled(shown.Cancel));

    // 12B, HaGT, F, FPÜ, Stellen, Andere, into it: FA.
    ASSERT_TRUE(
        shown.ChooseFromMenu(shown.PanelPoint(kSignal12B.x, kSignal12B.y),
                             {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN}));
    EXPECT_EQ(shown.WaitForCommandLine(L"FA,12B"), L"FA,12B");
}

// Two left clicks on signals enter a route; "Verarbeiten" logs it and ends the entry, so the
// next click starts a new route.
TEST_F(PanelWindowTest, LeftClicksEnterARouteThatVerarbeitenEnds) {
    ShownScene shown(kExamples + "/route.json");
    ASSERT_NE(shown.Window, nullptr) << "no window";
    ClickAt(shown.PanelPoint(kSignal10A.x, kSignal10A.y));
    EXPECT_EQ(shown.WaitForCommandLine(L"10A."), L"10A.");
    ClickAt(shown.PanelPoint(kSignal12B.x, kSignal12B.y));
    EXPECT_EQ(shown.WaitForCommandLine(L"10A.12B"), L"10A.12B");

    shown.ClickButton(shown.Process);
    EXPECT_EQ(shown.WaitForCommandLine(L""), L"");
    EXPECT_EQ(TextOf(shown.Log), L"10A.12B");
    ClickAt(shown.PanelPoint(kSignal10A.x, kSignal10A.y));
    EXPECT_EQ(shown.WaitForCommandLine(L"10A."), L"10A.");
}

// Ctrl+plus doubles the panel: each of its pixels shows as a 2 by 2 block, the window grows
// but stays on the screen, and a right click finds the control it shows.
TEST_F(PanelWindowTest, ZoomShowsEachPixelAsABlockAndClicksFindTheirControl) {
    ShownScene shown(kExamples + "/route.json");
    ASSERT_NE(shown.Window, nullptr) << "no window";
    ASSERT_TRUE(WaitFor([&] { return ClientSize(shown.View).cx == 560; }));
    std::this_thread::sleep_for(500ms);
    const Capture single(shown.View);

    PressWithCtrl(VK_ADD);
    ASSERT_TRUE(WaitFor([&] { return ClientSize(shown.View).cy == 220; }, 30s))
        << ClientSize(shown.View).cy;
    ExpectOnScreen(shown.Window);
    // 1120 pixels do not fit on the screen: the view scrolls across.
    EXPECT_LT(ClientSize(shown.View).cx, 1120);
    EXPECT_NE(GetWindowLongW(shown.View, GWL_STYLE) & WS_HSCROLL, 0);
    std::this_thread::sleep_for(500ms);
    const Capture doubled(shown.View);
    for (int y = 0; y < doubled.Size().cy; ++y) {
        for (int x = 0; x < doubled.Size().cx; ++x) {
            ASSERT_EQ(doubled.Pixel(x, y), single.Pixel(x / 2, y / 2)) << "at " << x << "," << y;
        }
    }

    ASSERT_TRUE(shown.ChooseFromMenu(shown.PanelPoint(kSignal12B.x, kSignal12B.y, 2),
                                     {VK_DOWN, VK_RETURN}));
    EXPECT_EQ(shown.WaitForCommandLine(L"HAGT,12B"), L"HAGT,12B");
}

// A panel larger than the screen: the window takes the work area at most and the view
// scrolls, also at the largest scale.
TEST_F(PanelWindowTest, PanelLargerThanTheScreenScrollsInAWindowOnTheScreen) {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::filesystem::path scene = std::filesystem::path(folder) / L"zolt-large-panel.json";
    std::ofstream(scene) << R"({"size": [3000, 2000], "elements": [{"class": "TGleis", )"
                            R"("Left": 0, "Top": 50, "Width": 3000, "Height": 16, )"
                            R"("TrackLength": 3000}]})";
    ShownScene shown(scene.string());
    ASSERT_NE(shown.Window, nullptr) << "no window";
    ExpectOnScreen(shown.Window);
    const LONG style = GetWindowLongW(shown.View, GWL_STYLE);
    EXPECT_NE(style & WS_HSCROLL, 0);
    EXPECT_NE(style & WS_VSCROLL, 0);
    for (int i = 0; i < 3; ++i) {
        PressWithCtrl(VK_OEM_PLUS);
    }
    std::this_thread::sleep_for(1s);
    ExpectOnScreen(shown.Window);
    std::filesystem::remove(scene);
}

// The panel from the keyboard, recorded: the panel has the focus when the window opens on
// its first element, Enter on 10A, Right to 12B, Enter enters the route; Escape drops it;
// the menu key opens 12B's menu, walked with the keys; Ctrl+Q closes the window, which
// writes the session. The session stays beside the test program, where the Linux build's
// test panel_windows_session plays it back.
TEST_F(PanelWindowTest, TheKeyboardWorksThePanelAndTheSessionIsRecorded) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "zolt_panel_keyboard";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path scene = folder / "signals.json";
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::filesystem::path record =
        std::filesystem::path(self).parent_path() / L"keyboard-session.json";
    std::filesystem::remove(record);
    std::ofstream(scene) << R"({"size": [200, 50], "elements": [
        {"class": "TSignal", "Left": 0, "Top": 0},
        {"class": "TSignal", "Left": 100, "Top": 0, "AreaPrefix": "12", "ElementName": "B"}]})";
    {
        ShownScene shown(scene.string(), L" --record \"" + record.wstring() + L"\"");
        ASSERT_NE(shown.Window, nullptr) << "no window";
        Press(VK_RETURN);
        EXPECT_EQ(shown.WaitForCommandLine(L"10A."), L"10A.");
        Press(VK_RIGHT);
        Press(VK_RETURN);
        EXPECT_EQ(shown.WaitForCommandLine(L"10A.12B"), L"10A.12B");
        Press(VK_ESCAPE);
        EXPECT_EQ(shown.WaitForCommandLine(L""), L"");

        Press(VK_APPS);
        ASSERT_TRUE(WaitFor([] { return OpenMenu() != nullptr; }, 30s));
        std::this_thread::sleep_for(300ms);
        for (WORD key : {VK_HOME, VK_DOWN, VK_RETURN}) {
            Press(key);
            std::this_thread::sleep_for(200ms);
        }
        EXPECT_EQ(shown.WaitForCommandLine(L"HAGT,12B"), L"HAGT,12B");

        PressWithCtrl('Q');
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(shown.Window); }, 30s));
    }
    std::ifstream in(record);
    const std::string recorded((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    for (const char* action :
         {R"("click": 0)", R"("click": 1)", R"("cancel": null)", R"("menu": [)", R"("HaGT")"}) {
        EXPECT_NE(recorded.find(action), std::string::npos) << action << " in " << recorded;
    }
    std::filesystem::remove_all(folder);
}

} // namespace
