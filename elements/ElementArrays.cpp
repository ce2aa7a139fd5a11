#include <zolt/elements/ElementArrays.h>

namespace zolt {

TElementArrays ElementArrays;

void TElementArrays::Clear() {
    Hauptgleise.clear();
    HauptgleiseB.clear();
    Weichen.clear();
    WeichenB.clear();
    Signale.clear();
    SignaleB.clear();
    Sonstige.clear();
    SonstigeB.clear();
    Strecken.clear();
    StreckenB.clear();
    BahnUGs.clear();
    BahnUGsB.clear();
    Gleise.clear();
    GleiseB.clear();
}

} // namespace zolt
