/*
 * Lists the descriptions of the element classes in one fixed table, through which other code can
 * go over them without naming each class.
 */
#include <zolt/elements/BahnUG.h>
#include <zolt/elements/ElementClasses.h>
#include <zolt/elements/Gleis.h>
#include <zolt/elements/Hauptgleis.h>
#include <zolt/elements/Signal.h>
#include <zolt/elements/Sonst.h>
#include <zolt/elements/Strecke.h>
#include <zolt/elements/Weichen.h>

namespace zolt {

std::span<const ElementClassDescription* const> ElementClasses() {
    // Being static, the table outlives the call, so the returned span stays valid. It is filled on
    // the first call, when the descriptions are fetched.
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
