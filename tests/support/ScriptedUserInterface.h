#pragma once

#include <zolt/platform/Types.h>
#include <zolt/platform/UserInterface.h>

#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zolt::test {

// A user interface for tests: answers the input box and the open dialog from queues and
// records everything the user would have seen, each kind in order.
class ScriptedUserInterface : public vcl::UserInterface {
public:
    struct Box {
        bool Error = false;
        std::string Text;
        // The information box with the warning icon.
        bool Warning = false;
        friend bool operator==(const Box&, const Box&) = default;
        friend void PrintTo(const Box& box, std::ostream* os) {
            *os << (box.Error ? "error: " : box.Warning ? "warning: " : "info: ") << box.Text;
        }
    };
    struct Query {
        std::string Caption, Prompt, DefaultText;
    };
    struct Popup {
        const vcl::TPopupMenu* Menu = nullptr;
        std::vector<std::string> Captions; // of the top-level items, as presented
        vcl::TPoint Screen;
        friend bool operator==(const Popup&, const Popup&) = default;
        friend void PrintTo(const Popup& popup, std::ostream* os);
    };

    // Answers of the input box, taken in order; nullopt is a cancel. An input box opened
    // with no answer left throws, which fails the test.
    std::deque<std::optional<std::string>> InputAnswers;
    // Answers of the open dialog, taken in order; with none left the dialog is cancelled.
    std::deque<std::optional<std::string>> OpenDialogAnswers;
    // When set, the open dialog fails with this error instead of answering.
    std::optional<std::string> OpenDialogError;

    std::vector<Box> Boxes;
    std::vector<Query> Queries;
    std::vector<vcl::OpenDialogRequest> OpenDialogs;
    std::vector<vcl::TCursor> Cursors;
    std::vector<Popup> Popups;

    void ShowMessage(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void ShowError(const std::string& text) override;
    std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                          const std::string& defaultText) override;
    std::optional<std::string> ExecuteOpenDialog(const vcl::OpenDialogRequest& request) override;
    void SetCursor(vcl::TCursor cursor) override;
    void PresentPopup(vcl::TPopupMenu& menu, vcl::TPoint screen) override;
};

} // namespace zolt::test
