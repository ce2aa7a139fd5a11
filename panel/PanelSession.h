#pragma once

#include <zolt/panel/CommandEntry.h>
#include <zolt/panel/Json.h>
#include <zolt/panel/Panel.h>
#include <zolt/platform/Controls.h>
#include <zolt/platform/Types.h>
#include <zolt/platform/UserInterface.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#pragma GCC visibility push(default)

namespace zolt {

/// The scales a panel is shown at: whole factors, so that each panel pixel becomes a square
/// block of pixels and nothing is blended.
inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 4;

/// What a session reports, each once and when it happens, whatever caused it: a gesture, the
/// command line, a control's handler the application called itself, or an item the
/// application wrote.
class PanelObserver {
public:
    virtual ~PanelObserver() = default;
    /// A host item changed: the command line, a button's state, the prompt, the status line,
    /// a check box or a mode value, named as ForEachHostItem names it.
    virtual void HostItemChanged(std::string_view /*item*/) {}
    /// The route entry reached `stage`: 0 none, 1 the start chosen, 2 the destination chosen.
    virtual void RouteEntryStageChanged(int /*stage*/) {}
    /// "Verarbeiten" handed over a command; it is at the end of the log.
    virtual void CommandWritten(const std::string& /*command*/) {}
    /// Panel pixels to paint again at once (panel coordinates, right and bottom exclusive).
    virtual void RepaintRequested(const vcl::TRect& /*area*/) {}
    virtual void ZoomChanged(int /*zoom*/) {}
    /// The keyboard focus moved to the element at `index` (-1: none).
    virtual void FocusChanged(int /*index*/) {}
    /// "Abbrechen" dropped what was entered.
    virtual void CommandCancelled() {}
    /// The element at `index` is clicked, just before it acts on the click: by the mouse, the
    /// keyboard or the application calling its Click().
    virtual void ElementClicked(int /*index*/) {}
    /// A menu of the element at `index` opens (named as the class names its menus, "Menu"
    /// for most), after its OnPopup and before the user picks: by the mouse, the keyboard, the
    /// control's own handler or the application calling Popup().
    virtual void MenuOpened(int /*index*/, const std::string& /*menu*/) {}
    /// Elements of the panel were added, removed or moved, or the panel shown ended and the
    /// session shows an empty one instead; indices told before no longer hold. The panel is
    /// to be painted again, once the application has set the new controls' fields.
    virtual void ElementsChanged() {}
};

/// The keys the panel answers while it has the keyboard focus.
enum class PanelKey { Left, Right, Up, Down, Activate, Menu, Escape };

/// A "Bedienflächen anzeigen" check box: its caption ("Gleis" for ShowGleis) and its item.
struct PanelCheckBox {
    std::string Caption;
    HostCheckBox* Item;
};

/// The control under a point of the panel and the point in the control's own coordinates.
struct PanelHit {
    int Index = -1;
    vcl::TGraphicControl* Control = nullptr;
    vcl::TPoint Client;
};

/// A live panel as a window shows it: everything a window does that is not drawing pixels or
/// reading its toolkit's events. The window passes the mouse in view coordinates (the panel
/// at the session's zoom, 0,0 its top left corner), the command line's edits and the buttons;
/// it shows what the observers hear and draws the panel where RepaintRequested asks.
///
/// The session is the controls' parent: a control's Repaint requests its own rectangle, the
/// view table's repaint the whole panel. Menus and dialogs open in Interface(). An error escaping a
/// control's handler, "Verarbeiten" or "Abbrechen" goes to that interface's error box and the
/// session stays usable.
class PanelSession : public vcl::TControlParent, private PanelWatcher {
public:
    /// The log keeps this many processed commands, the oldest going first.
    static constexpr std::size_t kLogLines = 1000;
    /// One notch of a mouse wheel, in eighths of a degree.
    static constexpr int kWheelNotch = 120;

    /// A session of a panel of its own: an empty host and 640 x 480 pixels.
    PanelSession();
    /// A session of a panel it owns, e.g. one built from a scene (BuildPanel).
    explicit PanelSession(std::unique_ptr<Panel> panel);
    /// A session of `panel`, which it does not own. Either may end first: a panel that ends
    /// before the session leaves it showing an empty panel of the same size with a host of
    /// its own.
    explicit PanelSession(Panel& panel);
    ~PanelSession() override;
    PanelSession(const PanelSession&) = delete;
    PanelSession& operator=(const PanelSession&) = delete;

    /// The panel shown.
    Panel& ShownPanel() { return *panel_; }
    /// The panel shown, to read.
    const Panel& ShownPanel() const { return *panel_; }
    /// The panel's host.
    PanelHost& HostWindow() { return panel_->HostWindow(); }
    /// The panel's host, to read.
    const PanelHost& HostWindow() const { return panel_->HostWindow(); }
    /// Makes the session the parent of a control. The session adopts every control of its
    /// panel by itself, also those added later.
    void Adopt(vcl::TGraphicControl& control);

    /// Tells `observer` of every change from now on, until RemoveObserver.
    void AddObserver(PanelObserver& observer);
    /// Stops telling `observer`; it may call this while it is told.
    void RemoveObserver(PanelObserver& observer);

    /// The user interface the controls' menus and dialogs open in: the one in force (UI()), or
    /// `ui` while none is installed; null: UI() alone.
    void SetUserInterface(vcl::UserInterface* ui) { ui_ = ui; }
    vcl::UserInterface& Interface() override;

    /// Where the view's 0,0 lies on the screen, and where the main form is (a level crossing
    /// opens its menus from the form); the window supplies them.
    std::function<vcl::TPoint()> ViewOrigin;
    std::function<vcl::TPoint()> FormOrigin;

    /// Zoom.
    int Zoom() const { return zoom_; }
    vcl::TSize ViewSize() const;
    /// Sets the zoom (clamped to kMinZoom..kMaxZoom) and returns the scroll position that keeps
    /// the panel point under `anchor` where it is: `scroll` is the view point at the top left
    /// of what is visible, `anchor` a point of the visible part relative to it.
    vcl::TPoint ZoomAround(int zoom, vcl::TPoint scroll, vcl::TPoint anchor);
    /// A wheel turned by `angle` eighths of a degree: the whole notches it completes, with the
    /// parts of a notch fine wheels and touch pads send adding up.
    int WheelNotches(int angle);
    /// The wheel turned with Ctrl held: zooms by its whole notches as ZoomAround does.
    vcl::TPoint Wheel(int angle, vcl::TPoint scroll, vcl::TPoint anchor);
    /// The panel point under a view point, and a panel rectangle in view coordinates.
    vcl::TPoint PanelPoint(vcl::TPoint view) const;
    vcl::TRect ViewRect(const vcl::TRect& panelArea) const;
    /// The panel pixels a view rectangle shows, in whole blocks, within the panel.
    vcl::TRect PanelArea(const vcl::TRect& viewArea) const;

    /// The topmost control under a view point; Index -1 outside the panel or controls.
    PanelHit HitAt(vcl::TPoint view) const;

    /// The mouse, at view points. A press of any button is the control's MouseDown, a left
    /// press and release on the same control its Click, a context menu its PopupMenu at
    /// `screen`.
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, vcl::TPoint view);
    void MouseUp(vcl::TMouseButton button, vcl::TPoint view);
    void ContextMenu(vcl::TPoint view, vcl::TPoint screen);

    /// The keyboard. The focused element is the first in panel order when the session begins;
    /// the arrows move the focus to the nearest element in their direction, Activate (Enter,
    /// Space) is a left click on it, Menu (the menu key, Shift+F10) opens its popup menu at
    /// the element, Escape is "Abbrechen". Returns whether the key was the panel's.
    int Focused() const { return focused_; }
    bool Key(PanelKey key);
    /// Where the focus mark is drawn: a frame one pixel wide just outside the focused
    /// element's bounds (panel coordinates), so the element's own pixels stay as it painted
    /// them; {} without a focused element.
    vcl::TRect FocusFrame() const;

    /// The command line: the user edited it, "Verarbeiten", "Abbrechen".
    void Typed(const std::string& text);
    /// "Verarbeiten": hands over the command (CommandWritten) while the button is enabled.
    void Process();
    /// "Abbrechen": drops what was entered (CommandCancelled) while the button is enabled.
    void Cancel();
    /// The commands processed, the oldest first, at most kLogLines.
    const std::deque<std::string>& Log() const { return log_; }

    /// The "Bedienflächen anzeigen" check boxes, in host-item order.
    std::vector<PanelCheckBox> CheckBoxes();

    /// Runs a gesture of the user's as the application's message loop does: an error escaping
    /// it goes to the error box.
    void Guard(const std::function<void()>& gesture);

    /// Recording: from StartRecording on, everything the operator does is kept as the script
    /// actions that do it again (zolt-panel script): left presses ("mouseDown"), clicks, menu
    /// picks ("menu", or "popup" for a menu closed without a pick), the answers of input boxes
    /// ("input", ahead of the action that asked), typing ("type"), "Verarbeiten" ("process"),
    /// "Abbrechen" ("cancel") and the check boxes ("host"). The zoom and the keyboard focus
    /// change nothing a script shows and are left out.
    void StartRecording();
    const Json& Recorded() const { return *recorded_; }

    /// The controls' parent.
    void RepaintControl(vcl::TGraphicControl& control) override;
    vcl::TPoint ClientOrigin() const override;
    void ControlClicked(vcl::TGraphicControl& control) override;

private:
    void Start();
    /// Takes over the panel's controls and host.
    void Attach();
    void Detach();
    void ElementsChanged() override;
    void PanelDestroyed() override;
    CommandEntry Entry() const { return CommandEntry(*panel_); }
    void ItemChanged(std::string_view item);
    void SetFocus(int index);
    int Nearest(PanelKey direction) const;
    vcl::TGraphicControl& ControlAt(int index) const;
    /// The gestures on the element at `index`, from the mouse or the keyboard.
    void PressOn(int index, vcl::TMouseButton button, vcl::TShiftState shift, vcl::TPoint client);
    void ClickOn(int index);
    void PopupOn(int index, vcl::TPoint screen);
    /// Starts an operator's gesture: input answers it brings are recorded ahead of it.
    void BeginGesture();
    void Record(Json action);
    /// The element and menu of a popup menu: {index, name}, or index -1.
    std::pair<int, std::string> MenuOf(const vcl::TPopupMenu& menu) const;
    /// The menu as a script names it: [index] or [index, "Name"] where the class has several.
    Json MenuArguments(int index, const std::string& name) const;

    /// Passes the dialogs on to the interface in force and notes what the operator answered.
    class RecordingInterface;
    friend class RecordingInterface;
    template <class F> void Notify(F&& tell);

    std::unique_ptr<Panel> own_;
    Panel* panel_;
    std::vector<PanelObserver*> observers_;
    vcl::UserInterface* ui_ = nullptr;
    int zoom_ = kMinZoom;
    int wheelAngle_ = 0;
    int pressed_ = -1;
    std::deque<std::string> log_;
    int focused_ = -1;
    bool recording_ = false;
    /// Held apart: the header only declares Json.
    std::unique_ptr<Json> recorded_;
    std::size_t gestureStart_ = 0;
    std::unique_ptr<RecordingInterface> interface_;
};

} // namespace zolt

#pragma GCC visibility pop
