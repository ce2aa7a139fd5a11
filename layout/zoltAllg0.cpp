/*
 * Clear leaves Tab15 alone, since this module does not hold it.
 */
#include <zolt/layout/zoltAllg0.h>

namespace zolt {

TzoltAllg0 zoltAllg0;

void TzoltAllg0::Clear() {
    ClearTables(*this);
    ZNummerListe.clear();
    Liste70.clear();
}

} // namespace zolt
