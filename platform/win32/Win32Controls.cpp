/*
 * Turns trees of menu items into system popup menus, translates a window's mouse messages into
 * presses, clicks and popup menus of windowless controls, and paints such controls on a device
 * context, with a memory bitmap for pictures shown enlarged. A menu hands out command ids while it
 * is filled, and the id the system returns leads back to the chosen item. Between messages the
 * mouse code remembers only the control under the last left press; mouse capture brings the
 * matching release to the same window. Calls into controls go through Application.Guard. A
 * constructor that fails part way frees what it made, because its destructor will not run.
 */
#include <zolt/platform/Forms.h>
#include <zolt/platform/win32/GdiCanvas.h>
#include <zolt/platform/win32/Win32Controls.h>
#include <zolt/platform/win32/Win32Files.h>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <windowsx.h>
// <windows.h> maps TextOut to TextOutA or TextOutW; the canvas's own name must stay.
#undef TextOut

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vcl {

namespace {

std::wstring MenuText(const std::string& utf8) {
    // A caption that is not UTF-8 still shows, with U+FFFD for what cannot be read.
    if (auto wide = WideFromUtf8(utf8)) {
        return *wide;
    }
    // One UTF-16 unit per input byte is always enough: "é" takes two bytes and one unit, a
    // four-byte character two units. The call returns the length really used, or 0 on failure, and
    // the text is cut to that. Empty captions never get here, as the strict conversion accepts
    // them.
    std::wstring wide(utf8.size(), L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                           wide.data(), static_cast<int>(wide.size()));
    wide.resize(static_cast<std::size_t>(std::max(length, 0)));
    return wide;
}

// The message's key flags cover Shift and Ctrl but not Alt, so Alt is asked from the keyboard
// state, where a negative value means the key is down.
TShiftState ShiftOf(WPARAM keys) {
    return {(keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0, GetKeyState(VK_MENU) < 0};
}

} // namespace

Win32PopupMenu::Win32PopupMenu(const TMenuItem& root) : menu_(CreatePopupMenu()) {
    if (menu_ == nullptr) {
        throw std::runtime_error("Kann kein Menü anlegen (Fehler " +
                                 std::to_string(GetLastError()) + ")");
    }
    try {
        Fill(menu_, root);
    } catch (...) {
        DestroyMenu(menu_);
        throw;
    }
}

Win32PopupMenu::~Win32PopupMenu() {
    // Destroys the sub-menus with it.
    DestroyMenu(menu_);
}

// Works depth first and calls itself for sub-menus. All levels append to the same commands_, so an
// id is unique in the whole tree. A hidden item is left out together with everything below it.
void Win32PopupMenu::Fill(HMENU menu, const TMenuItem& parent) {
    for (TMenuItem* item : parent.SubItems()) {
        if (!item->Visible) {
            continue;
        }
        if (item->IsSeparator()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const UINT state = item->Enabled ? MF_ENABLED : MF_GRAYED;
        const std::wstring caption = MenuText(item->Caption);
        if (item->Count() > 0) {
            HMENU sub = CreatePopupMenu();
            if (sub == nullptr) {
                throw std::runtime_error("Kann kein Menü anlegen (Fehler " +
                                         std::to_string(GetLastError()) + ")");
            }
            // Owned by its parent from here on, also when filling it fails.
            AppendMenuW(menu, MF_POPUP | state, reinterpret_cast<UINT_PTR>(sub), caption.c_str());
            Fill(sub, *item);
            continue;
        }
        // Stored first, so that the new size is the id: the first item sits at index 0 and gets id
        // 1. Id 0 stays free, because the system returns it when nothing was chosen.
        commands_.push_back(item);
        AppendMenuW(menu, MF_STRING | state, commands_.size(), caption.c_str());
    }
}

TMenuItem* Win32PopupMenu::ItemFor(unsigned id) const {
    if (id == 0 || id > commands_.size()) {
        return nullptr;
    }
    return commands_[id - 1];
}

TMenuItem* TrackPopup(const TMenuItem& root, TPoint screen, HWND owner) {
    const Win32PopupMenu menu(root);
    // Covers a menu without visible items and the -1 of a failed count; the owner is not brought
    // to the front for nothing.
    if (GetMenuItemCount(menu.Handle()) <= 0) {
        return nullptr;
    }
    // The menu takes the keyboard only from the foreground window, and closes when the user
    // clicks elsewhere only when its owner is in front.
    SetForegroundWindow(owner);
    // TPM_RETURNCMD makes the call return the chosen id instead of sending WM_COMMAND to the
    // owner. A cancelled menu gives 0, which ItemFor turns into null.
    const UINT id = static_cast<UINT>(TrackPopupMenuEx(
        menu.Handle(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.X, screen.Y, owner, nullptr));
    // Without a message after it, a menu opened again at once may close by itself.
    PostMessageW(owner, WM_NULL, 0, 0);
    return menu.ItemFor(id);
}

bool Win32ControlMouse::Handle(HWND window, unsigned message, std::uintptr_t wParam,
                               std::intptr_t lParam) {
    // The macros keep the sign, which matters while the mouse is captured: left of the window a
    // low word of 0xFFFB must read as -5, not 65531. WM_CONTEXTMENU carries screen coordinates
    // instead and converts them itself.
    const TPoint client{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_LBUTTONDOWN:
        Press(window, TMouseButton::mbLeft, wParam, client);
        return true;
    case WM_RBUTTONDOWN:
        Press(window, TMouseButton::mbRight, wParam, client);
        return true;
    case WM_MBUTTONDOWN:
        Press(window, TMouseButton::mbMiddle, wParam, client);
        return true;
    case WM_LBUTTONUP: {
        // Taken into a local before the capture is released: ReleaseCapture sends
        // WM_CAPTURECHANGED straight back to this window, and that case clears pressed_.
        TGraphicControl* pressed = pressed_;
        pressed_ = nullptr;
        if (GetCapture() == window) {
            ReleaseCapture();
        }
        const ControlHit hit = hitTest_(client);
        // A click is a press and a release on the same control.
        if (pressed != nullptr && hit.Control == pressed) {
            Application.Guard([pressed] { pressed->Click(); });
            if (AfterGesture) {
                AfterGesture();
            }
        }
        return true;
    }
    // lParam names the window that gains the capture. If it is another one, or none, the pending
    // press can no longer become a click.
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != window) {
            pressed_ = nullptr;
        }
        return false;
    case WM_CONTEXTMENU: {
        // From the keyboard (no mouse point) no control is meant.
        if (lParam == -1) {
            return false;
        }
        // The hit test needs window coordinates, while the menu opens at the unconverted screen
        // point.
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(window, &point);
        const ControlHit hit = hitTest_({point.x, point.y});
        if (hit.Control == nullptr || hit.Control->PopupMenu == nullptr) {
            return true;
        }
        TPopupMenu* menu = hit.Control->PopupMenu;
        const TPoint screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        Application.Guard([menu, screen] { menu->Popup(screen.X, screen.Y); });
        if (AfterGesture) {
            AfterGesture();
        }
        return true;
    }
    default:
        return false;
    }
}

void Win32ControlMouse::Press(HWND window, TMouseButton button, std::uintptr_t wParam,
                              TPoint client) {
    const ControlHit hit = hitTest_(client);
    if (button == TMouseButton::mbLeft) {
        // Also stored when null: a press on empty space followed by a release over a control must
        // not count as a click.
        pressed_ = hit.Control;
        // The release belongs to the press, also outside the window.
        SetCapture(window);
    }
    if (hit.Control == nullptr) {
        return;
    }
    if (BeforePress) {
        BeforePress();
    }
    TGraphicControl* control = hit.Control;
    const TShiftState shift = ShiftOf(wParam);
    Application.Guard([control, button, shift, hit] {
        control->MouseDown(button, shift, hit.Client.X, hit.Client.Y);
    });
    if (AfterGesture) {
        AfterGesture();
    }
}

DibPicture::DibPicture(TSize size) : size_(size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    // A zero or negative size skips the creation, leaves bitmap_ null and so ends in the exception
    // below.
    if (size.cx > 0 && size.cy > 0) {
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    }
    if (dc_ == nullptr || bitmap_ == nullptr || bits_ == nullptr) {
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        throw std::runtime_error("Kann kein Bild von " + std::to_string(size.cx) + " x " +
                                 std::to_string(size.cy) + " Pixeln anlegen");
    }
    original_ = SelectObject(dc_, bitmap_);
    Clear();
}

DibPicture::~DibPicture() {
    // GDI does not delete a bitmap that is still selected into a device context, so the original
    // one goes back first.
    SelectObject(dc_, original_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

void DibPicture::Clear() {
    // GDI may queue drawing calls; they must be finished before the bits are touched directly, or
    // late drawing would land on the cleared picture.
    GdiFlush();
    std::memset(bits_, 0,
                static_cast<std::size_t>(size_.cx) * static_cast<std::size_t>(size_.cy) * 4);
}

// The coordinates are not checked and must lie inside the picture. Rows of 32-bit pixels have no
// padding, so in a picture 5 wide, pixel (3, 2) is at index 2 * 5 + 3 = 13.
std::uint32_t DibPicture::Pixel(std::int32_t x, std::int32_t y) const {
    GdiFlush();
    return static_cast<const std::uint32_t*>(
        bits_)[static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.cx) +
               static_cast<std::size_t>(x)];
}

// The span points into the bitmap itself and ends with the picture. After further drawing, call
// this again so that the queued calls are flushed.
std::span<const std::uint32_t> DibPicture::Pixels() const {
    GdiFlush();
    return {static_cast<const std::uint32_t*>(bits_),
            static_cast<std::size_t>(size_.cx) * static_cast<std::size_t>(size_.cy)};
}

void DibPicture::ShowZoomed(HDC target, int zoom, TPoint origin, TRect area) const {
    // The first picture pixel is rounded down, the end rounded up, and both are held inside the
    // picture. With zoom 4, origin 10 and an area from 17 to 27, left is 7 / 4 = 1 and right is
    // (17 + 3) / 4 = 5, so pixels 1 to 4 fill 14 to 30. Edge blocks are drawn whole and may reach
    // up to zoom - 1 beyond the area. zoom must be at least 1.
    const std::int64_t left =
        std::max<std::int64_t>(0, FloorDiv(std::int64_t{area.Left} - origin.X, zoom));
    const std::int64_t top =
        std::max<std::int64_t>(0, FloorDiv(std::int64_t{area.Top} - origin.Y, zoom));
    const std::int64_t right = std::min<std::int64_t>(
        size_.cx, FloorDiv(std::int64_t{area.Right} - origin.X + zoom - 1, zoom));
    const std::int64_t bottom = std::min<std::int64_t>(
        size_.cy, FloorDiv(std::int64_t{area.Bottom} - origin.Y + zoom - 1, zoom));
    if (right <= left || bottom <= top) {
        return;
    }
    const int x = static_cast<int>(origin.X + left * zoom);
    const int y = static_cast<int>(origin.Y + top * zoom);
    const int width = static_cast<int>(right - left);
    const int height = static_cast<int>(bottom - top);
    if (zoom == 1) {
        BitBlt(target, x, y, width, height, dc_, static_cast<int>(left), static_cast<int>(top),
               SRCCOPY);
        return;
    }
    // Whole pixels only: an enlargement by a whole factor repeats each pixel, never blends.
    const int previous = SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, x, y, width * zoom, height * zoom, dc_, static_cast<int>(left),
               static_cast<int>(top), width, height, SRCCOPY);
    SetStretchBltMode(target, previous);
}

void PaintControlOn(HDC dc, TGraphicControl& control, TRect device,
                    const std::function<void(TCanvas&)>& paint) {
    const TRect clip = BoundsOnDevice(control, device);
    const int saved = SaveDC(dc);
    // Moves only the drawing origin: for a control at (40, 20), its own (0, 0) lands there. Clip
    // regions are in device units and ignore this shift, hence the separate bounds in `clip`.
    SetViewportOrgEx(dc, control.Left, control.Top, nullptr);
    HRGN region = CreateRectRgn(clip.Left, clip.Top, clip.Right, clip.Bottom);
    SelectClipRgn(dc, region);
    // SelectClipRgn works with a copy, so the region can go at once.
    DeleteObject(region);
    try {
        // Lives only inside the try block, so it is destroyed before RestoreDC runs, whether the
        // paint returns or throws.
        GdiCanvas canvas(dc);
        if (paint) {
            paint(canvas);
        } else {
            control.PaintOn(canvas);
        }
    } catch (...) {
        RestoreDC(dc, saved);
        throw;
    }
    RestoreDC(dc, saved);
}

} // namespace vcl
