#pragma once

#include <cstdint>
#include <string>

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

// The window that hosts the element controls: the only way the controls reach the
// operating application. Its items are plain state that the controls read and write;
// how the host parses commands and what its buttons do is the host's own business.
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

    // The main form's position on the screen.
    virtual std::int32_t FormLeft() const = 0;
    virtual std::int32_t FormTop() const = 0;

    // Repaints the view object in the given slot of the host's view table.
    virtual void RepaintViewTable(int slot) = 0;

    // The layout tables the status lines read: the process-wide data module unless the
    // host holds another.
    virtual const TzoltAllg& Tables() const = 0;
};

} // namespace zolt
