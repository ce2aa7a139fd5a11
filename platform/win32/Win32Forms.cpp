/*
 * Puts the program's forms and standard dialogs on the screen with plain Win32 windows: message
 * boxes, a text input box, the system's file dialog, popup menus and the window of a form. Texts
 * arrive as UTF-8 and pass through Text on their way to the system, and what the user enters goes
 * back as UTF-8. A window finds its C++ state through a pointer that is handed to CreateWindowExW,
 * stored in GWLP_USERDATA on WM_NCCREATE and cleared before the owning code destroys the window.
 * Win32FormWindow builds the child windows in its constructor, Run then pumps messages until
 * WM_QUIT, and Procedure turns button notifications into Click calls. The wait cursor is one flag
 * for the whole program, set by SetCursor and read again on WM_SETCURSOR.
 */
#include <zolt/platform/win32/Win32Controls.h>
#include <zolt/platform/win32/Win32Files.h>
#include <zolt/platform/win32/Win32Forms.h>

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

// Loaded with a null instance, these are the system's shared cursors, so nobody has to destroy
// them.
HCURSOR CurrentCursor() {
    return LoadCursorW(nullptr, waitCursor ? IDC_WAIT : IDC_ARROW);
}

// Texts for the system: UTF-8 that is not valid becomes U+FFFD rather than nothing.
std::wstring Text(const std::string& utf8) {
    // WideFromUtf8 is strict and gives nullopt for bytes that are not UTF-8; only then does the
    // lenient conversion below run, so the buffer there is never empty.
    if (auto wide = WideFromUtf8(utf8)) {
        return *wide;
    }
    // One UTF-16 unit per byte is always enough room: a three-byte character such as the euro sign
    // needs one unit, a four-byte one needs two. The resize below cuts the surplus, and a failed
    // conversion, which returns 0, gives an empty string.
    std::wstring wide(utf8.size(), L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                           wide.data(), static_cast<int>(wide.size()));
    wide.resize(static_cast<std::size_t>(std::max(length, 0)));
    return wide;
}

// The form's colors as the system has them: clBtnFace and clWindowText stand for the
// user's color scheme, any other color for itself.
COLORREF ColorRefOf(TColor color, int systemIndex, TColor systemColor) {
    // The system color is looked up on each call rather than kept, so a changed color scheme shows
    // at the next paint. Any other color is packed with red in the low byte: R 255, G 128, B 0
    // becomes 0x000080FF.
    if (color == systemColor) {
        return GetSysColor(systemIndex);
    }
    return RGB(color.R, color.G, color.B);
}

} // namespace

// MessageBoxW returns only when the box is closed, so the temporary strings behind both c_str()
// pointers live long enough. With a null owner_ the box opens without an owner and disables no
// window.
void Win32UserInterface::ShowMessage(const std::string& text) {
    MessageBoxW(owner_, Text(text).c_str(), Text(title_).c_str(), MB_OK);
}

void Win32UserInterface::ShowWarning(const std::string& text) {
    MessageBoxW(owner_, Text(text).c_str(), Text(title_).c_str(), MB_OK | MB_ICONWARNING);
}

void Win32UserInterface::ShowError(const std::string& text) {
    MessageBoxW(owner_, Text(text).c_str(), Text(title_).c_str(), MB_OK | MB_ICONSTOP);
}

namespace {

const wchar_t* const kInputBoxClass = L"ZoltInputBox";

// Deletes the font at the end of the scope, also when an exception leaves it. The struct must not
// be copied, since both copies would delete the same handle.
struct OwnedFont {
    HFONT Handle;
    ~OwnedFont() { DeleteObject(Handle); }
};

// What the input box's procedure reports to the loop that waits for it.
struct InputBoxState {
    // InputQuery fills this in after the box exists, because the edit field is a child of the box;
    // messages during creation still find it null.
    HWND Field = nullptr;
    bool Done = false;
    bool Accepted = false;
    std::wstring Text;
};

// Works only on the InputBoxState whose address came with CreateWindowExW. It never destroys the
// box: it sets Done, and the loop in InputQuery notices that after the current message. Messages
// that come before WM_NCCREATE, or after InputQuery has cleared the slot, find state null and get
// default handling.
LRESULT CALLBACK InputBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* state = reinterpret_cast<InputBoxState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_COMMAND:
        // IsDialogMessageW turns Enter and Escape into these same two ids, so keys and buttons
        // share this path. Notifications of the edit field carry id 100 and fall through to the
        // default.
        if (state != nullptr && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            state->Accepted = LOWORD(wParam) == IDOK;
            if (state->Accepted) {
                // The text is read here, while the field still exists. The extra character is for
                // the terminator that GetWindowTextW writes but does not count: for "abc" the
                // buffer holds 4, the call returns 3, and the resize drops the terminator.
                std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(state->Field)) + 1,
                                  L'\0');
                text.resize(static_cast<std::size_t>(
                    GetWindowTextW(state->Field, text.data(), static_cast<int>(text.size()))));
                state->Text = std::move(text);
            }
            state->Done = true;
            return 0;
        }
        break;
    case WM_CLOSE:
        // The close button cancels; the box is destroyed by whoever opened it.
        if (state != nullptr) {
            // Accepted stays false, which InputQuery reports as a cancelled box. Returning 0 keeps
            // DefWindowProcW from destroying the window here.
            state->Done = true;
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

// Builds the box by hand from measured text, runs its own message loop until the procedure sets
// Done, and takes the box down again. The result is nullopt for a cancelled box but an empty
// string when OK was pressed on an empty field, so callers can tell the two apart.
std::optional<std::string> Win32UserInterface::InputQuery(const std::string& caption,
                                                          const std::string& prompt,
                                                          const std::string& defaultText) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &InputBoxProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kInputBoxClass;
    RegisterClassExW(&windowClass); // fails harmlessly when a box registered it before

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // Both fonts must outlive their use: WM_SETFONT hands the controls only the handle, so the
    // message font may be deleted only after DestroyWindow below. Being locals, they go at the end
    // of the function.
    const OwnedFont font{CreateFontIndirectW(&metrics.lfMessageFont)};
    const OwnedFont title{CreateFontIndirectW(&metrics.lfCaptionFont)};

    const std::wstring captionText = Text(caption);
    const std::wstring promptText = Text(prompt);
    const HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font.Handle);
    SIZE promptSize{};
    GetTextExtentPoint32W(dc, promptText.c_str(), static_cast<int>(promptText.size()), &promptSize);
    // The line height comes from a fixed sample, so the field gets its proper height even when the
    // prompt is empty.
    const SIZE line = [&] {
        SIZE size{};
        GetTextExtentPoint32W(dc, L"Äg", 2, &size);
        return size;
    }();
    SelectObject(dc, title.Handle);
    SIZE captionSize{};
    GetTextExtentPoint32W(dc, captionText.c_str(), static_cast<int>(captionText.size()),
                          &captionSize);
    // The original font goes back into the device context before its release, since a font that is
    // still selected must not be deleted.
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);

    // Wide enough for the prompt and for the caption in the title bar beside its buttons.
    constexpr int kMargin = 10;
    constexpr int kTitleBarButtons = 120;
    constexpr int kButtonWidth = 75;
    constexpr int kButtonHeight = 25;
    // The widest demand wins. A prompt 300 wide and a caption 150 wide give max(260, 320, 270) =
    // 320.
    const int width = std::max({260, static_cast<int>(promptSize.cx) + 2 * kMargin,
                                static_cast<int>(captionSize.cx) + kTitleBarButtons});
    const int fieldHeight = line.cy + 8;
    const int promptHeight = promptText.empty() ? 0 : line.cy + 4;
    // With a line height of 16 the field takes 24 and the prompt 20, so the height is 10 + 20 + 24
    // + 10 + 25 + 10 = 99. Without a prompt its row disappears and 79 remains.
    const int height = kMargin + promptHeight + fieldHeight + kMargin + kButtonHeight + kMargin;
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const DWORD exStyle = WS_EX_DLGMODALFRAME;
    // The sizes so far are those of the client area; AdjustWindowRectEx adds title bar and border.
    // It moves left and top below zero, so the outer size is a difference, not just right and
    // bottom.
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int frameWidth = frame.right - frame.left;
    const int frameHeight = frame.bottom - frame.top;
    // Centred over its owner, or on the work area without one, and within the work area.
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT over = work;
    if (owner_ != nullptr) {
        GetWindowRect(owner_, &over);
    }
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires. A box wider than the work area therefore starts at its left edge.
    const int left = std::clamp<int>((over.left + over.right - frameWidth) / 2, work.left,
                                     std::max<int>(work.left, work.right - frameWidth));
    const int top = std::clamp<int>((over.top + over.bottom - frameHeight) / 2, work.top,
                                    std::max<int>(work.top, work.bottom - frameHeight));

    InputBoxState state;
    HWND box = CreateWindowExW(exStyle, kInputBoxClass, captionText.c_str(), style, left, top,
                               frameWidth, frameHeight, owner_, nullptr, instance, &state);
    if (box == nullptr) {
        throw std::runtime_error("Kann das Eingabefenster nicht anlegen (Fehler " +
                                 std::to_string(GetLastError()) + ")");
    }
    // Creates one control of the box and gives it the message font. For a child window the menu
    // parameter carries the control id, which comes back in the low word of WM_COMMAND. The order
    // of the calls is also the tab order: field, OK, Abbrechen.
    const auto child = [&](const wchar_t* className, const wchar_t* text, DWORD childStyle,
                           DWORD childExStyle, int x, int y, int w, int h, int id) {
        HWND made = CreateWindowExW(
            childExStyle, className, text, WS_CHILD | WS_VISIBLE | childStyle, x, y, w, h, box,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font.Handle), FALSE);
        return made;
    };
    if (!promptText.empty()) {
        child(L"STATIC", promptText.c_str(), SS_LEFT | SS_NOPREFIX, 0, kMargin, kMargin,
              width - 2 * kMargin, promptHeight, -1);
    }
    state.Field =
        child(L"EDIT", Text(defaultText).c_str(), WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
              kMargin, kMargin + promptHeight, width - 2 * kMargin, fieldHeight, 100);
    const int buttonsTop = kMargin + promptHeight + fieldHeight + kMargin;
    // Centres the pair of buttons with one margin between them: at width 320 they start at (320 -
    // 150 - 10) / 2 = 80 and at 165, leaving 80 on either side.
    const int buttonsLeft = (width - 2 * kButtonWidth - kMargin) / 2;
    child(L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, buttonsLeft, buttonsTop, kButtonWidth,
          kButtonHeight, IDOK);
    child(L"BUTTON", L"Abbrechen", WS_TABSTOP | BS_PUSHBUTTON, 0,
          buttonsLeft + kButtonWidth + kMargin, buttonsTop, kButtonWidth, kButtonHeight, IDCANCEL);

    // Modal: the owner takes no input while the box is open.
    const bool ownerWasEnabled = owner_ != nullptr && !EnableWindow(owner_, FALSE);
    ShowWindow(box, SW_SHOWNORMAL);
    SetFocus(state.Field);
    // Selects the whole default text, so that typing replaces it.
    SendMessageW(state.Field, EM_SETSEL, 0, -1);
    MSG message{};
    bool quit = false;
    // The loop takes messages for all windows of the thread, so the disabled owner still repaints.
    // Done is set inside IsDialogMessageW or DispatchMessageW, and the condition sees it before
    // the next wait.
    while (!state.Done) {
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            quit = true;
            break;
        }
        if (IsDialogMessageW(box, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // EnableWindow returned nonzero if the owner was already disabled, and then it stays so,
    // because whoever disabled it still relies on that. The owner is enabled before the box is
    // destroyed; otherwise the system would pass activation to some other window.
    if (ownerWasEnabled) {
        EnableWindow(owner_, TRUE);
    }
    // From here on the procedure finds no state, so messages sent during destruction change
    // nothing.
    SetWindowLongPtrW(box, GWLP_USERDATA, 0);
    DestroyWindow(box);
    if (owner_ != nullptr) {
        SetActiveWindow(owner_);
    }
    // The program was asked to end while the box was open: the loop that runs it ends too.
    if (quit) {
        // GetMessageW has already removed WM_QUIT from the queue, so it is posted again with its
        // exit code for the loop in Run.
        PostQuitMessage(static_cast<int>(message.wParam));
    }
    if (!state.Accepted) {
        return std::nullopt;
    }
    return Utf8FromWide(state.Text);
}

// Turns the '|' separated filter into the list the dialog expects, where a null ends each part and
// an empty part ends the list: "Text|*.txt" becomes "Text", null, "*.txt", null, null. The result
// has nulls inside, so its length must come from the wstring, not from a C string function.
std::wstring OpenDialogFilter(const std::string& filter) {
    std::wstring result = Text(filter);
    std::replace(result.begin(), result.end(), L'|', L'\0');
    result.push_back(L'\0');
    result.push_back(L'\0');
    return result;
}

std::optional<std::string> Win32UserInterface::ExecuteOpenDialog(const OpenDialogRequest& request) {
    // The dialog structure keeps bare pointers into these strings, so they are named locals that
    // last until the dialog has closed.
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
    // The buffer is both input and output. It starts with a null, so no file name is preset, and
    // the dialog writes the chosen path into it.
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    // An empty text is passed as null, which asks the dialog for its default: its own choice of
    // folder, its usual title, and no extension added to a typed name.
    dialog.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
    // The dialog's default options: no read-only check box, and the user may resize it.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    if (GetOpenFileNameW(&dialog)) {
        // Going through c_str() ends the path at its first null; the string object itself is still
        // 32768 characters long.
        return Utf8FromWide(file.c_str());
    }
    // GetOpenFileNameW returns false both for a cancelled dialog and for a failure. Only the
    // extended error tells them apart, and it is 0 when the user cancelled.
    if (const DWORD error = CommDlgExtendedError(); error != 0) {
        throw std::runtime_error("Der Dialog zum Öffnen einer Datei ist fehlgeschlagen (Fehler " +
                                 std::to_string(error) + ")");
    }
    return std::nullopt;
}

// Answers WM_SETCURSOR for a window procedure. True means the hourglass has been set and the
// message is done with; false leaves the choice of cursor to the default handling.
bool ShowWaitCursor() {
    if (!waitCursor) {
        return false;
    }
    ::SetCursor(CurrentCursor());
    return true;
}

void Win32UserInterface::SetCursor(TCursor cursor) {
    // Only crHourGlass turns the wait cursor on, and any other value turns it off. The cursor is
    // also set at once, because WM_SETCURSOR comes only with mouse activity and the hourglass
    // would otherwise wait for the next move.
    waitCursor = cursor == TCursor::crHourGlass;
    ::SetCursor(CurrentCursor());
}

void Win32UserInterface::PresentPopup(TPopupMenu& menu, TPoint screen) {
    // A menu needs a window of this thread to belong to; without one, a hidden window of its
    // own stands in while the menu is open.
    struct StandIn {
        HWND Window = nullptr;
        ~StandIn() {
            if (Window != nullptr) {
                DestroyWindow(Window);
            }
        }
    } standIn;
    HWND owner = owner_;
    if (owner == nullptr) {
        standIn.Window =
            CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, screen.X, screen.Y, 0, 0,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (standIn.Window == nullptr) {
            throw std::runtime_error("Kann das Menü nicht öffnen (Fehler " +
                                     std::to_string(GetLastError()) + ")");
        }
        owner = standIn.Window;
    }
    // Null means that no item was chosen. The click runs after TrackPopup has returned, through
    // the same Application.Guard as the form's button clicks.
    if (TMenuItem* chosen = TrackPopup(menu.Items(), screen, owner)) {
        Application.Guard([chosen] { chosen->Click(); });
    }
}

// Creates the window hidden, with its children, font and final label sizes; Run shows it. The
// address of this object is stored in the window, so the object must stay where it is as long as
// the window exists. The labels come first in children_, then the buttons in tab order, and
// Procedure and Run depend on that list.
Win32FormWindow::Win32FormWindow(TForm& form) : form_(form) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Win32FormWindow::Procedure;
    windowClass.hInstance = instance;
    // The program's own icon where its resources have one, else the system's.
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    if (windowClass.hIcon == nullptr) {
        windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    }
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
    // The max keeps a window larger than the work area at its top left corner, with the title bar
    // in reach. Otherwise it is centred: a width of 800 on a work area of 1920 starts at 560.
    const int left = static_cast<int>(work.left) +
                     std::max(0, (static_cast<int>(work.right - work.left) - width) / 2);
    const int top = static_cast<int>(work.top) +
                    std::max(0, (static_cast<int>(work.bottom - work.top) - height) / 2);
    window_ = CreateWindowExW(0, kFormClass, Text(form.Caption).c_str(), style, left, top, width,
                              height, nullptr, nullptr, instance, this);
    if (window_ == nullptr) {
        throw std::runtime_error("Kann das Fenster nicht anlegen (Fehler " +
                                 std::to_string(GetLastError()) + ")");
    }

    // The height goes to the system with its sign: a negative value means the height of the
    // characters, a positive one that of the whole line cell.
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
            // Labels get no control id, so their notifications carry 0.
            children_.push_back({label, child});
        } else if (auto* button = dynamic_cast<TBitBtn*>(component)) {
            buttons.push_back(button);
        }
    }
    // Created in tab order, which is the order of the dialog keys.
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const TBitBtn* a, const TBitBtn* b) { return a->TabOrder < b->TabOrder; });
    // The sort is stable, so buttons with equal TabOrder keep the order of the form's components.
    for (TBitBtn* button : buttons) {
        // The id is the button's future index in children_ plus one, so it must be taken before
        // the push_back. After two labels the first button gets id 3, and Procedure finds it again
        // at index 2. Nothing may be inserted or removed in children_ later, or the ids would
        // point to other buttons.
        const auto id = static_cast<std::uintptr_t>(children_.size() + 1);
        HWND child = CreateWindowExW(0, L"BUTTON", Text(button->Caption).c_str(),
                                     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                     button->Left, button->Top, button->Width, button->Height,
                                     window_, reinterpret_cast<HMENU>(id), instance, nullptr);
        children_.push_back({button, child});
    }
    for (const Child& child : children_) {
        SendMessageW(child.Window, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }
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
        if (label == nullptr) {
            continue;
        }
        const std::wstring text = Text(label->Caption);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        // Labels only grow: one designed 60 wide whose text needs 72 becomes 72, while one
        // designed 100 wide keeps its 100. Only the child window changes, not the TLabel, and its
        // top left corner stays in place.
        const int width = std::max<int>(label->Width, extent.cx);
        const int height = std::max<int>(label->Height, extent.cy);
        if (width != label->Width || height != label->Height) {
            SetWindowPos(child.Window, nullptr, 0, 0, width, height,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    SelectObject(dc, previous);
    ReleaseDC(window_, dc);
}

Win32FormWindow::~Win32FormWindow() {
    // The window may be gone already, when the user closed it. If not, the pointer is cleared
    // first, so that WM_DESTROY finds no self and does not post a quit message.
    if (window_ != nullptr && IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    // Deleted after the window, because the child controls use this font until they are destroyed
    // with it.
    DeleteObject(static_cast<HFONT>(font_));
}

// Compares addresses, so only the very component the form holds is found. Components for which the
// constructor made no child window give null.
HWND Win32FormWindow::ChildFor(const TComponent& component) const {
    for (const Child& child : children_) {
        if (child.Component == &component) {
            return child.Window;
        }
    }
    return nullptr;
}

// Shows the form and pumps messages until WM_QUIT, whose exit code it returns; closing the window
// gives 0. The focus goes to the first button in children_, which is the one with the lowest
// TabOrder.
int Win32FormWindow::Run() {
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    for (const Child& child : children_) {
        if (dynamic_cast<const TBitBtn*>(child.Component) != nullptr) {
            SetFocus(child.Window);
            break;
        }
    }
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Handles Tab and the other dialog keys; a message it has taken must not be dispatched a
        // second time.
        if (IsDialogMessageW(window_, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

LRESULT CALLBACK Win32FormWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // Stored while CreateWindowExW is still running, so self is already set for later creation
        // messages, at a time when children_ is still empty.
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_COMMAND:
        if (self != nullptr && HIWORD(wParam) == BN_CLICKED) {
            // Undoes the plus one of the constructor. An id of 0 wraps round to the largest
            // size_t, so the range check below rejects it too.
            const std::size_t index = LOWORD(wParam) - 1;
            if (index < self->children_.size()) {
                if (auto* button = dynamic_cast<TBitBtn*>(self->children_[index].Component)) {
                    Application.Guard([button] { button->Click(); });
                }
            }
            return 0;
        }
        break;
    case WM_CTLCOLORSTATIC:
        if (self != nullptr) {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, ColorRefOf(self->form_.Font.Color, COLOR_WINDOWTEXT, clWindowText));
            SetBkColor(dc, ColorRefOf(self->form_.Color, COLOR_BTNFACE, clBtnFace));
            // This brush belongs to the system and is not to be deleted, so returning it on every
            // paint uses up nothing.
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    case WM_SETCURSOR:
        // Default handling in a child window offers WM_SETCURSOR to its parent first, so this also
        // covers the labels and buttons. TRUE stops the child from setting its own cursor
        // afterwards.
        if (ShowWaitCursor()) {
            return TRUE;
        }
        break;
    case WM_DESTROY:
        // Closed by the user (not by the destructor): the program ends.
        if (self != nullptr) {
            PostQuitMessage(0);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace vcl
