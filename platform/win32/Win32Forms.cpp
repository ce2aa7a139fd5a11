#include "Win32Forms.h"

#include "Win32Controls.h"
#include "Win32Files.h"

// The wide forms of the resource names (IDC_WAIT, IDI_APPLICATION).
#define UNICODE
// clang-format off
#include <windows.h>
#include <commdlg.h>
// clang-format on

#include <algorithm>
#include <stdexcept>

namespace vcl {

namespace {

const wchar_t* const kFormClass = L"ZoltForm";

// The hourglass stays over every window of the program while it is set, as the screen
// cursor of the component library does.
bool waitCursor = false;

HCURSOR CurrentCursor() {
    return LoadCursorW(nullptr, waitCursor ? IDC_WAIT : IDC_ARROW);
}

// Texts for the system: UTF-8 that is not valid becomes U+FFFD rather than nothing.
std::wstring Text(const std::string& utf8) {
    if (auto wide = WideFromUtf8(utf8))
        return *wide;
    std::wstring wide(utf8.size(), L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                           wide.data(), static_cast<int>(wide.size()));
    wide.resize(static_cast<std::size_t>(std::max(length, 0)));
    return wide;
}

// The form's colours as the system has them: clBtnFace and clWindowText stand for the
// user's colour scheme, any other colour for itself.
COLORREF ColorRefOf(TColor color, int systemIndex, TColor systemColor) {
    if (color == systemColor)
        return GetSysColor(systemIndex);
    return RGB(color.R, color.G, color.B);
}

} // namespace

void Win32UserInterface::ShowMessage(const std::string& text) {
    MessageBoxW(owner_, Text(text).c_str(), Text(title_).c_str(), MB_OK);
}

void Win32UserInterface::ShowWarning(const std::string& text) {
    MessageBoxW(owner_, Text(text).c_str(), Text(title_).c_str(), MB_OK | MB_ICONWARNING);
}

void Win32UserInterface::ShowError(const std::string& text) {
    MessageBoxW(owner_, Text(text).c_str(), Text(title_).c_str(), MB_OK | MB_ICONSTOP);
}

std::optional<std::string> Win32UserInterface::InputQuery(const std::string&, const std::string&,
                                                          const std::string&) {
    return std::nullopt;
}

std::wstring OpenDialogFilter(const std::string& filter) {
    std::wstring result = Text(filter);
    std::replace(result.begin(), result.end(), L'|', L'\0');
    result.push_back(L'\0');
    result.push_back(L'\0');
    return result;
}

std::optional<std::string> Win32UserInterface::ExecuteOpenDialog(const OpenDialogRequest& request) {
    const std::wstring filter = OpenDialogFilter(request.Filter);
    const std::wstring defaultExt = Text(request.DefaultExt);
    const std::wstring initialDir = Text(request.InitialDir);
    const std::wstring title = Text(request.Title);
    // Room for the longest path the system takes.
    std::wstring file(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
    // The dialog's default options: no read-only check box, and the user may resize it.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    if (GetOpenFileNameW(&dialog))
        return Utf8FromWide(file.c_str());
    if (const DWORD error = CommDlgExtendedError(); error != 0)
        throw std::runtime_error("Der Dialog zum Öffnen einer Datei ist fehlgeschlagen (Fehler " +
                                 std::to_string(error) + ")");
    return std::nullopt;
}

bool ShowWaitCursor() {
    if (!waitCursor)
        return false;
    ::SetCursor(CurrentCursor());
    return true;
}

void Win32UserInterface::SetCursor(TCursor cursor) {
    waitCursor = cursor == TCursor::crHourGlass;
    ::SetCursor(CurrentCursor());
}

void Win32UserInterface::PresentPopup(TPopupMenu& menu, TPoint screen) {
    // A menu needs a window of this thread to belong to; without one, a hidden window of its
    // own stands in while the menu is open.
    struct StandIn {
        HWND Window = nullptr;
        ~StandIn() {
            if (Window != nullptr)
                DestroyWindow(Window);
        }
    } standIn;
    HWND owner = owner_;
    if (owner == nullptr) {
        standIn.Window =
            CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, screen.X, screen.Y, 0, 0,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (standIn.Window == nullptr)
            throw std::runtime_error("Kann das Menü nicht öffnen (Fehler " +
                                     std::to_string(GetLastError()) + ")");
        owner = standIn.Window;
    }
    if (TMenuItem* chosen = TrackPopup(menu.Items(), screen, owner))
        Application.Guard([chosen] { chosen->Click(); });
}

Win32FormWindow::Win32FormWindow(TForm& form) : form_(form) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Win32FormWindow::Procedure;
    windowClass.hInstance = instance;
    // The program's own icon where its resources have one, else the system's.
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    if (windowClass.hIcon == nullptr)
        windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kFormClass;
    RegisterClassExW(&windowClass); // fails harmlessly when a form registered it before

    // The platform's default border and system menu; the designed size is the client area.
    const DWORD style = WS_OVERLAPPEDWINDOW;
    RECT frame{0, 0, form.ClientWidth, form.ClientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    // Centred on the work area of the primary screen and within it: the form's own position
    // is a spot on the screen it was designed on.
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int left = static_cast<int>(work.left) +
                     std::max(0, (static_cast<int>(work.right - work.left) - width) / 2);
    const int top = static_cast<int>(work.top) +
                    std::max(0, (static_cast<int>(work.bottom - work.top) - height) / 2);
    window_ = CreateWindowExW(0, kFormClass, Text(form.Caption).c_str(), style, left, top, width,
                              height, nullptr, nullptr, instance, this);
    if (window_ == nullptr)
        throw std::runtime_error("Kann das Fenster nicht anlegen (Fehler " +
                                 std::to_string(GetLastError()) + ")");

    font_ = CreateFontW(form.Font.Height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_SWISS, Text(form.Font.Name).c_str());

    std::vector<TBitBtn*> buttons;
    for (TComponent* component : form.Components()) {
        if (auto* label = dynamic_cast<TLabel*>(component)) {
            HWND child = CreateWindowExW(0, L"STATIC", Text(label->Caption).c_str(),
                                         WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, label->Left,
                                         label->Top, label->Width, label->Height, window_, nullptr,
                                         instance, nullptr);
            children_.push_back({label, child});
        } else if (auto* button = dynamic_cast<TBitBtn*>(component)) {
            buttons.push_back(button);
        }
    }
    // Created in tab order, which is the order of the dialog keys.
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const TBitBtn* a, const TBitBtn* b) { return a->TabOrder < b->TabOrder; });
    for (TBitBtn* button : buttons) {
        const auto id = static_cast<std::uintptr_t>(children_.size() + 1);
        HWND child = CreateWindowExW(0, L"BUTTON", Text(button->Caption).c_str(),
                                     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                     button->Left, button->Top, button->Width, button->Height,
                                     window_, reinterpret_cast<HMENU>(id), instance, nullptr);
        children_.push_back({button, child});
    }
    for (const Child& child : children_)
        SendMessageW(child.Window, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    FitLabels();
}

// A label sizes itself to its text, as the platform's labels do: the font the system gives
// for the form's font may be wider than the one the form was designed with, and a label
// must never cut its text.
void Win32FormWindow::FitLabels() {
    const HDC dc = GetDC(window_);
    const HGDIOBJ previous = SelectObject(dc, font_);
    for (const Child& child : children_) {
        const auto* label = dynamic_cast<const TLabel*>(child.Component);
        if (label == nullptr)
            continue;
        const std::wstring text = Text(label->Caption);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        const int width = std::max<int>(label->Width, extent.cx);
        const int height = std::max<int>(label->Height, extent.cy);
        if (width != label->Width || height != label->Height)
            SetWindowPos(child.Window, nullptr, 0, 0, width, height,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SelectObject(dc, previous);
    ReleaseDC(window_, dc);
}

Win32FormWindow::~Win32FormWindow() {
    if (window_ != nullptr && IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    DeleteObject(static_cast<HFONT>(font_));
}

HWND Win32FormWindow::ChildFor(const TComponent& component) const {
    for (const Child& child : children_)
        if (child.Component == &component)
            return child.Window;
    return nullptr;
}

int Win32FormWindow::Run() {
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    for (const Child& child : children_)
        if (dynamic_cast<const TBitBtn*>(child.Component) != nullptr) {
            SetFocus(child.Window);
            break;
        }
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window_, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

LRESULT CALLBACK Win32FormWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_COMMAND:
        if (self != nullptr && HIWORD(wParam) == BN_CLICKED) {
            const std::size_t index = LOWORD(wParam) - 1;
            if (index < self->children_.size())
                if (auto* button = dynamic_cast<TBitBtn*>(self->children_[index].Component))
                    Application.Guard([button] { button->Click(); });
            return 0;
        }
        break;
    case WM_CTLCOLORSTATIC:
        if (self != nullptr) {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, ColorRefOf(self->form_.Font.Color, COLOR_WINDOWTEXT, clWindowText));
            SetBkColor(dc, ColorRefOf(self->form_.Color, COLOR_BTNFACE, clBtnFace));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    case WM_SETCURSOR:
        if (ShowWaitCursor())
            return TRUE;
        break;
    case WM_DESTROY:
        // Closed by the user (not by the destructor): the program ends.
        if (self != nullptr)
            PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace vcl
