#include "layout/zoltAllg.h"

namespace zolt {

TzoltAllg zoltAllg;

void TzoltAllg::Clear() {
    HauptgleisTab.Fill({});
    Tab02.fill({});
    WeicheTab.Fill({});
    Tab04.fill({});
    Tab05.fill({});
    Tab06.clear();
    Tab07.clear();
    Tab08.clear();
    BahnUGTab.clear();
    GleisTab.clear();
    Tab11.fill({});
    Tab12.clear();
    Tab13.clear();
    Tab14 = {};
    Tab15 = {};
    Tab16.fill({});
    ZNummerListe.clear();
    Liste70.clear();
}

} // namespace zolt
