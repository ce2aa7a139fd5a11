/*
 * ClearTables reaches the tables only, so both extra lists are emptied separately.
 */
#include <zolt/layout/zoltAllg.h>

namespace zolt {

TzoltAllg zoltAllg;

void TzoltAllg::Clear() {
    ClearTables(*this);
    ZNummerListe.clear();
    Liste70.clear();
}

} // namespace zolt
