#pragma once

#include <zolt/panel/Json.h>
#include <zolt/platform/Controls.h>
#include <zolt/platform/Types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zolt {

// The panel served to web pages (zolt-panel serve): what a page may send, how it is read and
// checked before anything uses it, the operator key, the one operator seat and the rate a
// page may send at. The server itself (HTTP, WebSocket, painting) is the Qt part's; all of
// this is plain data so that it can be tested and fuzzed without a network.

// What a page may send at most: a message is refused unread when it is larger, or nested
// deeper, or a text in it longer.
inline constexpr std::size_t kMaxPageMessageBytes = 4096;
inline constexpr std::size_t kMaxPageMessageDepth = 3;
inline constexpr std::size_t kMaxPageText = 1024;
// A menu pick names its item by its index on each level, at most this deep.
inline constexpr std::size_t kMaxMenuDepth = 8;

// What a page asks for: "claim" the operator seat with the key, "release" it (hand over),
// mouse gestures at panel pixels, a menu "pick" (or the menu closed without one), the
// "answer" to an input box, the command line's text ("type"), "process" ("Verarbeiten"),
// "cancel" ("Abbrechen") and a "check" box.
enum class PageRequest {
    Claim,
    Release,
    MouseDown,
    MouseUp,
    ContextMenu,
    Pick,
    Answer,
    Type,
    Process,
    Cancel,
    Check,
};

struct PageMessage {
    PageRequest Request = PageRequest::Release;
    // MouseDown, MouseUp, ContextMenu: a panel pixel (never beyond kMaxPanelSide).
    vcl::TPoint Point;
    // MouseDown: the button pressed.
    vcl::TMouseButton Button = vcl::TMouseButton::mbLeft;
    // Pick: the item's index on each level of the menu; empty: closed without a pick.
    std::vector<int> Path;
    // Claim: the key. Answer: the text entered, nullopt when the box was cancelled. Type: the
    // command line's text. Check: the box's host item ("ShowGleis").
    std::optional<std::string> Text;
    // Check: whether the box is ticked.
    bool Checked = false;
};

// A page's message as read: the message, or why it was refused (for the server's log; a page
// gets no details).
struct PageMessageRead {
    std::optional<PageMessage> Message;
    std::string Problem;
};

// Reads one text message of a page: a JSON object of at most kMaxPageMessageBytes whose "t"
// names the request and which holds exactly that request's keys, each of its type and range.
// Anything else is refused, never thrown.
PageMessageRead ReadPageMessage(std::string_view text);

// Whether the request needs the operator seat: all but claiming it.
bool NeedsOperator(PageRequest request);

// The item a pick names in `menu`: each index within its level, every item on the way
// visible and enabled and no separator; null otherwise.
vcl::TMenuItem* PickedItem(vcl::TMenuItem& menu, std::span<const int> path);

// A key of 32 hexadecimal digits made from 16 random bytes.
std::string OperatorKeyFrom(std::span<const std::uint8_t, 16> random);
// Compares a key a page sent with the operator key in time that depends on the lengths only,
// so that the time taken tells nothing about how much of it was right.
bool SameKey(std::string_view given, std::string_view key);

// The one operator seat, held by at most one page at a time. A page takes it with the key
// while it is free, gives it up to hand over, and loses it when it leaves. A key that is
// empty opens it to no page: the desktop window operates (show --serve).
class OperatorSeat {
public:
    using PageId = std::uint64_t;
    // Wrong keys a page may send before it is refused for good.
    static constexpr int kMaxWrongKeys = 5;

    enum class Claim { Granted, Held, WrongKey, Taken, Closed };

    explicit OperatorSeat(std::string key) : key_(std::move(key)) {}

    // Granted: the page now operates. Held: it did already. Taken: another page operates.
    // WrongKey: refused. Closed: refused, the page sent too many wrong keys or the seat
    // opens to no page.
    Claim Take(PageId page, std::string_view key);
    // Gives the seat up; false when the page did not hold it.
    bool Release(PageId page);
    // The page is gone: its seat is free and its wrong keys are forgotten.
    void Left(PageId page);
    bool IsOperator(PageId page) const { return holder_ == page; }
    bool Free() const { return !holder_; }

private:
    std::string key_;
    std::optional<PageId> holder_;
    std::vector<std::pair<PageId, int>> wrongKeys_;
};

// The rate a page may send at: a bucket of `burst` messages that refills by `perSecond`;
// messages beyond it are dropped.
class MessageRate {
public:
    MessageRate(int burst, int perSecond)
        : burst_(burst), perSecond_(perSecond), tokens_(std::int64_t{burst} * 1000) {}
    // Whether a message arriving at `nowMs` (a steady clock's milliseconds) may be used.
    bool Allow(std::int64_t nowMs);
    // Messages dropped so far.
    int Dropped() const { return dropped_; }

private:
    int burst_;
    int perSecond_;
    // In thousandths of a message, so that refilling stays whole.
    std::int64_t tokens_;
    std::optional<std::int64_t> last_;
    int dropped_ = 0;
};

// What the server sends to pages as text: JSON objects whose "t" names them.
// The panel's size, the check boxes (host item and caption) and whether a page may operate
// at all, first on every page.
Json HelloMessage(vcl::TSize panel, const std::vector<std::pair<std::string, std::string>>& boxes,
                  bool operable);
// Every host item and the log's lines (all of them, or those added since the last).
Json HostMessage(const Json& hostState, const std::vector<std::string>& logLines, bool wholeLog);
// The page's role: whether it operates and whether another page (or the window) does.
Json RoleMessage(bool operating, bool seatFree);
// A claim refused, with the German reason the page shows.
Json RefusedMessage(OperatorSeat::Claim claim);
// A menu opened for the operator at a panel pixel, its items as MenuTree gives them.
Json MenuMessage(const Json& items, vcl::TPoint at);
// An input box for the operator.
Json InputMessage(const std::string& caption, const std::string& prompt, const std::string& text);
// A message box: "info", "warning" or "error".
Json NoticeMessage(std::string_view kind, const std::string& text);

// Painted panel pixels as a binary message: the area's left and top (32 bits each, little
// endian), then the PNG of the area.
std::string TileMessage(vcl::TPoint at, std::string_view png);

} // namespace zolt
