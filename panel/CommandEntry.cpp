/*
 * Applies typing and the two buttons to the host's state. Typing decides which buttons are
 * enabled, those flags decide whether Process and Cancel act, and both finish through EndEntry.
 */
#include <zolt/panel/CommandEntry.h>

namespace zolt {

void CommandEntry::Typed(const std::string& text) {
    PanelHost& host = panel_.HostWindow();
    host.CommandLine.Text = text;
    const bool routeEntered =
        host.Globals.RouteEntryStage != 0 || host.Globals.ShuntRouteEntry != 0;
    host.ProcessButton.Enabled = !text.empty();
    host.CancelButton.Enabled = !text.empty() || routeEntered;
}

std::string CommandEntry::Process() {
    PanelHost& host = panel_.HostWindow();
    if (!host.ProcessButton.Enabled) {
        return {};
    }
    // Copied before EndEntry, which empties the line it comes from.
    std::string command = host.CommandLine.Text;
    EndEntry();
    return command;
}

void CommandEntry::Cancel() {
    if (panel_.HostWindow().CancelButton.Enabled) {
        EndEntry();
    }
}

void CommandEntry::EndEntry() {
    PanelHost& host = panel_.HostWindow();
    host.CommandLine.Text.clear();
    host.PromptText.Text.clear();
    host.Globals.RouteEntryStage = 0;
    host.Globals.ShuntRouteEntry = 0;
    // The returned controls are repainted only at the end, when selection and route state are both
    // reset, so they draw without either.
    const std::vector<vcl::TGraphicControl*> deselected = panel_.ClearSelections();
    host.ProcessButton.Enabled = false;
    host.CancelButton.Enabled = false;
    // The route entry's colors and frames are drawn on selected signals only, so the others
    // look as before.
    for (vcl::TGraphicControl* control : deselected) {
        control->Repaint();
    }
}

} // namespace zolt
