#pragma once

// Forms and the modal parts of the platform as Win32 windows: a form with its labels and
// buttons, message boxes, the open-file dialog, the wait cursor and popup menus.

#include <zolt/platform/Forms.h>
#include <zolt/platform/UserInterface.h>

#include <string>
#include <vector>

struct HWND__;

namespace vcl {

// The platform's modal parts over the Win32 API. Message boxes are titled with the
// application title; dialogs are owned by the window given (may be null).
class Win32UserInterface : public UserInterface {
public:
    explicit Win32UserInterface(std::string title) : title_(std::move(title)) {}

    void SetOwner(HWND__* owner) { owner_ = owner; }

    void ShowMessage(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void ShowError(const std::string& text) override;
    // The modal text-input box: the caption in its title bar, the prompt above a text field
    // that holds the default text, selected, and "OK" and "Abbrechen" (Enter and Escape).
    std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                          const std::string& defaultText) override;
    std::optional<std::string> ExecuteOpenDialog(const OpenDialogRequest& request) override;
    void SetCursor(TCursor cursor) override;
    // Shows the menu as the system's popup menu at the screen point and waits until it
    // closes; the chosen item is clicked then, with the menu already gone, and an error
    // escaping its handler goes to the standard error handler. The menu belongs to the owner
    // window, or to a hidden window of its own while there is none.
    void PresentPopup(TPopupMenu& menu, TPoint screen) override;

private:
    std::string title_;
    HWND__* owner_ = nullptr;
};

// For a window's WM_SETCURSOR: sets the hourglass and returns true while the screen cursor
// is the hourglass (it stays over every window of the program then); false otherwise, when
// the window's own cursor applies.
bool ShowWaitCursor();

// The platform filter "description|pattern|..." as the open dialog's list of NUL-ended
// pairs, ending in a second NUL.
std::wstring OpenDialogFilter(const std::string& filter);

// A form as a top-level window: its caption, client size and position as designed, the
// button-face color, its font, and its labels and buttons (in tab order) as child windows.
// A button's click runs its OnClick under the standard error handler.
class Win32FormWindow {
public:
    explicit Win32FormWindow(TForm& form);
    ~Win32FormWindow();
    Win32FormWindow(const Win32FormWindow&) = delete;
    Win32FormWindow& operator=(const Win32FormWindow&) = delete;

    HWND__* Handle() const { return window_; }
    // The child window that shows a component, or null.
    HWND__* ChildFor(const TComponent& component) const;

    // Shows the window and runs the message loop until it is closed; the exit code.
    int Run();

private:
    void FitLabels();
    static long long __stdcall Procedure(HWND__* window, unsigned message,
                                         unsigned long long wParam, long long lParam);

    TForm& form_;
    HWND__* window_ = nullptr;
    void* font_ = nullptr;
    struct Child {
        TComponent* Component;
        HWND__* Window;
    };
    std::vector<Child> children_;
};

} // namespace vcl
