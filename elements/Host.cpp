#include "elements/Host.h"

#include "elements/ElementCommon.h"

namespace zolt {

void HostViewTable::Repaint(int slot) const {
    CheckTableIndex("ViewTable", slot, "ViewTable", 0, std::int64_t{Size} - 1);
    if (OnRepaint) {
        OnRepaint(slot);
    }
}

} // namespace zolt
