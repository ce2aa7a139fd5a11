#pragma once

#include <zolt/panel/Panel.h>

#include <string>

#pragma GCC visibility push(default)

namespace zolt {

/// What a window that shows a panel does with the host's command line and its two buttons,
/// the same in every such window (the Qt one and the Windows one): the controls write commands
/// into the line and enable the buttons, and the user may type there too. "Verarbeiten" takes
/// the command (an operating application would run it; the panel tool only logs it),
/// "Abbrechen" drops it; both then end whatever was being entered: the command line and the
/// prompt are cleared, a route entry ends (stage and shunting flag 0), every selection is
/// cleared, both buttons are disabled and the controls that were selected are repainted.
class CommandEntry {
public:
    explicit CommandEntry(Panel& panel) : panel_(panel) {}

    /// The user edited the command line to `text`: the host's line holds it, "Verarbeiten" is
    /// enabled while there is text and "Abbrechen" while there is text or a route is being
    /// entered.
    void Typed(const std::string& text);
    /// "Verarbeiten": returns the command the line held, then ends the entry as Cancel does.
    /// While the button is disabled nothing happens and the result is empty.
    std::string Process();
    /// "Abbrechen"; nothing happens while the button is disabled.
    void Cancel();

private:
    void EndEntry();

    Panel& panel_;
};

} // namespace zolt

#pragma GCC visibility pop
