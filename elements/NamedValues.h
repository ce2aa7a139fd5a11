#pragma once

/// \file
/// Names for the coded integer fields of the element controls, as the controls draw each
/// value. The fields stay plain integers (any value is accepted, and a value without a name
/// draws as its family says), so a name is assigned directly:
/// `signal.Aspect = zolt::SignalAspect::Green;`. Scenes accept the names as well as the
/// numbers ("Aspect": "Green"), and `zolt-panel script` shows a named value by its name.
/// \ref value_pictures shows every value as the control draws it.

#include <zolt/elements/FieldValue.h>

#include <cstdint>

#pragma GCC visibility push(default)

namespace zolt {

/// `StateBits` of tracks, main tracks, turnouts, level crossings and the signal's mast: bit
/// values, of which the first set in the order white, red, green, blue chooses the colour
/// (turnouts and level crossings skip white); none set draws yellow.
namespace StateColour {
enum Value : std::int32_t {
    Yellow = 0, ///< no bit set
    Red = 1,
    Green = 2,
    Blue = 4,
    White = 8, ///< wins over the others; turnouts and level crossings ignore it
};
} // namespace StateColour

/// `ShapeCode` of TGleis and TGleisB: the figure; odd codes also write the name on it.
namespace TrackFigure {
enum Value : std::int32_t {
    Straight = 0,               ///< a straight bar
    StraightNamed = 1,          ///< a straight bar with the name
    EndMark = 2,                ///< a straight bar with an end mark at the left
    EndMarkNamed = 3,           ///< the same with the name
    LevelChange = 4,            ///< runs from the level of LeftY to that of RightY at BendX
    LevelChangeNamed = 5,       ///< the same with the name
    TurnsVerticalRight = 6,     ///< runs into a vertical bar at its right end
    TurnsVerticalLeftNamed = 7, ///< a vertical bar at its left end, with the name
    WhiteStraight = 8,          ///< a straight bar in white, whatever StateBits say
};
} // namespace TrackFigure

/// `FigureMode` of THauptgleis and THauptgleisB. Other values draw Horizontal.
namespace MainTrackFigure {
enum Value : std::int32_t {
    Horizontal = 0,  ///< the horizontal bar in the state colour, with the train number
    SolidWhite = 1,  ///< a plain solid white bar
    DashedWhite = 2, ///< a plain dashed white bar
    Vertical = 3,    ///< the vertical bar in the state colour, with the train number
};
} // namespace MainTrackFigure

/// `NumberColour` of THauptgleis and THauptgleisB: the colour of the train number. Other
/// values draw White.
namespace TrainNumberColour {
enum Value : std::int32_t { White = 0, Red = 1, Yellow = 2 };
} // namespace TrainNumberColour

/// `LineState` of TStrecke and TStreckeB: the arrow's colour and direction (with `Mirrored`
/// false; true turns the arrow round). Odd values point left, values above 1 draw red.
namespace LineIndicator {
enum Value : std::int32_t { YellowRight = 0, YellowLeft = 1, RedRight = 2, RedLeft = 3 };
} // namespace LineIndicator

/// `SignalKind` of TSignal and TSignalB: the symbol, and with it the menu and the route rules.
/// Other values draw a main signal.
namespace SignalSymbol {
enum Value : std::int32_t {
    MainWithStopBlock = 0,  ///< a main signal with its stop block
    Main = 1,               ///< a main signal; starting a route ends shunting mode
    MainBlock = 2,          ///< a main signal with the block commands and "Stellen"
    MainBlockNoSetting = 3, ///< a main signal with the block commands, without "Stellen"
    TwoPartBar = 4,         ///< the two-part bar
    TwoPartBarRed = 5,      ///< the two-part bar, always red; starts shunting routes
    StartMark = 6,          ///< the green start mark
    DestinationMark = 7,    ///< the green destination mark; cannot start a route
    TwoWayMark = 8,         ///< the blue two-way mark; Orientation restricts its routes
    Band = 9,               ///< the band symbol; starts shunting routes
};
} // namespace SignalSymbol

/// `Aspect` of TSignal and TSignalB, as a main signal shows it.
namespace SignalAspect {
enum Value : std::int32_t {
    Red = 0,            ///< red bar and lamp (and red stop block)
    Green = 1,          ///< green bar and lamp; the diagonal band where IndicatorState asks
    GreenWhiteLamp = 2, ///< green bar, white lamp
    RedWhiteBlock = 3,  ///< red bar and lamp with a white stop block; a white bar part on
                        ///< the two-part bar
};
} // namespace SignalAspect

/// `Orientation` of a main signal (TSignal, TSignalB): where mast and lamp lie. Other values
/// draw Turned. Marks read the field otherwise: kinds 6 and 7 point right for 0 and left
/// for any other value; kind 8 takes 0 to 7 for its triangles and routes.
namespace SignalLayout {
enum Value : std::int32_t {
    Turned = 0,          ///< horizontal, the mast at the top, the lamp at the lower right
    MastBelow = 1,       ///< horizontal, the mast along the bottom, the lamp at the upper left
    UprightMastLeft = 2, ///< upright, the mast on the left, the lamp at the top
    UprightMastRight = 3 ///< upright, the mast on the right, the lamp at the bottom
};
} // namespace SignalLayout

/// `DistantAspect` of TSignal: the announced aspect of the next signal. Values above 1 draw
/// Green too.
namespace AnnouncedAspect {
enum Value : std::int32_t { Yellow = 0, Green = 1 };
} // namespace AnnouncedAspect

/// `SbState` of TSignal and TSignalB.
namespace SbItem {
enum Value : std::int32_t {
    None = 0,      ///< no SB item in the menu
    Available = 1, ///< the SB item is shown
    On = 2,        ///< shown, and triangles of TSignalB drawn as outlines
};
} // namespace SbItem

/// `ElementKind` of TSonst and TSonstB: what is drawn. Other values draw NamePlate.
namespace OtherElementKind {
enum Value : std::int32_t {
    NamePlate = 0, ///< a name plate with a red tag
    Text = 1,      ///< free text, sized and styled by SizeCode and StyleCode
    ScaleBar = 2,  ///< a scale bar
    Marker = 3,    ///< a small white marker
    TextTag = 4,   ///< a red text tag with an arrow
    Arrow = 5,     ///< a silver arrow
    Lamp = 6,      ///< a lamp on a post (TSonst only), lit when StyleCode is 1
};
} // namespace OtherElementKind

/// The names of the values above, as the element descriptions give them to scenes and
/// scripts.
inline constexpr ValueName kStateColourNames[] = {{StateColour::Yellow, "Yellow"},
                                                  {StateColour::Red, "Red"},
                                                  {StateColour::Green, "Green"},
                                                  {StateColour::Blue, "Blue"},
                                                  {StateColour::White, "White"}};
inline constexpr ValueName kTrackFigureNames[] = {
    {TrackFigure::Straight, "Straight"},
    {TrackFigure::StraightNamed, "StraightNamed"},
    {TrackFigure::EndMark, "EndMark"},
    {TrackFigure::EndMarkNamed, "EndMarkNamed"},
    {TrackFigure::LevelChange, "LevelChange"},
    {TrackFigure::LevelChangeNamed, "LevelChangeNamed"},
    {TrackFigure::TurnsVerticalRight, "TurnsVerticalRight"},
    {TrackFigure::TurnsVerticalLeftNamed, "TurnsVerticalLeftNamed"},
    {TrackFigure::WhiteStraight, "WhiteStraight"}};
inline constexpr ValueName kMainTrackFigureNames[] = {{MainTrackFigure::Horizontal, "Horizontal"},
                                                      {MainTrackFigure::SolidWhite, "SolidWhite"},
                                                      {MainTrackFigure::DashedWhite, "DashedWhite"},
                                                      {MainTrackFigure::Vertical, "Vertical"}};
inline constexpr ValueName kTrainNumberColourNames[] = {{TrainNumberColour::White, "White"},
                                                        {TrainNumberColour::Red, "Red"},
                                                        {TrainNumberColour::Yellow, "Yellow"}};
inline constexpr ValueName kLineIndicatorNames[] = {{LineIndicator::YellowRight, "YellowRight"},
                                                    {LineIndicator::YellowLeft, "YellowLeft"},
                                                    {LineIndicator::RedRight, "RedRight"},
                                                    {LineIndicator::RedLeft, "RedLeft"}};
inline constexpr ValueName kSignalSymbolNames[] = {
    {SignalSymbol::MainWithStopBlock, "MainWithStopBlock"},
    {SignalSymbol::Main, "Main"},
    {SignalSymbol::MainBlock, "MainBlock"},
    {SignalSymbol::MainBlockNoSetting, "MainBlockNoSetting"},
    {SignalSymbol::TwoPartBar, "TwoPartBar"},
    {SignalSymbol::TwoPartBarRed, "TwoPartBarRed"},
    {SignalSymbol::StartMark, "StartMark"},
    {SignalSymbol::DestinationMark, "DestinationMark"},
    {SignalSymbol::TwoWayMark, "TwoWayMark"},
    {SignalSymbol::Band, "Band"}};
inline constexpr ValueName kSignalAspectNames[] = {{SignalAspect::Red, "Red"},
                                                   {SignalAspect::Green, "Green"},
                                                   {SignalAspect::GreenWhiteLamp, "GreenWhiteLamp"},
                                                   {SignalAspect::RedWhiteBlock, "RedWhiteBlock"}};
inline constexpr ValueName kAnnouncedAspectNames[] = {{AnnouncedAspect::Yellow, "Yellow"},
                                                      {AnnouncedAspect::Green, "Green"}};
inline constexpr ValueName kSbItemNames[] = {
    {SbItem::None, "None"}, {SbItem::Available, "Available"}, {SbItem::On, "On"}};
inline constexpr ValueName kOtherElementKindNames[] = {{OtherElementKind::NamePlate, "NamePlate"},
                                                       {OtherElementKind::Text, "Text"},
                                                       {OtherElementKind::ScaleBar, "ScaleBar"},
                                                       {OtherElementKind::Marker, "Marker"},
                                                       {OtherElementKind::TextTag, "TextTag"},
                                                       {OtherElementKind::Arrow, "Arrow"},
                                                       {OtherElementKind::Lamp, "Lamp"}};

} // namespace zolt

#pragma GCC visibility pop
