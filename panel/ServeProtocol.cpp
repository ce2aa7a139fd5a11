/*
 * Turns the text a page sends into a checked PageMessage, decides which page may operate and how
 * often it may send, and builds the messages that go back. ReadPageMessage finds the request's row
 * in a table, compares the message's keys with it and then lets the row's reader check the values.
 * OperatorSeat and MessageRate keep state between calls; the other functions work on their
 * arguments alone. Problems are returned as German text.
 */
#include <zolt/panel/Panel.h>
#include <zolt/panel/ServeProtocol.h>

#include <algorithm>
#include <array>
#include <limits>
#include <nlohmann/json.hpp>

namespace zolt {

namespace {

// A check of one request's keys; throws nothing, says what is wrong or nothing.
using KeyReader = std::optional<std::string> (*)(const Json& message, PageMessage& into);

// Both keys must already be known to exist: operator[] on a const Json inserts nothing and has no
// defined result for a missing key.
std::optional<std::string> ReadPoint(const Json& message, PageMessage& into) {
    const Json& x = message["x"];
    const Json& y = message["y"];
    const auto inPanel = [](const Json& value) {
        // An unsigned value beyond the int64 range turns negative in get, so 9223372036854775808
        // is refused by the lower bound. 12.0 is no integer to the parser and is refused too.
        return value.is_number_integer() && value.get<std::int64_t>() >= 0 &&
               value.get<std::int64_t>() < kMaxPanelSide;
    };
    if (!inPanel(x) || !inPanel(y)) {
        return "x und y müssen Pixel der Tafel sein";
    }
    into.Point = {static_cast<std::int32_t>(x.get<std::int64_t>()),
                  static_cast<std::int32_t>(y.get<std::int64_t>())};
    return std::nullopt;
}

// Takes the value rather than the message, so that "key", "text" and "item" share one check. The
// limit counts bytes, so an "ü" in UTF-8 uses two.
std::optional<std::string> ReadText(const Json& value, PageMessage& into) {
    if (!value.is_string() || value.get_ref<const std::string&>().size() > kMaxPageText) {
        return "ein Text von höchstens " + std::to_string(kMaxPageText) + " Bytes erwartet";
    }
    into.Text = value.get<std::string>();
    return std::nullopt;
}

struct RequestKind {
    std::string_view Name;
    PageRequest Request;
    // Every key besides "t"; the message holds exactly these.
    std::vector<std::string_view> Keys;
    // Null for a request without keys. A reader may leave `into` half filled when it reports a
    // problem, because ReadPageMessage then discards it.
    KeyReader Read;
};

// The table is built on the first call and lives on, so iterators into it stay valid. A new
// request needs a row here before pages can send it.
const std::vector<RequestKind>& RequestKinds() {
    static const std::vector<RequestKind> kinds{
        {"claim",
         PageRequest::Claim,
         {"key"},
         [](const Json& m, PageMessage& into) { return ReadText(m["key"], into); }},
        {"release", PageRequest::Release, {}, nullptr},
        {"down",
         PageRequest::MouseDown,
         {"x", "y", "button"},
         [](const Json& m, PageMessage& into) -> std::optional<std::string> {
             static constexpr std::array<std::pair<std::string_view, vcl::TMouseButton>, 3>
                 kButtons{{{"left", vcl::TMouseButton::mbLeft},
                           {"right", vcl::TMouseButton::mbRight},
                           {"middle", vcl::TMouseButton::mbMiddle}}};
             const Json& button = m["button"];
             // The type is tested first because get_ref throws when the value is no string.
             const auto found = std::find_if(kButtons.begin(), kButtons.end(), [&](const auto& b) {
                 return button.is_string() && button.get_ref<const std::string&>() == b.first;
             });
             if (found == kButtons.end()) {
                 return "button muss left, right oder middle sein";
             }
             into.Button = found->second;
             return ReadPoint(m, into);
         }},
        {"up", PageRequest::MouseUp, {"x", "y"}, &ReadPoint},
        {"menu", PageRequest::ContextMenu, {"x", "y"}, &ReadPoint},
        {"pick",
         PageRequest::Pick,
         {"path"},
         [](const Json& m, PageMessage& into) -> std::optional<std::string> {
             const Json& path = m["path"];
             // An empty list passes, as it stands for a menu closed without a pick.
             if (!path.is_array() || path.size() > kMaxMenuDepth) {
                 return "path muss eine Liste von höchstens " + std::to_string(kMaxMenuDepth) +
                        " Zahlen sein";
             }
             for (const Json& index : path) {
                 // The open menu is not known here, so this bound just keeps the index within int;
                 // PickedItem compares it with the real item count.
                 if (!index.is_number_integer() || index.get<std::int64_t>() < 0 ||
                     index.get<std::int64_t>() > std::numeric_limits<std::int16_t>::max()) {
                     return "path enthält keinen Menüeintrag";
                 }
                 into.Path.push_back(static_cast<int>(index.get<std::int64_t>()));
             }
             return std::nullopt;
         }},
        {"answer",
         PageRequest::Answer,
         {"text"},
         [](const Json& m, PageMessage& into) -> std::optional<std::string> {
             // Null leaves Text at nullopt, meaning cancelled, while "" is an answer without
             // characters. The key itself must be present in both cases.
             return m["text"].is_null() ? std::nullopt : ReadText(m["text"], into);
         }},
        {"type",
         PageRequest::Type,
         {"text"},
         [](const Json& m, PageMessage& into) { return ReadText(m["text"], into); }},
        {"process", PageRequest::Process, {}, nullptr},
        {"cancel", PageRequest::Cancel, {}, nullptr},
        {"check",
         PageRequest::Check,
         {"item", "checked"},
         [](const Json& m, PageMessage& into) -> std::optional<std::string> {
             if (!m["checked"].is_boolean()) {
                 return "checked muss true oder false sein";
             }
             into.Checked = m["checked"].get<bool>();
             return ReadText(m["item"], into);
         }},
    };
    return kinds;
}

PageMessageRead Refused(std::string problem) {
    return {std::nullopt, std::move(problem)};
}

} // namespace

PageMessageRead ReadPageMessage(std::string_view text) {
    if (text.size() > kMaxPageMessageBytes) {
        return Refused("länger als " + std::to_string(kMaxPageMessageBytes) + " Bytes");
    }
    // Works on the raw text, so a message refused here never reaches the parser.
    if (const std::optional<std::string> problem = JsonTextProblem(text, kMaxPageMessageDepth)) {
        return Refused(*problem);
    }
    // With exceptions switched off, a syntax error gives a discarded value, which is no object and
    // is refused by the next check.
    const Json message = Json::parse(text, nullptr, false);
    if (!message.is_object() || !message.contains("t") || !message["t"].is_string()) {
        return Refused("kein Objekt mit \"t\"");
    }
    const std::string& name = message["t"].get_ref<const std::string&>();
    const std::vector<RequestKind>& kinds = RequestKinds();
    const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                   [&](const RequestKind& k) { return k.Name == name; });
    if (kind == kinds.end()) {
        return Refused("unbekannte Nachricht");
    }
    // The extra one is "t". Equal counts together with the loop below rule out unknown keys:
    // "down" must have four members, and its three keys must be among them.
    if (message.size() != kind->Keys.size() + 1) {
        return Refused(std::string(kind->Name) + " braucht genau seine Schlüssel");
    }
    for (const std::string_view key : kind->Keys) {
        if (!message.contains(key)) {
            return Refused(std::string(kind->Name) + " ohne " + std::string(key));
        }
    }
    PageMessage read;
    read.Request = kind->Request;
    if (kind->Read) {
        if (std::optional<std::string> problem = kind->Read(message, read)) {
            return Refused(std::string(kind->Name) + ": " + *problem);
        }
    }
    return {std::move(read), {}};
}

// A request added to the enum needs the seat unless it is excluded here.
bool NeedsOperator(PageRequest request) {
    return request != PageRequest::Claim;
}

// Each index is checked against its level before use, so {2, 0} means the third item and then its
// first child. A hidden or disabled submenu also blocks everything below it. An empty path never
// leaves `menu` and gives null.
vcl::TMenuItem* PickedItem(vcl::TMenuItem& menu, std::span<const int> path) {
    vcl::TMenuItem* item = &menu;
    for (const int index : path) {
        if (index < 0 || index >= item->Count()) {
            return nullptr;
        }
        item = item->Items(index);
        if (!item->Visible || !item->Enabled || item->IsSeparator()) {
            return nullptr;
        }
    }
    return item == &menu ? nullptr : item;
}

// The high half of each byte comes first, so 0x3A becomes "3a". The digits are lower case, and
// SameKey does tell cases apart.
std::string OperatorKeyFrom(std::span<const std::uint8_t, 16> random) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string key;
    for (const std::uint8_t byte : random) {
        key += kDigits[byte >> 4];
        key += kDigits[byte & 0xF];
    }
    return key;
}

bool SameKey(std::string_view given, std::string_view key) {
    // Every byte of the key is compared, whatever the first difference; a length that
    // differs is a difference too.
    unsigned difference = given.size() == key.size() ? 0U : 1U;
    for (std::size_t i = 0; i < key.size(); ++i) {
        // The index wraps around so that a shorter key can be read for the whole loop. "ab"
        // against "abab" matches in every byte and is refused by the length difference alone.
        const unsigned char g =
            given.empty() ? 0 : static_cast<unsigned char>(given[i % given.size()]);
        difference |= g ^ static_cast<unsigned char>(key[i]);
    }
    // Without the first test an empty operator key would match an empty given one.
    return !key.empty() && difference == 0;
}

// The count is tested before the key: five wrong keys each give WrongKey, and from the sixth try
// even the right one gives Closed. A right key does not reset the count. The key is compared
// before the holder, so Taken is told just to pages that know it.
OperatorSeat::Claim OperatorSeat::Take(PageId page, std::string_view key) {
    auto wrong = std::find_if(wrongKeys_.begin(), wrongKeys_.end(),
                              [&](const auto& entry) { return entry.first == page; });
    if (key_.empty() || (wrong != wrongKeys_.end() && wrong->second >= kMaxWrongKeys)) {
        return Claim::Closed;
    }
    if (!SameKey(key, key_)) {
        if (wrong == wrongKeys_.end()) {
            wrongKeys_.emplace_back(page, 0);
            // emplace_back may move the entries, so the iterator is fetched anew.
            wrong = std::prev(wrongKeys_.end());
        }
        ++wrong->second;
        return Claim::WrongKey;
    }
    // Must come before the next test, which would answer Taken to the holder itself.
    if (holder_ == page) {
        return Claim::Held;
    }
    if (holder_) {
        return Claim::Taken;
    }
    holder_ = page;
    return Claim::Granted;
}

bool OperatorSeat::Release(PageId page) {
    // A free seat compares unequal to every page, so releasing it gives false.
    if (holder_ != page) {
        return false;
    }
    holder_.reset();
    return true;
}

void OperatorSeat::Left(PageId page) {
    Release(page);
    std::erase_if(wrongKeys_, [&](const auto& entry) { return entry.first == page; });
}

// Milliseconds times messages per second gives thousandths of a message. With a burst of 10 and 5
// per second, the bucket starts at 10000 and 300 ms add 1500, one and a half messages. A dropped
// message takes nothing from the bucket.
bool MessageRate::Allow(std::int64_t nowMs) {
    constexpr std::int64_t kWhole = 1000;
    if (last_ && nowMs > *last_) {
        tokens_ = std::min<std::int64_t>(std::int64_t{burst_} * kWhole,
                                         tokens_ + (nowMs - *last_) * perSecond_);
    }
    // A time earlier than the last one is not stored, otherwise the same span would be credited
    // twice.
    if (!last_ || nowMs > *last_) {
        last_ = nowMs;
    }
    if (tokens_ < kWhole) {
        ++dropped_;
        return false;
    }
    tokens_ -= kWhole;
    return true;
}

Json HelloMessage(vcl::TSize panel, const std::vector<std::pair<std::string, std::string>>& boxes,
                  bool operable) {
    // Made an array explicitly, so that no boxes give [] and not null.
    Json checks = Json::array();
    for (const auto& [item, caption] : boxes) {
        checks.push_back(Json{{"item", item}, {"caption", caption}});
    }
    return Json{{"t", "hello"},
                {"width", panel.cx},
                {"height", panel.cy},
                {"checks", checks},
                {"operable", operable}};
}

Json HostMessage(const Json& hostState, const std::vector<std::string>& logLines, bool wholeLog) {
    return Json{{"t", "host"}, {"host", hostState}, {"log", logLines}, {"wholeLog", wholeLog}};
}

Json RoleMessage(bool operating, bool seatFree) {
    return Json{{"t", "role"}, {"operating", operating}, {"seatFree", seatFree}};
}

Json RefusedMessage(OperatorSeat::Claim claim) {
    std::string reason;
    // Granted and Held are no refusals and leave the reason empty. Without a default, a compiler
    // can warn about a Claim value that has no case.
    switch (claim) {
    case OperatorSeat::Claim::Granted:
    case OperatorSeat::Claim::Held:
        break;
    case OperatorSeat::Claim::WrongKey:
        reason = "Falscher Schlüssel";
        break;
    case OperatorSeat::Claim::Taken:
        reason = "Eine andere Seite bedient gerade";
        break;
    case OperatorSeat::Claim::Closed:
        reason = "Bedienen ist von dieser Seite aus nicht möglich";
        break;
    }
    return Json{{"t", "refused"}, {"reason", reason}};
}

Json MenuMessage(const Json& items, vcl::TPoint at) {
    return Json{{"t", "menu"}, {"items", items}, {"x", at.X}, {"y", at.Y}};
}

Json InputMessage(const std::string& caption, const std::string& prompt, const std::string& text) {
    return Json{{"t", "input"}, {"caption", caption}, {"prompt", prompt}, {"text", text}};
}

Json NoticeMessage(std::string_view kind, const std::string& text) {
    return Json{{"t", "notice"}, {"kind", kind}, {"text", text}};
}

std::string TileMessage(vcl::TPoint at, std::string_view png) {
    std::string message;
    message.reserve(8 + png.size());
    for (const std::int32_t value : {at.X, at.Y}) {
        // Unsigned bits make the shifts independent of the sign. An X of 300 is written as the
        // bytes 2C 01 00 00, and the PNG starts at byte 8.
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            message += static_cast<char>((bits >> shift) & 0xFF);
        }
    }
    message += png;
    return message;
}

} // namespace zolt
