#include "elements/ElementClasses.h"

#include "elements/BahnUG.h"
#include "elements/Gleis.h"
#include "elements/Hauptgleis.h"
#include "elements/Signal.h"
#include "elements/Sonst.h"
#include "elements/Strecke.h"
#include "elements/Weichen.h"

namespace zolt {

std::span<const ElementClassDescription* const> ElementClasses() {
    static const ElementClassDescription* const classes[] = {
        &THauptgleis::Description(), &THauptgleisB::Description(), &TWeiche::Description(),
        &TWeicheB::Description(),    &TSignal::Description(),      &TSignalB::Description(),
        &TSonst::Description(),      &TSonstB::Description(),      &TStrecke::Description(),
        &TStreckeB::Description(),   &TBahnUG::Description(),      &TBahnUGB::Description(),
        &TGleis::Description(),      &TGleisB::Description(),
    };
    return classes;
}

} // namespace zolt
