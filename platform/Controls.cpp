/*
 * Keeps the links between components, menu items and graphic controls consistent and passes user
 * actions along them. Ownership decides who deletes an object; the parent links of menu items and
 * controls are separate and delete nothing. A click on a control goes to its parent and then to
 * its handler, while a right click goes through the popup menu to the user interface in charge of
 * the control. Painting lends a canvas to the control for the duration of one Paint call.
 */
#include <zolt/platform/Controls.h>
#include <zolt/platform/Exceptions.h>
#include <zolt/platform/UserInterface.h>

#include <algorithm>
#include <cassert>
#include <string>

namespace vcl {

namespace {

template <typename T> void EraseOne(std::vector<T*>& list, const T* item) {
    // An item that is not in the list is no error; the list then stays as it is.
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) {
        list.erase(it);
    }
}

} // namespace

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_ != nullptr) {
        owner_->components_.push_back(this);
    }
}

TComponent::~TComponent() {
    // The list is read afresh on each pass instead of being iterated, because the destructor of a
    // component may free or detach others in the same list.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        // Detached first, so its destructor does not search a list it is no longer in.
        last->owner_ = nullptr;
        delete last;
    }
    if (owner_ != nullptr) {
        EraseOne(owner_->components_, static_cast<const TComponent*>(this));
    }
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

// Runs before the base destructor frees the components this item owns. An owned sub-item therefore
// finds its parent link already cleared and does not reach into items_, which is gone by then.
TMenuItem::~TMenuItem() {
    // Items are owned by components, not by their parent item, so either may go first.
    for (TMenuItem* item : items_) {
        item->parent_ = nullptr;
    }
    if (parent_ != nullptr) {
        EraseOne(parent_->items_, static_cast<const TMenuItem*>(this));
    }
}

void TMenuItem::Add(TMenuItem* item) {
    assert(item != nullptr && item != this && "menu item added to itself or null");
    // An item has at most one parent, so adding it elsewhere moves it. Adding it again to the same
    // parent moves it to the end.
    if (item->parent_ != nullptr) {
        EraseOne(item->parent_->items_, static_cast<const TMenuItem*>(item));
    }
    items_.push_back(item);
    item->parent_ = this;
}

TMenuItem* TMenuItem::Items(int index) const {
    // Negative values must be caught before the cast below, which would turn them into huge
    // unsigned indexes.
    if (index < 0 || index >= Count()) {
        throw ERangeError("Menu item index out of range (" + std::to_string(index) + ")");
    }
    return items_[static_cast<std::size_t>(index)];
}

bool TMenuItem::Click() {
    if (!Enabled || !Visible) {
        return false;
    }
    if (OnClick) {
        OnClick(this);
    }
    // True also when no handler is set. The state of parent items is not looked at.
    return true;
}

// The menu owns the root item through the component list, so the base destructor frees it and no
// destructor is needed here.
TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), root_(new TMenuItem(this)) {}

void TPopupMenu::DoPopup() {
    if (OnPopup) {
        OnPopup(this);
    }
}

void TPopupMenu::Popup(std::int32_t screenX, std::int32_t screenY) {
    // Comes first so that the handler can still change the items that are then presented.
    DoPopup();
    // A control's menu opens where the control is shown.
    for (const TComponent* owner = Owner(); owner != nullptr; owner = owner->Owner()) {
        if (const auto* control = dynamic_cast<const TGraphicControl*>(owner)) {
            InterfaceOf(*control).PresentPopup(*this, TPoint{screenX, screenY});
            return;
        }
    }
    UI().PresentPopup(*this, TPoint{screenX, screenY});
}

UserInterface& TControlParent::Interface() {
    return UI();
}

UserInterface& InterfaceOf(const TGraphicControl& control) {
    return control.Parent != nullptr ? control.Parent->Interface() : UI();
}

TGraphicControl::TGraphicControl(TComponent* owner) : TComponent(owner) {}

void TGraphicControl::PaintOn(TCanvas& canvas) {
    struct CanvasRelease {
        TGraphicControl& control;
        ~CanvasRelease() { control.Canvas = nullptr; }
    };
    canvas.ResetDrawingState();
    Canvas = &canvas;
    // Clears Canvas through its destructor, both on return and when Paint throws.
    const CanvasRelease release{*this};
    Paint();
}

void TGraphicControl::Repaint() {
    if (Parent != nullptr) {
        Parent->RepaintControl(*this);
    }
}

void TGraphicControl::Click() {
    if (Parent != nullptr) {
        Parent->ControlClicked(*this);
    }
    // Tested after the parent was told, so a handler that ControlClicked sets or removes already
    // counts for this click.
    if (OnClick) {
        OnClick(this);
    }
}

void TGraphicControl::MouseDown(TMouseButton button, TShiftState shift, std::int32_t x,
                                std::int32_t y) {
    if (OnMouseDown) {
        OnMouseDown(this, button, shift, x, y);
    }
}

bool TGraphicControl::ContextPopup(std::int32_t x, std::int32_t y) {
    if (PopupMenu == nullptr) {
        return false;
    }
    const TPoint screen = ClientToScreen({x, y});
    PopupMenu->Popup(screen.X, screen.Y);
    return true;
}

TPoint TGraphicControl::ClientToScreen(TPoint client) const {
    const TPoint origin = Parent != nullptr ? Parent->ClientOrigin() : TPoint{};
    // The sum is formed in 64 bits, where three 32-bit values cannot overflow. Client X 10 in a
    // control at Left 100 on a parent at 200 gives 310.
    return {Wrap32(std::int64_t{client.X} + Left + origin.X),
            Wrap32(std::int64_t{client.Y} + Top + origin.Y)};
}

TRect BoundsOnDevice(const TGraphicControl& control, TRect device) {
    const std::int64_t left = std::max<std::int64_t>(control.Left, device.Left);
    const std::int64_t top = std::max<std::int64_t>(control.Top, device.Top);
    // Left + Width may exceed 32 bits, hence the wide sum. A control at Left -10 with Width 50 on
    // a device from 0 to 30 gives left 0 and right min(40, 30) = 30.
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t{control.Left} + control.Width, device.Right);
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{control.Top} + control.Height, device.Bottom);
    // Also catches a negative width or height.
    if (right <= left || bottom <= top) {
        return {};
    }
    return {Wrap32(left), Wrap32(top), Wrap32(right), Wrap32(bottom)};
}

} // namespace vcl
