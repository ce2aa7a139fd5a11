/*
 * Plays a scene's "actions" on a panel without a window and returns the resulting host state,
 * element states and a list of events as JSON. RunScript creates a ScriptRun, which hooks itself
 * into the panel as parent of the controls, paints everything once and then performs the actions
 * in order through the table kActions. ScriptUserInterface stands in for the user: dialogs,
 * messages and popups become events, and text inputs take their answers from a queue that "input"
 * actions fill beforehand. Mistakes in the scene end the run with an exception, while errors
 * thrown by a control during a gesture are shown as an error box and the run goes on.
 */
#include <zolt/panel/CommandEntry.h>
#include <zolt/panel/Scene.h>
#include <zolt/panel/Script.h>
#include <zolt/platform/CommandLine.h>
#include <zolt/platform/Exceptions.h>
#include <zolt/platform/RecordingCanvas.h>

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
    // With nothing queued the answer stays empty, which the caller sees just like a queued null:
    // as a cancelled input. The event shows "answer": null in both cases.
    std::optional<std::string> answer;
    if (!inputs_.empty()) {
        answer = std::move(inputs_.front());
        inputs_.pop_front();
    }
    // Recorded before returning, so the input stands ahead of whatever events the control causes
    // with the answer.
    events_.push_back(Json{{"input",
                            {{"caption", caption},
                             {"prompt", prompt},
                             {"default", defaultText},
                             {"answer", answer ? Json(*answer) : Json(nullptr)}}}});
    return answer;
}

std::optional<std::string>
ScriptUserInterface::ExecuteOpenDialog(const vcl::OpenDialogRequest& request) {
    // There is no file to choose in a script, so the dialog is recorded and then reported as
    // cancelled.
    events_.push_back(Json{{"openDialog", {{"title", request.Title}, {"filter", request.Filter}}}});
    return std::nullopt;
}

void ScriptUserInterface::PresentPopup(vcl::TPopupMenu& menu, vcl::TPoint screen) {
    // DescribeMenu is optional; without it the event has a null "popup" but still carries the
    // position and the items. The popup is only recorded, and no item is picked from it.
    Json event = DescribeMenu ? DescribeMenu(menu) : Json{{"popup", nullptr}};
    event["at"] = Json::array({screen.X, screen.Y});
    event["items"] = MenuTree(menu.Items());
    events_.push_back(std::move(event));
}

namespace {

const char* const kPopupShape = "einen Elementindex oder [Index, \"Menü\"]";
const char* const kMouseDownShape = "[Index, x, y]";

// One scripted run: the panel's controls paint on recording canvases and report their
// repaints here.
class ScriptRun : public vcl::TControlParent {
public:
    // ui_ is built from events_, which relies on the order the members are declared in, not on the
    // order of this list.
    ScriptRun(const Scene& scene, Panel& panel, OpsLog* ops)
        : scene_(scene), panel_(panel), ops_(ops), ui_(events_) {
        ui_.DescribeMenu = [this](const vcl::TPopupMenu& menu) { return DescribeMenu(menu); };
        // Being the parent is what brings the controls' repaint requests to RepaintControl and
        // their screen positions to ClientOrigin.
        for (const PanelElement& element : panel_.Elements()) {
            element.Control->Parent = this;
        }
        panel_.HostWindow().ViewTable.OnRepaint = [this](int slot) {
            events_.push_back(Json{{"repaintViewTable", slot}});
        };
    }

    // The panel belongs to the caller and outlives the run, so the parent pointers and the repaint
    // hook, which captures this, must be taken back; otherwise the next repaint would reach a
    // destroyed object.
    ~ScriptRun() override {
        for (const PanelElement& element : panel_.Elements()) {
            element.Control->Parent = nullptr;
        }
        panel_.HostWindow().ViewTable.OnRepaint = nullptr;
    }

    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    Json Run() {
        // From here to the end of Run, questions and messages of the controls go to ui_. It is
        // installed before the first paint because a paint that fails reports through it too.
        vcl::ScopedUserInterface scoped(ui_);
        where_ = scene_.Name + ": erstes Zeichnen";
        // The first paint comes before any action, so its events and drawing operations precede
        // those of actions[0].
        PaintAll();
        const Json& doc = scene_.Document;
        if (doc.contains("actions")) {
            const Json& actions = doc["actions"];
            if (!actions.is_array()) {
                throw SceneError(scene_.Name + ": actions: erwartet eine Liste");
            }
            for (std::size_t i = 0; i < actions.size(); ++i) {
                Perform(actions[i], scene_.Name + ": actions[" + std::to_string(i) + "]");
            }
        }
        if (ui_.UnusedInputs() > 0) {
            // Answers are used from the front, so the unused ones are the last in inputsAt_. With
            // three answers given and two unused, index 3 - 2 = 1 names the second, the first one
            // nobody asked for.
            throw SceneError(inputsAt_[inputsAt_.size() - ui_.UnusedInputs()] +
                             ": keine Texteingabe hat diese Antwort abgefragt; die Antwort steht "
                             "vor der Aktion, die die Eingabe öffnet");
        }
        // Read only now, so the states are those after the last action.
        Json elements = Json::array();
        for (const PanelElement& element : panel_.Elements()) {
            elements.push_back(Panel::ElementState(element));
        }
        // Moves the events out, so a ScriptRun is good for one Run.
        return Json{{"host", HostState(panel_.HostWindow())},
                    {"elements", std::move(elements)},
                    {"events", std::move(events_)}};
    }

    void RepaintControl(vcl::TGraphicControl& control) override {
        const int index = IndexOf(control);
        // Recorded before painting, so that events raised by the paint follow it. A control that
        // is not among the panel's elements is logged as -1 and not painted.
        events_.push_back(Json{{"repaint", index}});
        if (index >= 0) {
            Paint(index);
        }
    }

    vcl::TPoint ClientOrigin() const override {
        // The form's position on the screen; PopupAction depends on it when it turns a control's
        // corner into screen coordinates.
        return {panel_.HostWindow().FormLeft, panel_.HostWindow().FormTop};
    }

private:
    // Runs what the user's gesture runs; an error escaping the control goes to the standard
    // error box, as the application's message loop does.
    template <class F> void Guarded(F&& gesture) {
        // The two specific handlers must stay ahead of the general one. They pass on mistakes in
        // the scene and the drawing limit, which have to stop the run; as std::exception they
        // would turn into an error event and the script would carry on.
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
            // Compares addresses, so the index is the element's place in the panel whatever its
            // class or name.
            if (elements[i].Control == &control) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Finds the owner of a menu by asking each element for each menu of its class and comparing
    // addresses. A menu of element 2 gives {"popup": 2, "menu": its name}; one that no element
    // owns gives a null "popup".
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
        // The part of the control that the panel shows, in panel coordinates.
        const vcl::TRect bounds =
            vcl::BoundsOnDevice(control, {0, 0, panel_.Size.cx, panel_.Size.cy});
        // x and y turn panel coordinates into the control's own, in which it paints: with Left at
        // -10, a bounds.Left of 0 becomes 10. The subtraction is done in 64 bits, as it can leave
        // the 32-bit range before Wrap32 brings it back.
        const auto x = [&](std::int32_t v) { return vcl::Wrap32(std::int64_t{v} - control.Left); };
        const auto y = [&](std::int32_t v) { return vcl::Wrap32(std::int64_t{v} - control.Top); };
        // An all-zero rectangle means nothing is visible and is passed on as it is; shifting it by
        // the control's position would change its coordinates.
        vcl::RecordingCanvas canvas(
            bounds == vcl::TRect{}
                ? bounds
                : vcl::TRect{x(bounds.Left), y(bounds.Top), x(bounds.Right), y(bounds.Bottom)});
        // Bounds what a single paint may record; going past it throws TooManyOps, which is handled
        // below.
        canvas.LimitOps(kMaxOpsPerPaint);
        const std::string what =
            where_ + ": Element " + std::to_string(index) + " (" + element.Class->Name + ")";
        try {
            // Guarded lets TooManyOps through to the handler below. Any other error in painting
            // becomes an error event, and the operations recorded up to then are still added to
            // the log.
            Guarded([&] { element.Control->PaintOn(canvas); });
            // ops_ is null when the caller wants no log; the paint still runs for its events and
            // its limit.
            if (ops_) {
                ops_->Add(index, element.Class->Name, canvas.Ops());
            }
        } catch (const vcl::TooManyOps& e) {
            // Both limits end the run with the action and the element in the message, since the
            // exceptions themselves know neither.
            throw SceneRunStopped(what + ": " + e.what() +
                                  ", mehr zeichnet ein Skriptlauf nicht auf");
        } catch (const OpsLogFull& e) {
            throw SceneRunStopped(what + ": " + e.what());
        }
    }

    void PaintAll() {
        PaintPass(panel_,
                  [this](std::size_t i, const PanelElement&) { Paint(static_cast<int>(i)); });
    }

    int ElementIndex(const Json& value, const std::string& where) const {
        const auto count = static_cast<std::int64_t>(panel_.Elements().size());
        // Treated separately because the range in the message below would read "0 bis -1".
        if (count == 0) {
            throw SceneError(where +
                             ": erwartet den Index eines Elements, aber die Szene hat keine "
                             "Elemente");
        }
        // Compared in 64 bits before narrowing to int, so a huge number cannot wrap into a valid
        // index. With three elements 0 to 2 pass, while 3, -1 and 1.0 are refused.
        if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
            value.get<std::int64_t>() >= count) {
            throw SceneError(where + ": erwartet den Index eines Elements von 0 bis " +
                             std::to_string(count - 1));
        }
        return static_cast<int>(value.get<std::int64_t>());
    }

    const PanelElement& ElementArg(const Json& value, const std::string& where) const {
        return panel_.Elements()[static_cast<std::size_t>(ElementIndex(value, where))];
    }

    static std::string Text(const Json& value, const std::string& where) {
        if (!value.is_string()) {
            throw SceneError(where + ": erwartet eine Zeichenkette");
        }
        return value.get<std::string>();
    }

    static const Json& Array(const Json& value, std::size_t minSize, const std::string& where,
                             const char* shape) {
        // Checks only the lower limit; a caller that wants an exact length has to refuse surplus
        // entries itself.
        if (!value.is_array() || value.size() < minSize) {
            throw SceneError(where + ": erwartet " + shape);
        }
        return value;
    }

    // The menu named by args[nameAt] for classes with several menus, else the only one;
    // with `nameOptional` a name given for the only menu is checked too. Sets `next` to the
    // index of the first argument after the menu name.
    vcl::TPopupMenu& MenuArg(const PanelElement& element, const Json& args, std::size_t nameAt,
                             bool nameOptional, const std::string& where, std::size_t& next) const {
        const auto& menus = element.Class->Menus;
        const std::string what = "Element " + std::to_string(IndexOf(*element.Control)) + " (" +
                                 element.Class->Name + ")";
        if (menus.empty()) {
            throw SceneError(where + ": " + what + " hat kein Menü");
        }
        const MenuDescription* menu = &menus.front();
        next = nameAt;
        // For a class with one menu and nameOptional false, args[nameAt] is left alone and next
        // stays at nameAt, so the caller reads that entry as its own argument. In the other cases
        // the entry is consumed as a name: with nameAt 1, next becomes 2.
        if (menus.size() > 1 || (nameOptional && args.size() > nameAt)) {
            if (args.size() <= nameAt) {
                throw SceneError(where + ": " + what + " hat mehrere Menüs; nennen Sie eines");
            }
            const std::string name = Text(args[nameAt], where + "[" + std::to_string(nameAt) + "]");
            menu = element.Class->FindMenu(name);
            if (!menu) {
                throw SceneError(where + ": " + what + " hat kein Menü \"" + name + "\"");
            }
            next = nameAt + 1;
        }
        vcl::TPopupMenu* popup = menu->Of(*element.Control);
        // The class describes the menu, but this control may not have created it.
        if (!popup) {
            throw SceneError(where + ": " + what + " hat sein Menü \"" + menu->Name +
                             "\" nicht angelegt");
        }
        return *popup;
    }

public:
    // What a scene's "actions" may hold: the name, the form and what it does for the help
    // text, and what performs it.
    struct Action {
        const char* Name;
        const char* Usage;
        const char* Help;
        // Receives the value of the action's single key and, as `at`, its place in the scene for
        // error messages.
        void (ScriptRun::*Perform)(const Json& arg, const std::string& at);
    };
    static const Action kActions[];

private:
    void Perform(const Json& action, const std::string& where);

    void PaintAction(const Json& arg, const std::string& at) {
        // Any other string goes on to ElementIndex, which refuses it because it is not an integer.
        if (arg.is_string() && arg.get<std::string>() == "all") {
            PaintAll();
        } else {
            Paint(ElementIndex(arg, at));
        }
    }

    void PopupAction(const Json& arg, const std::string& at) {
        // A bare index is wrapped so that both forms take the same path: 3 becomes [3]. An empty
        // array is refused by the next line.
        const Json args = arg.is_array() ? arg : Json::array({arg});
        Array(args, 1, at, kPopupShape);
        const PanelElement& element = ElementArg(args[0], at + "[0]");
        std::size_t next = 0;
        vcl::TPopupMenu& menu = MenuArg(element, args, 1, true, at, next);
        // Entries left after the menu name are an error: for [3, "Menü", 5] next is 2 while there
        // are three entries.
        if (next < args.size()) {
            throw SceneError(at + ": erwartet " + kPopupShape);
        }
        // The menu opens at the control's top left corner.
        const vcl::TPoint screen = element.Control->ClientToScreen({0, 0});
        Guarded([&] { menu.Popup(screen.X, screen.Y); });
    }

    void ClickAction(const Json& arg, const std::string& at) {
        const PanelElement& element = ElementArg(arg, at);
        Guarded([&] { element.Control->Click(); });
    }

    void MouseDownAction(const Json& arg, const std::string& at) {
        Array(arg, 3, at, kMouseDownShape);
        // Array has made sure of an array with at least three entries; this refuses a fourth.
        if (arg.size() != 3) {
            throw SceneError(at + ": erwartet " + kMouseDownShape);
        }
        const PanelElement& element = ElementArg(arg[0], at + "[0]");
        std::int32_t x = 0, y = 0;
        try {
            x = ValueFromJson<std::int32_t>(arg[1]);
            y = ValueFromJson<std::int32_t>(arg[2]);
        } catch (const FieldValueError& e) {
            // The conversion error does not know where the value stood, so it is thrown again with
            // the place in front.
            throw SceneError(at + ": " + e.what());
        }
        Guarded([&] { element.Control->MouseDown(vcl::TMouseButton::mbLeft, {}, x, y); });
    }

    void InputAction(const Json& arg, const std::string& at) {
        // null queues a cancelled input, which is not the same as "", an answer with empty text.
        if (arg.is_null()) {
            ui_.QueueInput(std::nullopt);
        } else {
            ui_.QueueInput(Text(arg, at));
        }
        // Must grow by one with every QueueInput, as Run computes an index into it from the number
        // of unused answers. A value that Text refuses throws before either list has changed.
        inputsAt_.push_back(at);
    }

    void SetAction(const Json& arg, const std::string& at) {
        Array(arg, 2, at, "[Index, {\"Feld\": Wert}]");
        // Not run through Guarded: setting fields is the script's doing and not a user's gesture,
        // so a wrong value ends the run instead of becoming an error event.
        Panel::ApplyFields(ElementArg(arg[0], at + "[0]"), arg[1], at + "[1]");
    }

    void HostAction(const Json& arg, const std::string& at) {
        ApplyHostItems(panel_.HostWindow(), arg, at);
    }

    // "type", "process" and "cancel" work on the same entry_, which lives as long as the run, so
    // text typed by one action is there for a later one.
    void TypeAction(const Json& arg, const std::string& at) { entry_.Typed(Text(arg, at)); }

    void ProcessAction(const Json&, const std::string&) {
        Guarded([&] { entry_.Process(); });
    }

    void CancelAction(const Json&, const std::string&) {
        Guarded([&] { entry_.Cancel(); });
    }

    // The item under `parent` a user picks by its caption, or null. Where several have the
    // caption (a signal's two "Andere"), the user sees and picks the visible one; when that
    // does not decide, the path is ambiguous and the scene must be mended.
    static vcl::TMenuItem* ItemCaptioned(const vcl::TMenuItem& parent, const std::string& caption,
                                         const std::string& at) {
        // Gathers all items with the caption first, hidden ones included, because visibility
        // matters only when there are several.
        std::vector<vcl::TMenuItem*> alike;
        for (vcl::TMenuItem* sub : parent.SubItems()) {
            if (sub->Caption == caption) {
                alike.push_back(sub);
            }
        }
        if (alike.size() <= 1) {
            // A single match is returned even when hidden, so that MenuAction can report it as
            // "hidden" rather than as missing.
            return alike.empty() ? nullptr : alike.front();
        }
        std::vector<vcl::TMenuItem*> visible;
        std::copy_if(alike.begin(), alike.end(), std::back_inserter(visible),
                     [](const vcl::TMenuItem* item) { return item->Visible; });
        // Of two items with the caption, the one visible item is taken; with both visible or both
        // hidden the path is refused.
        if (visible.size() == 1) {
            return visible.front();
        }
        throw SceneError(
            at + ": der Pfad ist mehrdeutig: " + std::to_string(alike.size()) + " Einträge \"" +
            caption + "\" unter \"" + CaptionOf(parent) + "\", " +
            (visible.empty() ? std::string("keiner") : std::to_string(visible.size()) + " davon") +
            " sichtbar");
    }

    // The caption a path names a level by; the menu's own level has none.
    static std::string CaptionOf(const vcl::TMenuItem& item) {
        // Only the menu's root item has no parent, so messages show a substitute for it.
        return item.Parent() == nullptr ? std::string("(Menü)") : item.Caption;
    }

    void MenuAction(const Json& arg, const std::string& at) {
        Array(arg, 2, at, "[Index, \"Beschriftung\", ...]");
        const PanelElement& element = ElementArg(arg[0], at + "[0]");
        // The path may begin with the menu's name as script prints it, also where the class
        // has only that menu.
        const bool named = arg.size() > 2 && arg[1].is_string() &&
                           element.Class->FindMenu(arg[1].get<std::string>()) != nullptr;
        // An optional name counts only when more entries follow it. For a class with one menu, [4,
        // "X"] always means the item "X", even if the menu itself is called that; in [4, "X", "Y"]
        // a menu called "X" takes the first word.
        std::size_t next = 0;
        vcl::TPopupMenu& menu = MenuArg(element, arg, 1, named, at, next);
        // Reached when a class with several menus got a menu name but no caption after it.
        if (next >= arg.size()) {
            throw SceneError(at + ": erwartet nach dem Menü die Beschriftungen des Eintrags");
        }
        // The user opens the menu before picking an item, so OnPopup runs first.
        bool opened = false;
        Guarded([&] {
            menu.DoPopup();
            opened = true;
        });
        // An error in OnPopup has already been recorded by Guarded. The menu did not open, so
        // nothing can be picked and the action ends without a "menu" event.
        if (!opened) {
            return;
        }
        // The walk starts only after DoPopup, so the path is matched against the captions and
        // states that OnPopup has left behind.
        vcl::TMenuItem* item = &menu.Items();
        // Why the click cannot happen; empty while the path is reachable. The first obstacle from
        // the top decides, and the walk still goes on to the end, so a wrong caption below a
        // blocked item is reported as an error.
        std::string blocked;
        for (std::size_t i = next; i < arg.size(); ++i) {
            const std::string caption = Text(arg[i], at + "[" + std::to_string(i) + "]");
            vcl::TMenuItem* found = ItemCaptioned(*item, caption, at);
            if (!found) {
                throw SceneError(at + ": kein Menüeintrag \"" + caption + "\" unter \"" +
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
            // A blocked item is a result of the script and not an error: the event tells the
            // reason and the next action follows.
            event["clicked"] = false;
            event["reason"] = blocked;
            events_.push_back(std::move(event));
            return;
        }
        // Recorded before the click, so that the events the item causes come after it.
        event["clicked"] = true;
        events_.push_back(std::move(event));
        Guarded([&] { item->Click(); });
    }

    // Held by reference, as is the panel; both must outlive the run.
    const Scene& scene_;
    Panel& panel_;
    // Initialised from panel_, which therefore has to be declared before it.
    CommandEntry entry_{panel_};
    OpsLog* ops_;
    // The first paint or the action being performed, for errors of the paints it brings.
    std::string where_;
    // Must stay declared before ui_, whose constructor takes it.
    Json events_ = Json::array();
    ScriptUserInterface ui_;
    // Where each answer was given, in order: the answers are taken from the front.
    std::vector<std::string> inputsAt_;
};

// Perform, the message for an unknown action and the help text all read this table, so a new
// action needs only its handler and an entry here. Its order is the order in which the names and
// the help are shown.
const ScriptRun::Action ScriptRun::kActions[] = {
    {"paint", R"({"paint": i | "all"})", "zeichnet das Element i oder alle neu",
     &ScriptRun::PaintAction},
    {"popup", R"({"popup": i | [i, "Menü"]})",
     "öffnet das (genannte) Menü des Elements i, wie ein Rechtsklick", &ScriptRun::PopupAction},
    {"menu", R"({"menu": [i, ("Menü",) "Beschriftung", ...]})",
     "öffnet das (genannte) Menü des Elements i und wählt den Eintrag, den die Beschriftungen "
     "von oben nach unten nennen; ein verborgener oder gesperrter Eintrag wird nicht gewählt",
     &ScriptRun::MenuAction},
    {"click", R"({"click": i})", "klickt das Element i an", &ScriptRun::ClickAction},
    {"mouseDown", R"({"mouseDown": [i, x, y]})",
     "drückt die linke Maustaste über dem Element i an der Stelle x, y",
     &ScriptRun::MouseDownAction},
    {"input", R"({"input": "Text" | null})",
     "die Antwort der nächsten Texteingabe, vor der Aktion, die sie öffnet; null bricht sie "
     "ab; eine Antwort, die keine Eingabe abfragt, ist ein Fehler",
     &ScriptRun::InputAction},
    {"set", R"({"set": [i, {"Feld": Wert}]})", "setzt Felder des Elements i",
     &ScriptRun::SetAction},
    {"host", R"({"host": {...}})", "setzt Einträge des Hauptfensters, wie \"host\" der Szene",
     &ScriptRun::HostAction},
    {"type", R"({"type": "Text"})", "tippt den Text in die Befehlszeile", &ScriptRun::TypeAction},
    {"process", R"({"process": null})", "drückt \"Verarbeiten\"", &ScriptRun::ProcessAction},
    {"cancel", R"({"cancel": null})", "drückt \"Abbrechen\"", &ScriptRun::CancelAction},
};

void ScriptRun::Perform(const Json& action, const std::string& where) {
    // One action per object keeps the order unambiguous: the sequence comes from the list alone,
    // never from the order of keys.
    if (!action.is_object() || action.size() != 1) {
        throw SceneError(where + ": erwartet ein Objekt mit genau einer Aktion");
    }
    const std::string& kind = action.begin().key();
    for (const Action& a : kActions) {
        if (kind == a.Name) {
            // Set before the handler runs, because paints it causes use where_ in their errors,
            // e.g. "NAME: actions[2].click".
            where_ = where + "." + kind;
            (this->*a.Perform)(action.begin().value(), where_);
            return;
        }
    }
    std::string names;
    const std::size_t count = std::size(kActions);
    for (std::size_t i = 0; i < count; ++i) {
        // Joins the names with commas and puts " oder " before the last one, so the list ends in
        // "process oder cancel".
        names += (i == 0 ? "" : i + 1 == count ? " oder " : ", ") + std::string(kActions[i].Name);
    }
    throw SceneError(where + ": unbekannte Aktion \"" + kind + "\" (" + names + ")");
}

} // namespace

std::string ScriptActionsHelp() {
    // Wide enough for all forms but the menu's, which stands on a line of its own.
    constexpr std::size_t kHelpColumn = 32;
    std::string help = "Aktionen, in \"actions\" der Reihe nach:\n";
    for (const ScriptRun::Action& action : ScriptRun::kActions) {
        // The two leading spaces indent the form below the heading; Usage and Help come from the
        // table the run itself uses.
        help += vcl::ListEntry(std::string("  ") + action.Usage, action.Help, kHelpColumn);
    }
    return help;
}

// Leaves the panel in the state the script brought it to. `ops` may be null. The ScriptRun is
// destroyed on return and equally when Run throws, so in both cases the panel is detached from it
// again.
Json RunScript(const Scene& scene, Panel& panel, OpsLog* ops) {
    ScriptRun run(scene, panel, ops);
    return run.Run();
}

} // namespace zolt
