#pragma once

#include <cstdint>
#include <functional>
#include <string>

#pragma GCC visibility push(default)

namespace zolt {

struct TzoltAllg;

// A text control of the host window (command line, prompt, status line).
struct HostText {
    std::string Text;
};

struct HostButton {
    bool Enabled = false;
};

struct HostCheckBox {
    bool Checked = false;
};

// The host's global mode values. They all start at 0.
struct HostGlobals {
    std::int16_t RouteEntryStage = 0;
    std::int16_t StatusTextState = 0;
    std::uint8_t ShuntMode = 0;
    std::uint8_t ShuntRouteEntry = 0;
    std::uint8_t SignalKind8Enabled = 0;
    std::uint8_t LineElFlagA = 0;
    std::uint8_t LineElFlagB = 0;
};

// The host's table of view objects. The controls never look into a view; they only ask the
// one in a slot to repaint. What the views show is the host's business: it answers the
// repaints through OnRepaint.
struct HostViewTable {
    // Slots 0 to Size - 1. Two by default: the signal controls repaint the second.
    std::uint8_t Size = 2;
    std::function<void(int slot)> OnRepaint;

    // Repaints the view in `slot`. A slot the table does not have throws vcl::ERangeError
    // naming it, and nothing is repainted.
    void Repaint(int slot) const;
};

// The window that hosts the element controls: the only way the controls reach the
// operating application. Its items are plain state that the controls read and write;
// how the host parses commands and what its buttons do is the host's own business.
// ForEachHostItem below lists every item by name.
class Host {
public:
    virtual ~Host() = default;

    HostText CommandLine;
    HostButton ProcessButton;
    HostButton CancelButton;
    HostText PromptText;
    HostText StatusText;

    // The five "Bedienflächen anzeigen" check boxes of the data-editing form.
    HostCheckBox ShowBlock;
    HostCheckBox ShowGleis;
    HostCheckBox ShowWeiche;
    HostCheckBox ShowSignal;
    HostCheckBox ShowSonst;

    HostGlobals Globals;
    HostViewTable ViewTable;

    // The main form's position on the screen.
    std::int32_t FormLeft = 0;
    std::int32_t FormTop = 0;

    // The layout tables the status lines read: the process-wide data module unless the
    // host holds another.
    virtual const TzoltAllg& Tables() const = 0;
};

// Calls visit(name, item) for every host item, in this order, with the item itself
// (HostText, HostButton, HostCheckBox, HostViewTable or an integer). Scenes, state dumps
// and the panel window's check boxes all go through here, so a new item is added to Host
// and to this list and nowhere else.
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
