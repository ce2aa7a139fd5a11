#pragma once

#include <zolt/platform/Types.h>

#include <optional>
#include <string>

#pragma GCC visibility push(default)

namespace vcl {

class TPopupMenu;

enum class TCursor { crDefault, crHourGlass };

/// What the open-file dialog is asked to show.
struct OpenDialogRequest {
    std::string Filter;     ///< "description|pattern|..."
    std::string DefaultExt; ///< without the dot
    std::string InitialDir; ///< with a trailing separator, or empty
    std::string Title;      ///< empty: the platform's default
};

/// The modal parts of the platform that code reaches through the application object:
/// message boxes, the standard error box, the modal text-input box, the open-file dialog,
/// the screen cursor and popup menus opened at a screen point. The Qt backend shows real
/// dialogs; tests install a scripted implementation. All texts are UTF-8.
class UserInterface {
public:
    virtual ~UserInterface() = default;

    /// Plain information box with an OK button, titled with the application title.
    virtual void ShowMessage(const std::string& text) = 0;
    /// The same box with the warning icon, for a request that was refused; where an
    /// implementation has no icons it is the information box.
    virtual void ShowWarning(const std::string& text) { ShowMessage(text); }
    /// The standard error box (stop icon, OK); `text` already went through StandardErrorText.
    virtual void ShowError(const std::string& text) = 0;
    /// The modal text-input box; nullopt when the user cancelled.
    virtual std::optional<std::string> InputQuery(const std::string& caption,
                                                  const std::string& prompt,
                                                  const std::string& defaultText) = 0;
    /// The open-file dialog; nullopt when the user cancelled, else the full path.
    virtual std::optional<std::string> ExecuteOpenDialog(const OpenDialogRequest& request) = 0;
    virtual void SetCursor(TCursor cursor) = 0;
    /// Opens `menu` at a screen point; OnPopup has already run.
    virtual void PresentPopup(TPopupMenu& menu, TPoint screen) = 0;
};

/// The user interface in force. Until one is installed, a headless one is used that
/// answers every dialog with "cancelled" and shows nothing.
UserInterface& UI();
/// Whether a user interface is installed, so that UI() is not the headless one.
bool HasUserInterface();

/// Installs a user interface for the lifetime of this object, restoring the previous one.
class ScopedUserInterface {
public:
    explicit ScopedUserInterface(UserInterface& ui);
    ~ScopedUserInterface();
    ScopedUserInterface(const ScopedUserInterface&) = delete;
    ScopedUserInterface& operator=(const ScopedUserInterface&) = delete;

private:
    UserInterface* previous_;
};

/// The modal text-input box as the platform's InputBox: the default text when cancelled.
std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& defaultText);
/// The same box in the user interface `ui`.
std::string InputBox(UserInterface& ui, const std::string& caption, const std::string& prompt,
                     const std::string& defaultText);

} // namespace vcl

#pragma GCC visibility pop
