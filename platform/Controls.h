#pragma once

#include <zolt/platform/Canvas.h>
#include <zolt/platform/Types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace vcl {

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

/// A component owns the components created with it as owner and frees them with itself,
/// last created first. A component freed earlier leaves its owner's list.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const std::vector<TComponent*>& Components() const { return components_; }

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    std::string Caption;
    bool Enabled = true;
    bool Visible = true;
    TNotifyEvent OnClick;

    bool IsSeparator() const { return Caption == "-"; }

    /// Sub-items in menu order; an item does not own its sub-items (its owner does).
    void Add(TMenuItem* item);
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const;
    const std::vector<TMenuItem*>& SubItems() const { return items_; }
    TMenuItem* Parent() const { return parent_; }

    /// What a user's click does: runs OnClick (sender: the item) when the item is enabled
    /// and visible, else nothing. Returns whether it ran.
    bool Click();

private:
    std::vector<TMenuItem*> items_;
    TMenuItem* parent_ = nullptr;
};

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* owner);

    /// The invisible root item whose sub-items are the menu's top-level items.
    TMenuItem& Items() { return *root_; }
    const TMenuItem& Items() const { return *root_; }
    /// Runs before every opening of the menu, while its items can still change.
    TNotifyEvent OnPopup;

    /// Runs OnPopup (sender: the menu), as the platform does just before it shows the menu.
    void DoPopup();
    /// DoPopup, then opens the menu at a screen point through the user interface.
    void Popup(std::int32_t screenX, std::int32_t screenY);

private:
    TMenuItem* root_;
};

class TGraphicControl;

class UserInterface;

/// Whoever hosts graphic controls on its surface: answers "repaint at once", maps client
/// points to the screen and shows the controls' menus and dialogs.
class TControlParent {
public:
    virtual ~TControlParent() = default;
    virtual void RepaintControl(TGraphicControl& control) = 0;
    virtual TPoint ClientOrigin() const { return {}; }
    /// The user interface the controls' menus and dialogs open in; by default the one in
    /// force (UI()).
    virtual UserInterface& Interface();
    /// A control on the surface is clicked (its Click, from the mouse, the keyboard or a
    /// program), just before its OnClick runs.
    virtual void ControlClicked(TGraphicControl& /*control*/) {}
};

/// The user interface a control's menus and dialogs open in: its parent's, or UI() for a
/// control without a parent.
UserInterface& InterfaceOf(const TGraphicControl& control);

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

struct TShiftState {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift,
                                       std::int32_t x, std::int32_t y)>;

/// A windowless control that paints on its parent's surface. Canvas is valid only while
/// the parent paints the control (see PaintOn).
class TGraphicControl : public TComponent {
public:
    explicit TGraphicControl(TComponent* owner);

    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    TPopupMenu* PopupMenu = nullptr;
    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;

    TControlParent* Parent = nullptr;
    TCanvas* Canvas = nullptr;

    virtual void Paint() {}

    /// Sets Canvas to the given surface (already translated and clipped to the control by
    /// the caller) with its initial pen, brush, font and pen position, calls Paint and clears
    /// Canvas again, also when Paint throws. Nothing one paint leaves set is in force at the
    /// next, on any surface.
    void PaintOn(TCanvas& canvas);

    /// Repaint at once, answered by the parent; without a parent nothing happens.
    void Repaint();

    /// What the platform does on a left click: tells the parent (ControlClicked), then runs
    /// OnClick (sender: the control).
    virtual void Click();
    /// What the platform does on mouse-down: runs OnMouseDown (sender: the control).
    virtual void MouseDown(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y);
    /// What the platform does on a right click at a client point: opens PopupMenu there
    /// (OnPopup first). Returns whether the control has a menu to open.
    virtual bool ContextPopup(std::int32_t x, std::int32_t y);

    TPoint ClientToScreen(TPoint client) const;
};

/// The part of the control's bounds that lies on a device covering `device` (both in device
/// coordinates): what a paint of the control can reach. Empty ({}) when the control has no
/// width or height or lies outside.
TRect BoundsOnDevice(const TGraphicControl& control, TRect device);

} // namespace vcl

#pragma GCC visibility pop
