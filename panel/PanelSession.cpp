/*
 * Turns the mouse, keyboard, wheel and command-line input of a window into calls on the panel's
 * controls and its CommandEntry, and tells the observers what came of it. View points are divided
 * by the zoom, matched to an element and passed to PressOn, ClickOn or PopupOn, which the keyboard
 * shares. Such a gesture marks its start in the recording, notes its action and then runs the
 * handler under Guard. Changes coming back from the host or the controls reach the observers
 * through Notify. The session hooks itself into the panel in Attach, and Detach has to undo this
 * before either of them goes.
 */
#include <zolt/panel/PanelSession.h>
#include <zolt/platform/Exceptions.h>

#include <algorithm>
#include <cassert>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>

namespace zolt {

// Looks up the real interface anew for each call, so an interface installed or removed during the
// session takes effect at once. Only input boxes and popup menus leave a trace in the recording;
// messages, the open dialog and the cursor pass straight through.
class PanelSession::RecordingInterface final : public vcl::UserInterface {
public:
    explicit RecordingInterface(PanelSession& session) : session_(session) {}

    void ShowMessage(const std::string& text) override { Target().ShowMessage(text); }
    void ShowWarning(const std::string& text) override { Target().ShowWarning(text); }
    void ShowError(const std::string& text) override { Target().ShowError(text); }
    // The answer is returned unchanged. A box closed without an answer is recorded as {"input":
    // null}, which keeps it apart from an empty text.
    std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                          const std::string& defaultText) override {
        std::optional<std::string> answer = Target().InputQuery(caption, prompt, defaultText);
        if (session_.recording_) {
            // Ahead of the gesture that asked: a script queues the answer before the action.
            session_.recorded_->insert(session_.recorded_->begin() +
                                           static_cast<std::ptrdiff_t>(session_.gestureStart_),
                                       Json{{"input", answer ? Json(*answer) : Json(nullptr)}});
            // The next answer of the same gesture goes behind this one: questions A and B asked by
            // one click are kept as input A, input B, click.
            ++session_.gestureStart_;
        }
        return answer;
    }
    std::optional<std::string> ExecuteOpenDialog(const vcl::OpenDialogRequest& request) override {
        return Target().ExecuteOpenDialog(request);
    }
    void SetCursor(vcl::TCursor cursor) override { Target().SetCursor(cursor); }

    // The item picked is noted on its way to its handler, as its caption path.
    void PresentPopup(vcl::TPopupMenu& menu, vcl::TPoint screen) override {
        // Plain names, as lambdas below capture them.
        const std::pair<int, std::string> found = session_.MenuOf(menu);
        // Copied out of the pair because structured bindings cannot portably be captured by a
        // lambda.
        const int index = found.first;
        const std::string name = found.second;
        if (index >= 0) {
            session_.Notify([&](PanelObserver& o) { o.MenuOpened(index, name); });
        }
        // A menu that belongs to no element has no index a script could name, so it is shown
        // without being recorded.
        if (!session_.recording_ || index < 0) {
            Target().PresentPopup(menu, screen);
            return;
        }
        bool picked = false;
        std::vector<std::pair<vcl::TMenuItem*, vcl::TNotifyEvent>> handlers;
        // Wraps the handlers of the whole menu tree, submenus included, with the captions from the
        // top as the path. Item "B" in submenu "A" of element 3 is recorded as {"menu": [3, "A",
        // "B"]}, with the menu's name after the 3 if the class has several menus.
        const std::function<void(vcl::TMenuItem&, const Json&)> watch = [&](vcl::TMenuItem& parent,
                                                                            const Json& path) {
            for (vcl::TMenuItem* item : parent.SubItems()) {
                Json below = path;
                below.push_back(item->Caption);
                handlers.emplace_back(item, item->OnClick);
                // Refers to locals of PresentPopup, so the wrapper must not stay in the item after
                // this call. The path is copied, as it changes with each item of the loop.
                item->OnClick = [&, below, original = item->OnClick](vcl::TObject* sender) {
                    picked = true;
                    Json action = session_.MenuArguments(index, name);
                    for (const Json& caption : below) {
                        action.push_back(caption);
                    }
                    // Recorded before the handler runs, so what the handler itself causes to be
                    // recorded, such as a changed check box, follows the pick.
                    session_.Record(Json{{"menu", std::move(action)}});
                    if (original) {
                        original(sender);
                    }
                };
                watch(*item, below);
            }
        };
        watch(menu.Items(), Json::array());
        try {
            Target().PresentPopup(menu, screen);
        } catch (...) {
            // The menu outlives this call, so the original handlers go back on the error path too
            // before the error travels on to Guard.
            Restore(handlers);
            throw;
        }
        Restore(handlers);
        // Closed without a pick: the script still shows the menu opening. A single argument is
        // written plain, {"popup": 3}, and with a menu name as an array, {"popup": [3, "Name"]}.
        if (!picked) {
            const Json arguments = session_.MenuArguments(index, name);
            session_.Record(Json{{"popup", arguments.size() == 1 ? arguments[0] : arguments}});
        }
    }

private:
    vcl::UserInterface& Target() const {
        // The session's own interface is a fallback: an installed one takes precedence over it.
        return session_.ui_ != nullptr && !vcl::HasUserInterface() ? *session_.ui_ : vcl::UI();
    }
    static void Restore(std::vector<std::pair<vcl::TMenuItem*, vcl::TNotifyEvent>>& handlers) {
        for (auto& [item, handler] : handlers) {
            item->OnClick = std::move(handler);
        }
        handlers.clear();
    }

    PanelSession& session_;
};

PanelSession::PanelSession() : PanelSession(std::make_unique<Panel>()) {}

// panel_ is read from own_, which works because own_ is declared first and so is initialised
// first.
PanelSession::PanelSession(std::unique_ptr<Panel> panel)
    : own_(std::move(panel)), panel_(own_.get()) {
    Start();
}

// own_ stays empty here, so the end of the session does not delete the caller's panel.
PanelSession::PanelSession(Panel& panel) : panel_(&panel) {
    Start();
}

// The recording and the interface are created before Attach, because from then on the controls and
// the host can call back into the session.
void PanelSession::Start() {
    recorded_ = std::make_unique<Json>(Json::array());
    interface_ = std::make_unique<RecordingInterface>(*this);
    Attach();
    focused_ = panel_->Elements().empty() ? -1 : 0;
}

void PanelSession::Attach() {
    panel_->Watch(*this);
    for (const PanelElement& element : panel_->Elements()) {
        Adopt(*element.Control);
    }
    PanelHost& host = HostWindow();
    // The panel is the only view, whatever slot a control names.
    host.ViewTable.OnRepaint = [this](int) {
        Notify([&](PanelObserver& o) {
            o.RepaintRequested({0, 0, panel_->Size.cx, panel_->Size.cy});
        });
    };
    host.OnItemChanged = [this](std::string_view item) { ItemChanged(item); };
}

// Undoes Attach. A control whose parent is no longer this session keeps its parent, and the host's
// callbacks are emptied because they hold a pointer to the session.
void PanelSession::Detach() {
    panel_->Unwatch(*this);
    for (const PanelElement& element : panel_->Elements()) {
        if (element.Control->Parent == this) {
            element.Control->Parent = nullptr;
        }
    }
    HostWindow().ViewTable.OnRepaint = nullptr;
    HostWindow().OnItemChanged = nullptr;
}

// Runs before the members are destroyed, so a panel the session owns is no longer watched when it
// is deleted in turn.
PanelSession::~PanelSession() {
    Detach();
}

void PanelSession::ElementsChanged() {
    const auto& elements = panel_->Elements();
    // Controls that already have a parent are left alone; the new ones without a parent are
    // adopted.
    for (const PanelElement& element : elements) {
        if (element.Control->Parent == nullptr) {
            Adopt(*element.Control);
        }
    }
    // A press before the change is on another element now, or on none.
    pressed_ = -1;
    const int count = static_cast<int>(elements.size());
    // Focus follows the index, not the control: focus 5 with three elements left becomes 2, and
    // focus -1 becomes 0 once there is an element.
    focused_ = count == 0 ? -1 : std::clamp(focused_, 0, count - 1);
    Notify([](PanelObserver& o) { o.ElementsChanged(); });
}

// The old panel is still needed for Detach and for its size, so panel_ is switched after both.
// ElementsChanged then finds no elements, which clears the press and the focus and tells the
// observers.
void PanelSession::PanelDestroyed() {
    Detach();
    auto empty = std::make_unique<Panel>();
    empty->Size = panel_->Size;
    own_ = std::move(empty);
    panel_ = own_.get();
    Attach();
    ElementsChanged();
}

// A control that is not among the panel's elements has no index to report, so its click is not
// passed on.
void PanelSession::ControlClicked(vcl::TGraphicControl& control) {
    const int index = panel_->IndexOf(control);
    if (index >= 0) {
        Notify([&](PanelObserver& o) { o.ElementClicked(index); });
    }
}

void PanelSession::Adopt(vcl::TGraphicControl& control) {
    control.Parent = this;
}

void PanelSession::AddObserver(PanelObserver& observer) {
    observers_.push_back(&observer);
}

void PanelSession::RemoveObserver(PanelObserver& observer) {
    std::erase(observers_, &observer);
}

// Calls `tell` for the observers registered when the round begins; one added meanwhile is not part
// of this round.
template <class F> void PanelSession::Notify(F&& tell) {
    // An observer may remove itself while it is told.
    const std::vector<PanelObserver*> observers = observers_;
    for (PanelObserver* observer : observers) {
        tell(*observer);
    }
}

// The general notice comes first, then the special ones for the route entry stage and the check
// boxes, which read the new value from the host.
void PanelSession::ItemChanged(std::string_view item) {
    Notify([&](PanelObserver& o) { o.HostItemChanged(item); });
    if (item == "RouteEntryStage") {
        const int stage = HostWindow().Globals.RouteEntryStage;
        Notify([&](PanelObserver& o) { o.RouteEntryStageChanged(stage); });
    }
    // The controls read the check boxes in each paint.
    if (item.starts_with("Show")) {
        bool checked = false;
        // The item arrives by name alone, so its value is found by walking the host items; the
        // type test keeps `Checked` from being compiled for items of other types.
        ForEachHostItem(HostWindow(), [&](std::string_view name, const auto& value) {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, HostCheckBox>) {
                if (name == item) {
                    checked = value.Checked;
                }
            }
        });
        // Gives, for example, {"host": {"ShowGleis": true}}.
        Record(Json{{"host", {{std::string(item), checked}}}});
        Notify([&](PanelObserver& o) {
            o.RepaintRequested({0, 0, panel_->Size.cx, panel_->Size.cy});
        });
    }
}

vcl::UserInterface& PanelSession::Interface() {
    return *interface_;
}

void PanelSession::StartRecording() {
    recording_ = true;
    *recorded_ = Json::array();
    // An older start could lie past the end of the emptied array, where InputQuery would then
    // insert.
    gestureStart_ = 0;
}

// Has to come before the gesture's first Record: answers are inserted at this position, ahead of
// the gesture's actions.
void PanelSession::BeginGesture() {
    gestureStart_ = recorded_->size();
}

void PanelSession::Record(Json action) {
    if (recording_) {
        recorded_->push_back(std::move(action));
    }
}

// Matches by the menu object's address, not by name, since elements of the same class have menus
// of the same name.
std::pair<int, std::string> PanelSession::MenuOf(const vcl::TPopupMenu& menu) const {
    const auto& elements = panel_->Elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        for (const MenuDescription& m : elements[i].Class->Menus) {
            if (m.Of(*elements[i].Control) == &menu) {
                return {static_cast<int>(i), m.Name};
            }
        }
    }
    return {-1, {}};
}

Json PanelSession::MenuArguments(int index, const std::string& name) const {
    Json arguments = Json::array({index});
    if (panel_->Elements()[static_cast<std::size_t>(index)].Class->Menus.size() > 1) {
        arguments.push_back(name);
    }
    return arguments;
}

vcl::TSize PanelSession::ViewSize() const {
    return {panel_->Size.cx * zoom_, panel_->Size.cy * zoom_};
}

// The returned position is not limited to the scrollable range and may be negative: going from
// zoom 2 to 1 with scroll 0 and anchor 50 gives -25. The observers hear ZoomChanged before the
// caller has the new position.
vcl::TPoint PanelSession::ZoomAround(int zoom, vcl::TPoint scroll, vcl::TPoint anchor) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (zoom == zoom_) {
        return scroll;
    }
    // The panel point under the anchor stays under it.
    const auto keep = [&](std::int32_t from, std::int32_t at) {
        // Uses the old zoom_, so zoom_ may change only after both coordinates are done. From zoom
        // 1 to 2 with scroll 10 and anchor 50: (10 + 50) * 2 / 1 - 50 = 70, and view point 120
        // again shows panel point 60.
        return vcl::Wrap32((std::int64_t{from} + at) * zoom / zoom_ - at);
    };
    const vcl::TPoint moved{keep(scroll.X, anchor.X), keep(scroll.Y, anchor.Y)};
    zoom_ = zoom;
    Notify([&](PanelObserver& o) { o.ZoomChanged(zoom_); });
    return moved;
}

// The remainder keeps its sign and waits for the next call: three turns of 50 give 0, 0 and 1 and
// leave 30, while a turn back first uses up what is left.
int PanelSession::WheelNotches(int angle) {
    wheelAngle_ += angle;
    const int steps = wheelAngle_ / kWheelNotch;
    wheelAngle_ -= steps * kWheelNotch;
    return steps;
}

vcl::TPoint PanelSession::Wheel(int angle, vcl::TPoint scroll, vcl::TPoint anchor) {
    const int steps = WheelNotches(angle);
    return steps == 0 ? scroll : ZoomAround(zoom_ + steps, scroll, anchor);
}

// Rounds down rather than towards zero: at zoom 2, view point -1 becomes panel point -1, which
// HitAt rejects, and not pixel 0.
vcl::TPoint PanelSession::PanelPoint(vcl::TPoint view) const {
    return {vcl::Wrap32(vcl::FloorDiv(view.X, zoom_)), vcl::Wrap32(vcl::FloorDiv(view.Y, zoom_))};
}

vcl::TRect PanelSession::ViewRect(const vcl::TRect& panelArea) const {
    return {panelArea.Left * zoom_, panelArea.Top * zoom_, panelArea.Right * zoom_,
            panelArea.Bottom * zoom_};
}

// Widens to whole blocks: at zoom 2, view columns 3 to 7 (exclusive) show panel columns 1 to 4
// (exclusive). An area outside the panel gives an empty rectangle.
vcl::TRect PanelSession::PanelArea(const vcl::TRect& viewArea) const {
    const vcl::TPoint from = PanelPoint({viewArea.Left, viewArea.Top});
    // The last view pixel's block, included.
    const vcl::TPoint to = PanelPoint({viewArea.Right - 1, viewArea.Bottom - 1});
    const vcl::TRect area{std::max(from.X, 0), std::max(from.Y, 0),
                          std::min(to.X + 1, panel_->Size.cx), std::min(to.Y + 1, panel_->Size.cy)};
    return area.Right <= area.Left || area.Bottom <= area.Top ? vcl::TRect{} : area;
}

// The bounds are checked first, so a part of a control reaching beyond the panel's edge cannot be
// hit.
PanelHit PanelSession::HitAt(vcl::TPoint view) const {
    const vcl::TPoint point = PanelPoint(view);
    if (point.X < 0 || point.Y < 0 || point.X >= panel_->Size.cx || point.Y >= panel_->Size.cy) {
        return {};
    }
    const int index = panel_->ElementAt(point);
    if (index < 0) {
        return {};
    }
    vcl::TGraphicControl* control = panel_->Elements()[static_cast<std::size_t>(index)].Control;
    return {index,
            control,
            {vcl::Wrap32(std::int64_t{point.X} - control->Left),
             vcl::Wrap32(std::int64_t{point.Y} - control->Top)}};
}

// The second handler takes what is not derived from std::exception, so that such an error does not
// end the window's event loop either.
void PanelSession::Guard(const std::function<void()>& gesture) {
    try {
        gesture();
    } catch (const std::exception& e) {
        Interface().ShowError(vcl::StandardErrorText(e.what()));
    } catch (...) {
        Interface().ShowError(vcl::StandardErrorText("Unbekannter Fehler"));
    }
}

void PanelSession::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, vcl::TPoint view) {
    const PanelHit hit = HitAt(view);
    // Set before the handler runs: if the handler changes the elements, ElementsChanged resets
    // this to -1, and that must stand. A press of another button also drops a pending left press,
    // so the later release is no click.
    pressed_ = button == vcl::TMouseButton::mbLeft ? hit.Index : -1;
    if (hit.Index >= 0) {
        PressOn(hit.Index, button, shift, hit.Client);
    }
}

void PanelSession::MouseUp(vcl::TMouseButton button, vcl::TPoint view) {
    if (button != vcl::TMouseButton::mbLeft) {
        return;
    }
    const int pressed = pressed_;
    // Cleared before the click, so one press gives at most one click even if the handler leads to
    // another release.
    pressed_ = -1;
    // A click is a press and a release on the same control.
    if (pressed >= 0 && HitAt(view).Index == pressed) {
        ClickOn(pressed);
    }
}

void PanelSession::ContextMenu(vcl::TPoint view, vcl::TPoint screen) {
    const PanelHit hit = HitAt(view);
    if (hit.Index >= 0) {
        PopupOn(hit.Index, screen);
    }
}

vcl::TGraphicControl& PanelSession::ControlAt(int index) const {
    return *panel_->Elements()[static_cast<std::size_t>(index)].Control;
}

void PanelSession::PressOn(int index, vcl::TMouseButton button, vcl::TShiftState shift,
                           vcl::TPoint client) {
    // The form may have moved since the last press, so its place is refreshed in the host before a
    // handler can use it.
    if (FormOrigin) {
        const vcl::TPoint form = FormOrigin();
        HostWindow().FormLeft = form.X;
        HostWindow().FormTop = form.Y;
    }
    BeginGesture();
    // Scripts press the left button; the others open nothing a script could not open itself.
    if (button == vcl::TMouseButton::mbLeft) {
        Record(Json{{"mouseDown", {index, client.X, client.Y}}});
    }
    Guard([&] { ControlAt(index).MouseDown(button, shift, client.X, client.Y); });
}

void PanelSession::ClickOn(int index) {
    BeginGesture();
    // Recorded before the handler, so an action whose handler fails is still part of the script.
    Record(Json{{"click", index}});
    Guard([&] { ControlAt(index).Click(); });
}

// Records nothing itself: whether this becomes "menu" or "popup" is known only in PresentPopup. An
// element without a menu starts no gesture.
void PanelSession::PopupOn(int index, vcl::TPoint screen) {
    vcl::TPopupMenu* menu = ControlAt(index).PopupMenu;
    if (menu != nullptr) {
        BeginGesture();
        Guard([&] { menu->Popup(screen.X, screen.Y); });
    }
}

void PanelSession::Typed(const std::string& text) {
    BeginGesture();
    Record(Json{{"type", text}});
    Entry().Typed(text);
}

void PanelSession::Process() {
    if (!HostWindow().ProcessButton.Enabled) {
        return;
    }
    BeginGesture();
    Record(Json{{"process", nullptr}});
    // Stays empty when Guard catches an error, so a failed command is neither logged nor reported.
    std::string command;
    Guard([&] { command = Entry().Process(); });
    if (command.empty()) {
        return;
    }
    log_.push_back(command);
    if (log_.size() > kLogLines) {
        log_.pop_front();
    }
    // Told after the log is updated, so an observer finds the command at its end.
    Notify([&](PanelObserver& o) { o.CommandWritten(command); });
}

void PanelSession::Cancel() {
    if (!HostWindow().CancelButton.Enabled) {
        return;
    }
    BeginGesture();
    Record(Json{{"cancel", nullptr}});
    Guard([&] { Entry().Cancel(); });
    Notify([](PanelObserver& o) { o.CommandCancelled(); });
}

// The items point into the host of the panel shown now, so the list has to be fetched again once
// that panel has ended.
std::vector<PanelCheckBox> PanelSession::CheckBoxes() {
    std::vector<PanelCheckBox> boxes;
    ForEachHostItem(HostWindow(), [&](std::string_view name, auto& item) {
        if constexpr (std::is_same_v<std::decay_t<decltype(item)>, HostCheckBox>) {
            // "ShowGleis" is the box "Gleis".
            constexpr std::string_view kPrefix = "Show";
            assert(name.starts_with(kPrefix) && "the check boxes are the Show... items");
            boxes.push_back({std::string(name.substr(kPrefix.size())), &item});
        }
    });
    return boxes;
}

void PanelSession::RepaintControl(vcl::TGraphicControl& control) {
    const vcl::TRect area = vcl::BoundsOnDevice(control, {0, 0, panel_->Size.cx, panel_->Size.cy});
    if (area == vcl::TRect{}) {
        return;
    }
    Notify([&](PanelObserver& o) { o.RepaintRequested(area); });
}

// A control at 10,20 of size 30 x 40 gives {9, 19, 41, 61}; with right and bottom exclusive this
// is one pixel more on each side. At the panel's edge the frame reaches outside it.
vcl::TRect PanelSession::FocusFrame() const {
    if (focused_ < 0 || static_cast<std::size_t>(focused_) >= panel_->Elements().size()) {
        return {};
    }
    const vcl::TGraphicControl& c = *panel_->Elements()[static_cast<std::size_t>(focused_)].Control;
    return {vcl::Wrap32(std::int64_t{c.Left} - 1), vcl::Wrap32(std::int64_t{c.Top} - 1),
            vcl::Wrap32(std::int64_t{c.Left} + c.Width + 1),
            vcl::Wrap32(std::int64_t{c.Top} + c.Height + 1)};
}

void PanelSession::SetFocus(int index) {
    if (index == focused_) {
        return;
    }
    // Taken before focused_ changes, since FocusFrame reads it; an empty frame, as with index -1,
    // asks for no repaint.
    const vcl::TRect before = FocusFrame();
    focused_ = index;
    const vcl::TRect after = FocusFrame();
    // The marks are drawn over the panel: where they were and are, the panel shows again.
    for (const vcl::TRect& frame : {before, after}) {
        if (frame != vcl::TRect{}) {
            Notify([&](PanelObserver& o) { o.RepaintRequested(frame); });
        }
    }
    Notify([&](PanelObserver& o) { o.FocusChanged(focused_); });
}

// Scores the elements lying ahead and returns the one with the lowest score, the lower index on a
// tie. With none ahead it returns the present focus, which SetFocus then ignores.
int PanelSession::Nearest(PanelKey direction) const {
    const auto& elements = panel_->Elements();
    if (focused_ < 0) {
        return elements.empty() ? -1 : 0;
    }
    // Centres, doubled to stay whole.
    const auto centre = [&](std::size_t i) {
        const vcl::TGraphicControl& c = *elements[i].Control;
        return std::pair<std::int64_t, std::int64_t>{2 * std::int64_t{c.Left} + c.Width,
                                                     2 * std::int64_t{c.Top} + c.Height};
    };
    const auto [fromX, fromY] = centre(static_cast<std::size_t>(focused_));
    int best = focused_;
    std::int64_t bestScore = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const auto [x, y] = centre(i);
        const std::int64_t dx = x - fromX;
        const std::int64_t dy = y - fromY;
        std::int64_t ahead = 0;
        std::int64_t aside = 0;
        switch (direction) {
        case PanelKey::Left:
            ahead = -dx;
            aside = dy;
            break;
        case PanelKey::Right:
            ahead = dx;
            aside = dy;
            break;
        case PanelKey::Up:
            ahead = -dy;
            aside = dx;
            break;
        case PanelKey::Down:
            ahead = dy;
            aside = dx;
            break;
        case PanelKey::Activate:
        case PanelKey::Menu:
        case PanelKey::Escape:
            return focused_;
        }
        // Also skips the focused element itself, whose distance is 0; therefore `best == focused_`
        // below can mean that nothing has been found yet.
        if (ahead <= 0) {
            continue;
        }
        // Straight ahead is nearer than the same distance aside.
        const std::int64_t score = ahead + 2 * (aside < 0 ? -aside : aside);
        if (best == focused_ || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

// Arrows and Escape count as the panel's even if the focus stays or the cancel button is disabled.
// Without a focused element, Activate and Menu return false and are left to the window.
bool PanelSession::Key(PanelKey key) {
    switch (key) {
    case PanelKey::Left:
    case PanelKey::Right:
    case PanelKey::Up:
    case PanelKey::Down:
        SetFocus(Nearest(key));
        return true;
    case PanelKey::Escape:
        Cancel();
        return true;
    case PanelKey::Activate:
    case PanelKey::Menu:
        break;
    }
    if (focused_ < 0) {
        return false;
    }
    vcl::TGraphicControl& control = *panel_->Elements()[static_cast<std::size_t>(focused_)].Control;
    if (key == PanelKey::Activate) {
        // Pressed and released in the middle of the element, where a mouse would point.
        PressOn(focused_, vcl::TMouseButton::mbLeft, {}, {control.Width / 2, control.Height / 2});
        ClickOn(focused_);
        return true;
    }
    // At the element's lower left corner, where a menu opened for it from the keyboard lies.
    PopupOn(focused_, control.ClientToScreen({0, control.Height}));
    return true;
}

// Without a ViewOrigin from the window, the view is taken to lie at 0,0 of the screen.
vcl::TPoint PanelSession::ClientOrigin() const {
    return ViewOrigin ? ViewOrigin() : vcl::TPoint{};
}

} // namespace zolt
