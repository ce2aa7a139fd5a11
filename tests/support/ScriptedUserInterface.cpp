/*
 * Plays the user's part in tests: calls are appended to a list for their kind, and the input box
 * and open dialog then take their answers from queues the test fills beforehand. Nothing is
 * displayed and no call waits.
 */
#include "ScriptedUserInterface.h"

#include <zolt/platform/Controls.h>

#include <stdexcept>

namespace zolt::test {

void PrintTo(const ScriptedUserInterface::Popup& popup, std::ostream* os) {
    *os << "menu";
    for (const std::string& caption : popup.Captions) {
        *os << " \"" << caption << "\"";
    }
    *os << " at " << popup.Screen.X << "," << popup.Screen.Y;
}

void ScriptedUserInterface::ShowMessage(const std::string& text) {
    Boxes.push_back({false, text});
}

void ScriptedUserInterface::ShowWarning(const std::string& text) {
    // The third value marks a warning; the error flag stays false, so a warning never equals an
    // error with the same text.
    Boxes.push_back({false, text, true});
}

void ScriptedUserInterface::ShowError(const std::string& text) {
    Boxes.push_back({true, text});
}

std::optional<std::string> ScriptedUserInterface::InputQuery(const std::string& caption,
                                                             const std::string& prompt,
                                                             const std::string& defaultText) {
    // Recorded before the queue is checked, so the query can still be inspected after the throw.
    Queries.push_back({caption, prompt, defaultText});
    if (InputAnswers.empty()) {
        throw std::logic_error("input box opened but no answer scripted");
    }
    std::optional<std::string> answer = InputAnswers.front();
    InputAnswers.pop_front();
    return answer;
}

std::optional<std::string>
ScriptedUserInterface::ExecuteOpenDialog(const vcl::OpenDialogRequest& request) {
    OpenDialogs.push_back(request);
    // A set error wins over queued answers and uses none up. It stays set, so later dialogs fail
    // too until the test clears it.
    if (OpenDialogError) {
        throw std::runtime_error(*OpenDialogError);
    }
    if (OpenDialogAnswers.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> answer = OpenDialogAnswers.front();
    OpenDialogAnswers.pop_front();
    return answer;
}

void ScriptedUserInterface::SetCursor(vcl::TCursor cursor) {
    Cursors.push_back(cursor);
}

void ScriptedUserInterface::PresentPopup(vcl::TPopupMenu& menu, vcl::TPoint screen) {
    // Captions are copied now because the menu is kept only as a pointer and its items may change
    // later.
    Popup popup{&menu, {}, screen};
    for (const vcl::TMenuItem* item : menu.Items().SubItems()) {
        popup.Captions.push_back(item->Caption);
    }
    Popups.push_back(std::move(popup));
}

} // namespace zolt::test
