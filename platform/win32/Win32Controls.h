#pragma once

// Windowless controls on a Win32 window: their popup menus as the system's menus, the mouse
// as the component library delivers it to them, and a picture that a window paints once
// and shows enlarged.

#include <zolt/platform/Controls.h>
#include <zolt/platform/Types.h>

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

struct HDC__;
struct HMENU__;
struct HWND__;
struct HBITMAP__;

namespace vcl {

// A menu's visible items as a Win32 popup menu, in menu order: "-" as a separator, an item
// with sub-items as a sub-menu, a disabled item greyed. Each other item gets a command id
// of its own, which ItemFor turns back into the item.
class Win32PopupMenu {
public:
    explicit Win32PopupMenu(const TMenuItem& root);
    ~Win32PopupMenu();
    Win32PopupMenu(const Win32PopupMenu&) = delete;
    Win32PopupMenu& operator=(const Win32PopupMenu&) = delete;

    HMENU__* Handle() const { return menu_; }
    // The item of a command id; null for 0 (nothing chosen) and for ids the menu lacks.
    TMenuItem* ItemFor(unsigned id) const;

private:
    void Fill(HMENU__* menu, const TMenuItem& parent);

    HMENU__* menu_;
    std::vector<TMenuItem*> commands_;
};

// Opens the menu at a screen point for `owner` (a window of this thread) and waits until it
// closes; the chosen item, or null.
TMenuItem* TrackPopup(const TMenuItem& root, TPoint screen, HWND__* owner);

// The control under a point of a window and the point in the control's client coordinates.
struct ControlHit {
    TGraphicControl* Control = nullptr;
    TPoint Client;
};

// The mouse of the windowless controls a window shows, as the component library delivers it
// to them: the press of any button is the MouseDown of the control under it, in the
// control's client coordinates; a left press and release on the same control is its Click;
// the context menu (right button released) opens the PopupMenu of the control under it at
// the mouse's screen point, OnPopup first. An error escaping a control goes to the standard
// error handler. The window's procedure passes every message to Handle.
class Win32ControlMouse {
public:
    using HitTest = std::function<ControlHit(TPoint windowClient)>;

    explicit Win32ControlMouse(HitTest hitTest) : hitTest_(std::move(hitTest)) {}

    // Runs before a press reaches a control (the host may note where its form is now).
    std::function<void()> BeforePress;
    // Runs after every gesture that reached a control, so the host can show what it wrote.
    std::function<void()> AfterGesture;

    // True when the message was a mouse gesture and is handled.
    bool Handle(HWND__* window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

private:
    void Press(HWND__* window, TMouseButton button, std::uintptr_t wParam, TPoint client);

    HitTest hitTest_;
    TGraphicControl* pressed_ = nullptr;
};

// A top-down 32-bit picture (a DIB section) in a memory device context of its own, black when
// made: what a window paints once and shows from, at any integer scale.
class DibPicture {
public:
    // Throws std::runtime_error when the system cannot make a picture of that size.
    explicit DibPicture(TSize size);
    ~DibPicture();
    DibPicture(const DibPicture&) = delete;
    DibPicture& operator=(const DibPicture&) = delete;

    HDC__* Dc() const { return dc_; }
    TSize Size() const { return size_; }
    // Paints it black.
    void Clear();
    // The pixel as 0x00RRGGBB.
    std::uint32_t Pixel(std::int32_t x, std::int32_t y) const;
    // Every pixel as 0x00RRGGBB, rows top-down.
    std::span<const std::uint32_t> Pixels() const;

    // Shows the picture `zoom` times enlarged on `target`, its top left corner at `origin`:
    // picture pixel (x, y) fills exactly the zoom by zoom block at origin + zoom * (x, y).
    // Draws only the blocks that meet `area` (target coordinates).
    void ShowZoomed(HDC__* target, int zoom, TPoint origin, TRect area) const;

private:
    TSize size_;
    HDC__* dc_ = nullptr;
    HBITMAP__* bitmap_ = nullptr;
    void* original_ = nullptr;
    void* bits_ = nullptr;
};

// Paints a control at its place on a device context that covers `device`, clipped to the
// control's bounds there, through a GDI canvas in a context state of its own that is
// restored afterwards, also when the paint throws. `paint` draws on that canvas; without it
// the control paints itself.
void PaintControlOn(HDC__* dc, TGraphicControl& control, TRect device,
                    const std::function<void(TCanvas&)>& paint = nullptr);

} // namespace vcl
