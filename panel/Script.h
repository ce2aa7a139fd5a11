#pragma once

#include <zolt/panel/ElementRegistry.h>
#include <zolt/panel/Ops.h>
#include <zolt/panel/Panel.h>
#include <zolt/platform/UserInterface.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace zolt {

struct Scene;

// The user interface of a scripted run: nothing is shown, every dialog and popup is
// written to the event list, and text-input boxes are answered from the script.
class ScriptUserInterface : public vcl::UserInterface {
public:
    explicit ScriptUserInterface(Json& events) : events_(events) {}

    // Describes the element and menu name of an opened menu for its event.
    std::function<Json(const vcl::TPopupMenu&)> DescribeMenu;

    // The answer of the next text-input box; nullopt answers "cancelled".
    void QueueInput(std::optional<std::string> answer) { inputs_.push_back(std::move(answer)); }
    // How many queued answers no input box has taken yet.
    std::size_t UnusedInputs() const { return inputs_.size(); }

    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& text) override;
    std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                          const std::string& defaultText) override;
    std::optional<std::string> ExecuteOpenDialog(const vcl::OpenDialogRequest& request) override;
    void SetCursor(vcl::TCursor) override {}
    void PresentPopup(vcl::TPopupMenu& menu, vcl::TPoint screen) override;

private:
    Json& events_;
    std::deque<std::optional<std::string>> inputs_;
};

// Paints every element once through recording canvases, performs the scene's actions in
// order and returns the final state: {"host", "elements", "events"}. Every paint's ops go
// to `ops` when given. An action the scene got wrong, a paint of more than kMaxOpsPerPaint
// ops and more ops than `ops` keeps throw SceneError; an error raised by a control's handler
// is recorded as an event and the run goes on.
Json RunScript(const Scene& scene, Panel& panel, OpsLog* ops);

// The actions a scene may hold for the command's help: a heading and one entry per action,
// its form and what it does, within 80 columns.
std::string ScriptActionsHelp();

} // namespace zolt
