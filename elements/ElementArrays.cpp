/*
 * Holds the program's one set of control arrays and the two ways to take entries out: a single
 * control or everything. Neither frees a control. Both functions name each array by hand, so a new
 * array has to be added to both.
 */
#include <zolt/elements/BahnUG.h>
#include <zolt/elements/ElementArrays.h>
#include <zolt/elements/Gleis.h>
#include <zolt/elements/Hauptgleis.h>
#include <zolt/elements/Signal.h>
#include <zolt/elements/Sonst.h>
#include <zolt/elements/Strecke.h>
#include <zolt/elements/Weichen.h>

#include <vector>

namespace zolt {

TElementArrays ElementArrays;

namespace {

// Both sides are compared as TElementControl pointers, which needs the complete class types.
// Repeated entries all go, null entries stay, and the rest keep their order.
template <class C> void Erase(std::vector<C*>& array, const TElementControl& control) {
    std::erase_if(array, [&](const C* held) {
        return static_cast<const TElementControl*>(held) == &control;
    });
}

} // namespace

// The control's class is not checked; arrays that don't hold it stay unchanged.
void TElementArrays::Remove(const TElementControl& control) {
    Erase(Hauptgleise, control);
    Erase(HauptgleiseB, control);
    Erase(Weichen, control);
    Erase(WeichenB, control);
    Erase(Signale, control);
    Erase(SignaleB, control);
    Erase(Sonstige, control);
    Erase(SonstigeB, control);
    Erase(Strecken, control);
    Erase(StreckenB, control);
    Erase(BahnUGs, control);
    Erase(BahnUGsB, control);
    Erase(Gleise, control);
    Erase(GleiseB, control);
}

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
