#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#pragma GCC visibility push(default)

namespace zolt {

struct TzoltAllg;

class Host;

/// A host item's value. It reads as the value; an assignment that changes it is reported to
/// its host (Host::OnItemChanged) with the item's name, whoever wrote it: a control, the
/// command line's behaviour, a window or the application itself.
template <class T> class HostValue {
public:
    HostValue() = default;
    HostValue(T value) : value_(std::move(value)) {} // NOLINT: reads as the value it holds
    HostValue(const HostValue&) = delete;
    /// Chained assignments (a = b = false) pass the value on.
    HostValue& operator=(const HostValue& other) {
        if (this != &other) {
            *this = other.value_;
        }
        return *this;
    }

    operator const T&() const { return value_; } // NOLINT: reads as the value it holds
    const T& Value() const { return value_; }

    HostValue& operator=(T value) {
        if (value != value_) {
            value_ = std::move(value);
            Changed();
        }
        return *this;
    }

    /// The text items' own ways of writing.
    HostValue& operator+=(std::string_view more) requires std::is_same_v<T, std::string> {
        if (!more.empty()) {
            value_ += more;
            Changed();
        }
        return *this;
    }
    void clear() requires std::is_same_v<T, std::string> { *this = std::string(); }
    bool empty() const requires std::is_same_v<T, std::string> { return value_.empty(); }
    friend std::string operator+(const HostValue& value,
                                 std::string_view more) requires std::is_same_v<T, std::string> {
        return value.value_ + std::string(more);
    }
    friend std::string operator+(std::string_view before,
                                 const HostValue& value) requires std::is_same_v<T, std::string> {
        return std::string(before) + value.value_;
    }
    friend bool operator==(const HostValue& value,
                           std::string_view text) requires std::is_same_v<T, std::string> {
        return value.value_ == text;
    }
    friend std::ostream&
    operator<<(std::ostream& out, const HostValue& value) requires std::is_same_v<T, std::string> {
        return out << value.value_;
    }

private:
    friend class Host;
    void Changed() const;

    T value_{};
    const Host* host_ = nullptr;
    std::string_view name_;
};

/// A text control of the host window (command line, prompt, status line).
struct HostText {
    HostValue<std::string> Text;
};

struct HostButton {
    HostValue<bool> Enabled = false;
};

struct HostCheckBox {
    HostValue<bool> Checked = false;
};

/// The host's global mode values. They all start at 0.
struct HostGlobals {
    HostValue<std::int16_t> RouteEntryStage = 0;
    HostValue<std::int16_t> StatusTextState = 0;
    HostValue<std::uint8_t> ShuntMode = 0;
    HostValue<std::uint8_t> ShuntRouteEntry = 0;
    HostValue<std::uint8_t> SignalKind8Enabled = 0;
    HostValue<std::uint8_t> LineElFlagA = 0;
    HostValue<std::uint8_t> LineElFlagB = 0;
};

/// The host's table of view objects. The controls never look into a view; they only ask the
/// one in a slot to repaint. What the views show is the host's business: it answers the
/// repaints through OnRepaint.
struct HostViewTable {
    /// Slots 0 to Size - 1. Two by default: the signal controls repaint the second.
    std::uint8_t Size = 2;
    std::function<void(int slot)> OnRepaint;

    /// Repaints the view in `slot`. A slot the table does not have throws vcl::ERangeError
    /// naming it, and nothing is repainted.
    void Repaint(int slot) const;
};

/// The window that hosts the element controls: the only way the controls reach the
/// operating application. Its items are plain state that the controls read and write;
/// how the host parses commands and what its buttons do is the host's own business.
/// ForEachHostItem below lists every item by name.
class Host {
public:
    Host();
    virtual ~Host() = default;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    /// Called with the item's name (as ForEachHostItem names it) after any of the texts,
    /// buttons, check boxes or mode values changed; the view table, FormLeft and FormTop are
    /// the host's own business and not reported.
    std::function<void(std::string_view name)> OnItemChanged;

    HostText CommandLine;
    HostButton ProcessButton;
    HostButton CancelButton;
    HostText PromptText;
    HostText StatusText;

    /// The five "Bedienflächen anzeigen" check boxes of the data-editing form.
    HostCheckBox ShowBlock;
    HostCheckBox ShowGleis;
    HostCheckBox ShowWeiche;
    HostCheckBox ShowSignal;
    HostCheckBox ShowSonst;

    HostGlobals Globals;
    HostViewTable ViewTable;

    /// The main form's position on the screen.
    std::int32_t FormLeft = 0;
    std::int32_t FormTop = 0;

    /// The layout tables the status lines read: the process-wide data module unless the
    /// host holds another.
    virtual const TzoltAllg& Tables() const = 0;

private:
    template <class T> friend class HostValue;
    void ItemChanged(std::string_view name) const {
        if (OnItemChanged) {
            OnItemChanged(name);
        }
    }
};

template <class T> void HostValue<T>::Changed() const {
    if (host_ != nullptr) {
        host_->ItemChanged(name_);
    }
}

/// Calls visit(name, item) for every host item, in this order, with the item itself
/// (HostText, HostButton, HostCheckBox, HostViewTable, a HostValue of an integer or an
/// integer). Scenes, state dumps
/// and the panel window's check boxes all go through here, so a new item is added to Host
/// and to this list and nowhere else.
template <class AnyHost, class Visitor> void ForEachHostItem(AnyHost& host, Visitor&& visit) {
// Each item's name is its member's own name, so the two cannot drift apart.
#define ZOLT_HOST_ITEM(member) visit(#member, host.member)
#define ZOLT_HOST_GLOBAL(member) visit(#member, host.Globals.member)
    ZOLT_HOST_ITEM(CommandLine);
    ZOLT_HOST_ITEM(ProcessButton);
    ZOLT_HOST_ITEM(CancelButton);
    ZOLT_HOST_ITEM(PromptText);
    ZOLT_HOST_ITEM(StatusText);
    ZOLT_HOST_ITEM(ShowBlock);
    ZOLT_HOST_ITEM(ShowGleis);
    ZOLT_HOST_ITEM(ShowWeiche);
    ZOLT_HOST_ITEM(ShowSignal);
    ZOLT_HOST_ITEM(ShowSonst);
    ZOLT_HOST_GLOBAL(RouteEntryStage);
    ZOLT_HOST_GLOBAL(StatusTextState);
    ZOLT_HOST_GLOBAL(ShuntMode);
    ZOLT_HOST_GLOBAL(ShuntRouteEntry);
    ZOLT_HOST_GLOBAL(SignalKind8Enabled);
    ZOLT_HOST_GLOBAL(LineElFlagA);
    ZOLT_HOST_GLOBAL(LineElFlagB);
    ZOLT_HOST_ITEM(ViewTable);
    ZOLT_HOST_ITEM(FormLeft);
    ZOLT_HOST_ITEM(FormTop);
#undef ZOLT_HOST_ITEM
#undef ZOLT_HOST_GLOBAL
}

} // namespace zolt

#pragma GCC visibility pop
