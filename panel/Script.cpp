#include "Script.h"

#include "platform/Exceptions.h"
#include "platform/RecordingCanvas.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace zolt {

void ScriptUserInterface::ShowMessage(const std::string& text) {
    events_.push_back(Json{{"message", text}});
}

void ScriptUserInterface::ShowError(const std::string& text) {
    events_.push_back(Json{{"error", text}});
}

std::optional<std::string> ScriptUserInterface::InputQuery(const std::string& caption,
                                                           const std::string& prompt,
                                                           const std::string& defaultText) {
    std::optional<std::string> answer;
    if (!inputs_.empty()) {
        answer = std::move(inputs_.front());
        inputs_.pop_front();
    }
    events_.push_back(Json{{"input",
                            {{"caption", caption},
                             {"prompt", prompt},
                             {"default", defaultText},
                             {"answer", answer ? Json(*answer) : Json(nullptr)}}}});
    return answer;
}

std::optional<std::string>
ScriptUserInterface::ExecuteOpenDialog(const vcl::OpenDialogRequest& request) {
    events_.push_back(Json{{"openDialog", {{"title", request.Title}, {"filter", request.Filter}}}});
    return std::nullopt;
}

void ScriptUserInterface::PresentPopup(vcl::TPopupMenu& menu, vcl::TPoint screen) {
    Json event = DescribeMenu ? DescribeMenu(menu) : Json{{"popup", nullptr}};
    event["at"] = Json::array({screen.X, screen.Y});
    event["items"] = MenuTree(menu.Items());
    events_.push_back(std::move(event));
}

namespace {

// One scripted run: the panel's controls paint on recording canvases and report their
// repaints here.
class ScriptRun : public vcl::TControlParent {
public:
    ScriptRun(const Scene& scene, Panel& panel, OpsLog* ops)
        : scene_(scene), panel_(panel), ops_(ops), ui_(events_) {
        ui_.DescribeMenu = [this](const vcl::TPopupMenu& menu) { return DescribeMenu(menu); };
        for (const PanelElement& element : panel_.Elements()) {
            element.Control->Parent = this;
        }
        panel_.HostWindow().ViewTable.OnRepaint = [this](int slot) {
            events_.push_back(Json{{"repaintViewTable", slot}});
        };
    }

    ~ScriptRun() override {
        for (const PanelElement& element : panel_.Elements()) {
            element.Control->Parent = nullptr;
        }
        panel_.HostWindow().ViewTable.OnRepaint = nullptr;
    }

    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    Json Run() {
        vcl::ScopedUserInterface scoped(ui_);
        where_ = scene_.Name + ": first paint";
        PaintAll();
        const Json& doc = scene_.Document;
        if (doc.contains("actions")) {
            const Json& actions = doc["actions"];
            if (!actions.is_array()) {
                throw SceneError(scene_.Name + ": actions: expected a list");
            }
            for (std::size_t i = 0; i < actions.size(); ++i) {
                Perform(actions[i], scene_.Name + ": actions[" + std::to_string(i) + "]");
            }
        }
        Json elements = Json::array();
        for (const PanelElement& element : panel_.Elements()) {
            elements.push_back(Panel::ElementState(element));
        }
        return Json{{"host", HostState(panel_.HostWindow())},
                    {"elements", std::move(elements)},
                    {"events", std::move(events_)}};
    }

    void RepaintControl(vcl::TGraphicControl& control) override {
        const int index = IndexOf(control);
        events_.push_back(Json{{"repaint", index}});
        if (index >= 0) {
            Paint(index);
        }
    }

    vcl::TPoint ClientOrigin() const override {
        return {panel_.HostWindow().FormLeft, panel_.HostWindow().FormTop};
    }

private:
    // Runs what the user's gesture runs; an error escaping the control goes to the standard
    // error box, as the application's message loop does.
    template <class F> void Guarded(F&& gesture) {
        try {
            gesture();
        } catch (const SceneError&) {
            throw;
        } catch (const vcl::TooManyOps&) {
            throw;
        } catch (const std::exception& e) {
            vcl::UI().ShowError(vcl::StandardErrorText(e.what()));
        }
    }

    int IndexOf(const vcl::TGraphicControl& control) const {
        const auto& elements = panel_.Elements();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (elements[i].Control == &control) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    Json DescribeMenu(const vcl::TPopupMenu& menu) const {
        const auto& elements = panel_.Elements();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            for (const MenuDescription& m : elements[i].Class->Menus) {
                if (m.Of(*elements[i].Control) == &menu) {
                    return Json{{"popup", i}, {"menu", m.Name}};
                }
            }
        }
        return Json{{"popup", nullptr}};
    }

    // Each paint gets a fresh canvas, as it gets a fresh device context on the platform,
    // clipped to what the panel shows of the control at that moment.
    void Paint(int index) {
        const PanelElement& element = panel_.Elements()[static_cast<std::size_t>(index)];
        const vcl::TGraphicControl& control = *element.Control;
        const vcl::TRect bounds =
            vcl::BoundsOnDevice(control, {0, 0, panel_.Size.cx, panel_.Size.cy});
        const auto x = [&](std::int32_t v) { return vcl::Wrap32(std::int64_t{v} - control.Left); };
        const auto y = [&](std::int32_t v) { return vcl::Wrap32(std::int64_t{v} - control.Top); };
        vcl::RecordingCanvas canvas(
            bounds == vcl::TRect{}
                ? bounds
                : vcl::TRect{x(bounds.Left), y(bounds.Top), x(bounds.Right), y(bounds.Bottom)});
        canvas.LimitOps(kMaxOpsPerPaint);
        const std::string what =
            where_ + ": element " + std::to_string(index) + " (" + element.Class->Name + ")";
        try {
            Guarded([&] { element.Control->PaintOn(canvas); });
            if (ops_) {
                ops_->Add(index, element.Class->Name, canvas.Ops());
            }
        } catch (const vcl::TooManyOps& e) {
            throw SceneRunStopped(what + " draws " + e.what() +
                                  ", the most a scripted paint records");
        } catch (const OpsLogFull& e) {
            throw SceneRunStopped(what + ": the run draws " + e.what());
        }
    }

    void PaintAll() {
        PaintPass(panel_,
                  [this](std::size_t i, const PanelElement&) { Paint(static_cast<int>(i)); });
    }

    int ElementIndex(const Json& value, const std::string& where) const {
        const auto count = static_cast<std::int64_t>(panel_.Elements().size());
        if (count == 0) {
            throw SceneError(where + ": expected an element index, but the scene has no elements");
        }
        if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
            value.get<std::int64_t>() >= count) {
            throw SceneError(where + ": expected an element index from 0 to " +
                             std::to_string(count - 1));
        }
        return static_cast<int>(value.get<std::int64_t>());
    }

    const PanelElement& ElementArg(const Json& value, const std::string& where) const {
        return panel_.Elements()[static_cast<std::size_t>(ElementIndex(value, where))];
    }

    static std::string Text(const Json& value, const std::string& where) {
        if (!value.is_string()) {
            throw SceneError(where + ": expected a string");
        }
        return value.get<std::string>();
    }

    static const Json& Array(const Json& value, std::size_t minSize, const std::string& where,
                             const char* shape) {
        if (!value.is_array() || value.size() < minSize) {
            throw SceneError(where + ": expected " + shape);
        }
        return value;
    }

    // The menu named by args[nameAt] for classes with several menus, else the only one;
    // with `nameOptional` a name given for the only menu is checked too. Sets `next` to the
    // index of the first argument after the menu name.
    vcl::TPopupMenu& MenuArg(const PanelElement& element, const Json& args, std::size_t nameAt,
                             bool nameOptional, const std::string& where, std::size_t& next) const {
        const auto& menus = element.Class->Menus;
        const std::string what = "element " + std::to_string(IndexOf(*element.Control)) + " (" +
                                 element.Class->Name + ")";
        if (menus.empty()) {
            throw SceneError(where + ": " + what + " has no menu");
        }
        const MenuDescription* menu = &menus.front();
        next = nameAt;
        if (menus.size() > 1 || (nameOptional && args.size() > nameAt)) {
            if (args.size() <= nameAt) {
                throw SceneError(where + ": " + what + " has several menus; name one");
            }
            const std::string name = Text(args[nameAt], where + "[" + std::to_string(nameAt) + "]");
            menu = element.Class->FindMenu(name);
            if (!menu) {
                throw SceneError(where + ": " + what + " has no menu \"" + name + "\"");
            }
            next = nameAt + 1;
        }
        vcl::TPopupMenu* popup = menu->Of(*element.Control);
        if (!popup) {
            throw SceneError(where + ": " + what + " has not created its menu \"" + menu->Name +
                             "\"");
        }
        return *popup;
    }

public:
    // What a scene's "actions" may hold: the name, the form for the help text, what it does.
    struct Action {
        const char* Name;
        const char* Usage;
        void (ScriptRun::*Perform)(const Json& arg, const std::string& at);
    };
    static const Action kActions[];

private:
    void Perform(const Json& action, const std::string& where);

    void PaintAction(const Json& arg, const std::string& at) {
        if (arg.is_string() && arg.get<std::string>() == "all") {
            PaintAll();
        } else {
            Paint(ElementIndex(arg, at));
        }
    }

    void PopupAction(const Json& arg, const std::string& at) {
        const Json args = arg.is_array() ? arg : Json::array({arg});
        Array(args, 1, at, "an element index or [index, \"MenuName\"]");
        const PanelElement& element = ElementArg(args[0], at + "[0]");
        std::size_t next = 0;
        vcl::TPopupMenu& menu = MenuArg(element, args, 1, true, at, next);
        if (next < args.size()) {
            throw SceneError(at + ": expected an element index or [index, \"MenuName\"]");
        }
        const vcl::TPoint screen = element.Control->ClientToScreen({0, 0});
        Guarded([&] { menu.Popup(screen.X, screen.Y); });
    }

    void ClickAction(const Json& arg, const std::string& at) {
        const PanelElement& element = ElementArg(arg, at);
        Guarded([&] { element.Control->Click(); });
    }

    void MouseDownAction(const Json& arg, const std::string& at) {
        Array(arg, 3, at, "[index, x, y]");
        if (arg.size() != 3) {
            throw SceneError(at + ": expected [index, x, y]");
        }
        const PanelElement& element = ElementArg(arg[0], at + "[0]");
        std::int32_t x = 0, y = 0;
        try {
            x = ValueFromJson<std::int32_t>(arg[1]);
            y = ValueFromJson<std::int32_t>(arg[2]);
        } catch (const FieldValueError& e) {
            throw SceneError(at + ": " + e.what());
        }
        Guarded([&] { element.Control->MouseDown(vcl::TMouseButton::mbLeft, {}, x, y); });
    }

    void InputAction(const Json& arg, const std::string& at) {
        if (arg.is_null()) {
            ui_.QueueInput(std::nullopt);
        } else {
            ui_.QueueInput(Text(arg, at));
        }
    }

    void SetAction(const Json& arg, const std::string& at) {
        Array(arg, 2, at, "[index, {\"Field\": value}]");
        Panel::ApplyFields(ElementArg(arg[0], at + "[0]"), arg[1], at + "[1]");
    }

    void HostAction(const Json& arg, const std::string& at) {
        ApplyHostItems(panel_.HostWindow(), arg, at);
    }

    // The item under `parent` a user picks by its caption, or null. Where several have the
    // caption (a signal's two "Andere"), the user sees and picks the visible one; when that
    // does not decide, the path is ambiguous and the scene must be mended.
    static vcl::TMenuItem* ItemCaptioned(const vcl::TMenuItem& parent, const std::string& caption,
                                         const std::string& at) {
        std::vector<vcl::TMenuItem*> alike;
        for (vcl::TMenuItem* sub : parent.SubItems()) {
            if (sub->Caption == caption) {
                alike.push_back(sub);
            }
        }
        if (alike.size() <= 1) {
            return alike.empty() ? nullptr : alike.front();
        }
        std::vector<vcl::TMenuItem*> visible;
        std::copy_if(alike.begin(), alike.end(), std::back_inserter(visible),
                     [](const vcl::TMenuItem* item) { return item->Visible; });
        if (visible.size() == 1) {
            return visible.front();
        }
        throw SceneError(
            at + ": the path is ambiguous: " + std::to_string(alike.size()) + " items \"" +
            caption + "\" under \"" + CaptionOf(parent) + "\", " +
            (visible.empty() ? std::string("none") : std::to_string(visible.size()) + " of them") +
            " visible");
    }

    // The caption a path names a level by; the menu's own level has none.
    static std::string CaptionOf(const vcl::TMenuItem& item) {
        return item.Parent() == nullptr ? std::string("(menu)") : item.Caption;
    }

    void MenuAction(const Json& arg, const std::string& at) {
        Array(arg, 2, at, "[index, \"Caption\", ...]");
        const PanelElement& element = ElementArg(arg[0], at + "[0]");
        std::size_t next = 0;
        vcl::TPopupMenu& menu = MenuArg(element, arg, 1, false, at, next);
        if (next >= arg.size()) {
            throw SceneError(at + ": expected the captions of the item after the menu");
        }
        // The user opens the menu before picking an item, so OnPopup runs first.
        bool opened = false;
        Guarded([&] {
            menu.DoPopup();
            opened = true;
        });
        if (!opened) {
            return;
        }
        vcl::TMenuItem* item = &menu.Items();
        std::string blocked;
        for (std::size_t i = next; i < arg.size(); ++i) {
            const std::string caption = Text(arg[i], at + "[" + std::to_string(i) + "]");
            vcl::TMenuItem* found = ItemCaptioned(*item, caption, at);
            if (!found) {
                throw SceneError(at + ": no menu item \"" + caption + "\" under \"" +
                                 CaptionOf(*item) + "\"");
            }
            // A hidden or disabled item cannot be reached, nor anything below it.
            if (blocked.empty() && !found->Visible) {
                blocked = "hidden";
            }
            if (blocked.empty() && !found->Enabled) {
                blocked = "disabled";
            }
            item = found;
        }
        Json event{{"menu", arg}};
        if (!blocked.empty()) {
            event["clicked"] = false;
            event["reason"] = blocked;
            events_.push_back(std::move(event));
            return;
        }
        event["clicked"] = true;
        events_.push_back(std::move(event));
        Guarded([&] { item->Click(); });
    }

    const Scene& scene_;
    Panel& panel_;
    OpsLog* ops_;
    // The first paint or the action being performed, for errors of the paints it brings.
    std::string where_;
    Json events_ = Json::array();
    ScriptUserInterface ui_;
};

const ScriptRun::Action ScriptRun::kActions[] = {
    {"paint", R"({"paint": i | "all"})", &ScriptRun::PaintAction},
    {"popup", R"({"popup": i | [i, "Menu"]})", &ScriptRun::PopupAction},
    {"menu", R"({"menu": [i, ("Menu",) "Caption", ...]})", &ScriptRun::MenuAction},
    {"click", R"({"click": i})", &ScriptRun::ClickAction},
    {"mouseDown", R"({"mouseDown": [i, x, y]})", &ScriptRun::MouseDownAction},
    {"input", R"({"input": "text" | null})", &ScriptRun::InputAction},
    {"set", R"({"set": [i, {"Field": value}]})", &ScriptRun::SetAction},
    {"host", R"({"host": {...}})", &ScriptRun::HostAction},
};

void ScriptRun::Perform(const Json& action, const std::string& where) {
    if (!action.is_object() || action.size() != 1) {
        throw SceneError(where + ": expected an object with exactly one action");
    }
    const std::string& kind = action.begin().key();
    for (const Action& a : kActions) {
        if (kind == a.Name) {
            where_ = where + "." + kind;
            (this->*a.Perform)(action.begin().value(), where_);
            return;
        }
    }
    std::string names;
    for (const Action& a : kActions) {
        names += (names.empty() ? "" : ", ") + std::string(a.Name);
    }
    throw SceneError(where + ": unknown action \"" + kind + "\" (" + names + ")");
}

} // namespace

std::string ScriptActionsHelp() {
    constexpr std::size_t kWidth = 88;
    std::string help;
    std::string line = "Actions:";
    const std::size_t count = std::size(ScriptRun::kActions);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string word =
            std::string(ScriptRun::kActions[i].Usage) + (i + 1 < count ? "," : ".");
        if (line.size() + 1 + word.size() > kWidth) {
            help += line + "\n";
            line = word;
        } else {
            line += " " + word;
        }
    }
    return help + line + "\n";
}

Json RunScript(const Scene& scene, Panel& panel, OpsLog* ops) {
    ScriptRun run(scene, panel, ops);
    return run.Run();
}

} // namespace zolt
