#include "CommandEntry.h"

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
    std::string command = std::move(host.CommandLine.Text);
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
    panel_.ClearSelections();
    host.ProcessButton.Enabled = false;
    host.CancelButton.Enabled = false;
    // The signals paint the route entry's colors and frames from these globals.
    for (const PanelElement& element : panel_.Elements()) {
        element.Control->Repaint();
    }
}

} // namespace zolt
