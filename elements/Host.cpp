/*
 * Connects a host's observed values to the host, so that later changes are reported by name, and
 * passes repaint requests for view slots on to the host's callback.
 */
#include <zolt/elements/ElementCommon.h>
#include <zolt/elements/Host.h>

namespace zolt {

// Tells each observed value its host and its name.
Host::Host() {
    ForEachHostItem(*this, [this](std::string_view name, auto& item) {
        using Item = std::decay_t<decltype(item)>;
        if constexpr (std::is_same_v<Item, HostText>) {
            item.Text.host_ = this;
            item.Text.name_ = name;
        } else if constexpr (std::is_same_v<Item, HostButton>) {
            item.Enabled.host_ = this;
            item.Enabled.name_ = name;
        } else if constexpr (std::is_same_v<Item, HostCheckBox>) {
            item.Checked.host_ = this;
            item.Checked.name_ = name;
        } else if constexpr (requires { item.host_; }) {
            // Takes the bare mode values; the view table and form position match no branch and
            // stay unreported.
            item.host_ = this;
            item.name_ = name;
        }
    });
}

void HostViewTable::Repaint(int slot) const {
    // Checked even without a callback; Size 2 allows slots 0 and 1.
    CheckTableIndex("ViewTable", slot, "ViewTable", 0, std::int64_t{Size} - 1);
    if (OnRepaint) {
        OnRepaint(slot);
    }
}

} // namespace zolt
