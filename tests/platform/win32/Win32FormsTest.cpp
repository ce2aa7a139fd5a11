#include <zolt/platform/win32/Win32Forms.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <windows.h>

namespace {

using namespace std::string_literals;

std::wstring WindowText(HWND window) {
    std::wstring text(256, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), 256)));
    return text;
}

RECT ChildRect(HWND parent, HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

TEST(Win32Forms, FilterBecomesPairsEndedByTwoNuls) {
    EXPECT_EQ(vcl::OpenDialogFilter("*.dat|*.dat"), L"*.dat\0*.dat\0\0"s);
    EXPECT_EQ(vcl::OpenDialogFilter("Anlagen|*.dat|Alle|*.*"), L"Anlagen\0*.dat\0Alle\0*.*\0\0"s);
}

// A form becomes a window of its designed client size with its labels and buttons where
// the form puts them; a click on a button runs its handler.
TEST(Win32Forms, FormIsBuiltAsDesignedAndItsButtonClicks) {
    vcl::TForm form(nullptr);
    form.Caption = "Zolt-Umsetzer";
    form.Left = 379;
    form.Top = 601;
    form.ClientWidth = 268;
    form.ClientHeight = 97;
    auto* label = new vcl::TLabel(&form);
    label->Left = 36;
    label->Top = 72;
    label->Width = 205;
    label->Height = 13;
    label->Caption = "Auf Version 1.2 vom 10.09.2011 und später";
    auto* button = new vcl::TBitBtn(&form);
    button->Left = 48;
    button->Top = 16;
    button->Width = 185;
    button->Height = 25;
    button->Caption = "Daten umsetzen";
    int clicks = 0;
    button->OnClick = [&](vcl::TObject*) { ++clicks; };

    std::unique_ptr<vcl::Win32FormWindow> made;
    try {
        made = std::make_unique<vcl::Win32FormWindow>(form);
    } catch (const std::runtime_error& e) {
        // Under wine without an X display there is no window system at all.
        if (GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) {
            GTEST_SKIP() << "no display: " << e.what();
        }
        throw;
    }
    const vcl::Win32FormWindow& window = *made;
    EXPECT_EQ(WindowText(window.Handle()), L"Zolt-Umsetzer");
    RECT client{};
    GetClientRect(window.Handle(), &client);
    EXPECT_EQ(client.right, 268);
    EXPECT_EQ(client.bottom, 97);
    RECT frame{};
    GetWindowRect(window.Handle(), &frame);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Centred on the work area, whatever the form's designed position.
    EXPECT_GE(frame.left, work.left);
    EXPECT_GE(frame.top, work.top);
    EXPECT_LE(std::abs((frame.left - work.left) - (work.right - frame.right)), 1);
    EXPECT_LE(std::abs((frame.top - work.top) - (work.bottom - frame.bottom)), 1);

    HWND labelWindow = window.ChildFor(*label);
    ASSERT_NE(labelWindow, nullptr);
    EXPECT_EQ(WindowText(labelWindow), L"Auf Version 1.2 vom 10.09.2011 und sp\u00E4ter");
    const RECT labelRect = ChildRect(window.Handle(), labelWindow);
    EXPECT_EQ(labelRect.left, 36);
    EXPECT_EQ(labelRect.top, 72);
    // At least the designed size, and as wide as its text in the font it got.
    EXPECT_GE(labelRect.right - labelRect.left, 205);
    EXPECT_GE(labelRect.bottom - labelRect.top, 13);
    const HDC dc = GetDC(labelWindow);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(labelWindow, WM_GETFONT, 0, 0)));
    const std::wstring caption = WindowText(labelWindow);
    SIZE extent{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    SelectObject(dc, previous);
    ReleaseDC(labelWindow, dc);
    EXPECT_GE(labelRect.right - labelRect.left, extent.cx);

    HWND buttonWindow = window.ChildFor(*button);
    ASSERT_NE(buttonWindow, nullptr);
    EXPECT_EQ(WindowText(buttonWindow), L"Daten umsetzen");
    const RECT buttonRect = ChildRect(window.Handle(), buttonWindow);
    EXPECT_EQ(buttonRect.left, 48);
    EXPECT_EQ(buttonRect.top, 16);
    EXPECT_EQ(buttonRect.right - buttonRect.left, 185);
    EXPECT_EQ(buttonRect.bottom - buttonRect.top, 25);

    SendMessageW(buttonWindow, BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
}

// Works the input box from a timer as a user would: once it is open, notes what it shows and
// types the keys, one per tick. The timer runs inside the box's own message loop.
class InputBoxDriver {
public:
    explicit InputBoxDriver(std::deque<WORD> keys) : keys_(std::move(keys)) {
        current = this;
        timer_ = SetTimer(nullptr, 0, 100, &InputBoxDriver::Tick);
    }
    ~InputBoxDriver() {
        KillTimer(nullptr, timer_);
        current = nullptr;
    }
    InputBoxDriver(const InputBoxDriver&) = delete;
    InputBoxDriver& operator=(const InputBoxDriver&) = delete;

    std::wstring Title;
    std::wstring Prompt;
    std::wstring Field;
    bool FieldSelected = false;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        InputBoxDriver* self = current;
        HWND box = FindWindowW(L"ZoltInputBox", nullptr);
        if (self == nullptr || box == nullptr || !IsWindowVisible(box)) {
            return;
        }
        // Keys that went astray leave the box open: it is cancelled then, and the test fails
        // rather than waiting for ever.
        if (std::chrono::steady_clock::now() > self->deadline_) {
            PostMessageW(box, WM_CLOSE, 0, 0);
            return;
        }
        if (self->Title.empty()) {
            self->Title = WindowText(box);
            HWND prompt = FindWindowExW(box, nullptr, L"Static", nullptr);
            self->Prompt = prompt != nullptr ? WindowText(prompt) : L"";
            HWND field = FindWindowExW(box, nullptr, L"Edit", nullptr);
            self->Field = WindowText(field);
            DWORD start = 1;
            DWORD end = 0;
            SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
            self->FieldSelected = start == 0 && end == self->Field.size();
            return;
        }
        if (self->keys_.empty()) {
            return;
        }
        INPUT key[2] = {};
        key[0].type = INPUT_KEYBOARD;
        key[0].ki.wVk = self->keys_.front();
        key[1] = key[0];
        key[1].ki.dwFlags = KEYEVENTF_KEYUP;
        self->keys_.pop_front();
        SendInput(2, key, sizeof(INPUT));
    }

    static inline InputBoxDriver* current = nullptr;
    std::deque<WORD> keys_;
    std::chrono::steady_clock::time_point deadline_ =
        std::chrono::steady_clock::now() + std::chrono::seconds(30);
    UINT_PTR timer_ = 0;
};

// The input box shows its caption, prompt and default text, selected so that typing replaces
// it; Enter answers with what was typed, Escape cancels.
TEST(Win32Forms, InputBoxAnswersTheTypedTextAndEscapeCancels) {
    if (GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) {
        GTEST_SKIP() << "no display";
    }
    vcl::Win32UserInterface ui("Test");
    std::optional<std::string> answer;
    {
        InputBoxDriver driver({'4', '7', '1', '1', VK_RETURN});
        answer = ui.InputQuery("Zugnummer eingeben", "Nummer des Zuges:", "815");
        EXPECT_EQ(driver.Title, L"Zugnummer eingeben");
        EXPECT_EQ(driver.Prompt, L"Nummer des Zuges:");
        EXPECT_EQ(driver.Field, L"815");
        EXPECT_TRUE(driver.FieldSelected);
    }
    EXPECT_EQ(answer, std::optional<std::string>("4711"));
    {
        InputBoxDriver driver({'1', VK_ESCAPE});
        answer = ui.InputQuery("Zugnummer eingeben", "", "");
        EXPECT_EQ(driver.Prompt, L"");
    }
    EXPECT_EQ(answer, std::nullopt);
}

} // namespace
