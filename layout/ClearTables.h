#pragma once

// Zeroing one data module of either version. Both modules hold the same tables (the old
// one without Tab15), so one list serves both and a table added later is cleared in both.

namespace zolt {

template <class Module> void ClearTables(Module& m) {
    m.HauptgleisTab.Fill({});
    m.Tab02.fill({});
    m.WeicheTab.Fill({});
    m.Tab04.fill({});
    m.Tab05.fill({});
    m.Tab06.clear();
    m.Tab07.clear();
    m.Tab08.clear();
    m.BahnUGTab.clear();
    m.GleisTab.clear();
    m.Tab11.fill({});
    m.Tab12.clear();
    m.Tab13.clear();
    m.Tab14 = {};
    if constexpr (requires { m.Tab15; }) {
        m.Tab15 = {};
    }
    m.Tab16.fill({});
    m.ZNummerListe.clear();
    m.Liste70.clear();
}

} // namespace zolt
