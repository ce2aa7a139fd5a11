#include "layout/zoltAllg0.h"

#include "layout/ClearTables.h"

namespace zolt {

TzoltAllg0 zoltAllg0;

void TzoltAllg0::Clear() {
    ClearTables(*this);
}

} // namespace zolt
