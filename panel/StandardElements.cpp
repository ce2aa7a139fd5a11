/*
 * Builds the one registry of the panel's standard element classes and hands it out read-only. Each
 * class is described by a builder chain that pairs names with pointers to members, and the
 * finished description is added to the registry. The whole set is put together on the first call
 * of StandardElements, and later calls return the same object.
 */
#include "ElementRegistry.h"
#include "elements/Gleis.h"
#include "elements/Hauptgleis.h"
#include "elements/Strecke.h"

namespace zolt {

namespace {

// Each name is a string of its own beside the member pointer. Renaming a member therefore leaves
// the string unchanged, and the compiler does not notice when the two differ. A member without an
// entry here is not part of the description built for its class.
ElementRegistry MakeStandardElements() {
    ElementRegistry registry;

    registry.Add(ElementClassBuilder<TGleis>("TGleis")
                     .Field("TableIndex", &TGleis::TableIndex)
                     .Field("ShapeCode", &TGleis::ShapeCode)
                     .Field("StateBits", &TGleis::StateBits)
                     .Field("SpareValue", &TGleis::SpareValue)
                     .Field("LeftY", &TGleis::LeftY)
                     .Field("RightY", &TGleis::RightY)
                     .Field("BendX", &TGleis::BendX)
                     .Field("TrackLength", &TGleis::TrackLength)
                     .Field("AreaPrefix", &TGleis::AreaPrefix)
                     .Field("ElementName", &TGleis::ElementName)
                     .Menu("Menu", &TGleis::Menu)
                     .Build());
    // Unlike TGleis, this class is registered without TableIndex and without a menu.
    registry.Add(ElementClassBuilder<TGleisB>("TGleisB")
                     .Field("ShapeCode", &TGleisB::ShapeCode)
                     .Field("StateBits", &TGleisB::StateBits)
                     .Field("SpareValue", &TGleisB::SpareValue)
                     .Field("LeftY", &TGleisB::LeftY)
                     .Field("RightY", &TGleisB::RightY)
                     .Field("BendX", &TGleisB::BendX)
                     .Field("TrackLength", &TGleisB::TrackLength)
                     .Field("AreaPrefix", &TGleisB::AreaPrefix)
                     .Field("ElementName", &TGleisB::ElementName)
                     .Build());

    // TableIndex, the end section, circle, end mark and arrow entries exist for this class but not
    // for THauptgleisB below.
    registry.Add(ElementClassBuilder<THauptgleis>("THauptgleis")
                     .Field("AreaPrefix", &THauptgleis::AreaPrefix)
                     .Field("ElementName", &THauptgleis::ElementName)
                     .Field("TrainNumber", &THauptgleis::TrainNumber)
                     .Field("TableIndex", &THauptgleis::TableIndex)
                     .Field("FigureMode", &THauptgleis::FigureMode)
                     .Field("StateBits", &THauptgleis::StateBits)
                     .Field("NumberColour", &THauptgleis::NumberColour)
                     .Field("EndSectionColoured", &THauptgleis::EndSectionColoured)
                     .Field("CircleRight", &THauptgleis::CircleRight)
                     .Field("CircleLeft", &THauptgleis::CircleLeft)
                     .Field("PlainEndMark", &THauptgleis::PlainEndMark)
                     .Field("ArrowRight", &THauptgleis::ArrowRight)
                     .Field("ArrowLeft", &THauptgleis::ArrowLeft)
                     .Menu("Menu", &THauptgleis::Menu)
                     .Build());
    // Keeps its menu, unlike the other two classes whose names end in B.
    registry.Add(ElementClassBuilder<THauptgleisB>("THauptgleisB")
                     .Field("AreaPrefix", &THauptgleisB::AreaPrefix)
                     .Field("ElementName", &THauptgleisB::ElementName)
                     .Field("TrainNumber", &THauptgleisB::TrainNumber)
                     .Field("FigureMode", &THauptgleisB::FigureMode)
                     .Field("StateBits", &THauptgleisB::StateBits)
                     .Field("NumberColour", &THauptgleisB::NumberColour)
                     .Menu("Menu", &THauptgleisB::Menu)
                     .Build());

    registry.Add(ElementClassBuilder<TStrecke>("TStrecke")
                     .Field("SpareValueA", &TStrecke::SpareValueA)
                     .Field("SpareValueB", &TStrecke::SpareValueB)
                     .Field("LineState", &TStrecke::LineState)
                     .Field("Mirrored", &TStrecke::Mirrored)
                     .Field("AreaPrefix", &TStrecke::AreaPrefix)
                     .Field("ElementName", &TStrecke::ElementName)
                     .Menu("Menu", &TStrecke::Menu)
                     .Build());
    // Registers neither AreaPrefix nor ElementName, so code that goes through the registry cannot
    // expect these two entries on every class.
    registry.Add(ElementClassBuilder<TStreckeB>("TStreckeB")
                     .Field("SpareValueA", &TStreckeB::SpareValueA)
                     .Field("SpareValueB", &TStreckeB::SpareValueB)
                     .Field("LineState", &TStreckeB::LineState)
                     .Field("Mirrored", &TStreckeB::Mirrored)
                     .Build());

    return registry;
}

} // namespace

// The local static is initialised once, even when several threads make the first call together.
// Being built on demand, it is also ready for callers that run during the start-up of other static
// objects. The reference stays valid until static objects are destroyed at program exit.
const ElementRegistry& StandardElements() {
    static const ElementRegistry registry = MakeStandardElements();
    return registry;
}

} // namespace zolt
