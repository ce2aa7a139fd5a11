/*
 * Holds the process-wide pointer to the user interface in force and hands out a silent headless
 * one while it is null. ScopedUserInterface objects form a chain, each remembering the pointer it
 * replaced.
 */
#include <zolt/platform/UserInterface.h>

namespace vcl {

namespace {

// Without a window system nothing can be shown and nobody can answer a dialog.
class HeadlessUserInterface final : public UserInterface {
public:
    void ShowMessage(const std::string&) override {}
    void ShowError(const std::string&) override {}
    std::optional<std::string> InputQuery(const std::string&, const std::string&,
                                          const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> ExecuteOpenDialog(const OpenDialogRequest&) override {
        return std::nullopt;
    }
    void SetCursor(TCursor) override {}
    void PresentPopup(TPopupMenu&, TPoint) override {}
};

HeadlessUserInterface& Headless() {
    // Built at the first call that needs it, then shared by later ones.
    static HeadlessUserInterface headless;
    return headless;
}

UserInterface* current = nullptr;

} // namespace

UserInterface& UI() {
    return current != nullptr ? *current : Headless();
}

bool HasUserInterface() {
    return current != nullptr;
}

ScopedUserInterface::ScopedUserInterface(UserInterface& ui) : previous_(current) {
    current = &ui;
}

ScopedUserInterface::~ScopedUserInterface() {
    // Scopes must end in reverse order of their creation, or an older interface is put back too
    // early.
    current = previous_;
}

std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& defaultText) {
    return InputBox(UI(), caption, prompt, defaultText);
}

std::string InputBox(UserInterface& ui, const std::string& caption, const std::string& prompt,
                     const std::string& defaultText) {
    // Only a cancelled box gives the default; an empty text the user confirmed stays empty.
    return ui.InputQuery(caption, prompt, defaultText).value_or(defaultText);
}

} // namespace vcl
