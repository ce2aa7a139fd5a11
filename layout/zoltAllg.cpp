#include "layout/zoltAllg.h"

#include "layout/ClearTables.h"

namespace zolt {

TzoltAllg zoltAllg;

void TzoltAllg::Clear() {
    ClearTables(*this);
}

} // namespace zolt
