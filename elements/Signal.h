#pragma once

#include <zolt/elements/ElementDescription.h>

#include <cstdint>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace zolt {

/// One signal of the layout: a main signal on its mast in four layouts, a two-part bar, a
/// start or destination mark, a two-way mark or a band symbol, chosen by SignalKind. Its
/// menu offers the signal commands and, while a route is being entered, the route commands;
/// a left click picks the signal as the start or the destination of a route.
class TSignal : public TElementControl {
public:
    TSignal(vcl::TComponent* AOwner, Host& host);

    vcl::TPopupMenu* Menu = nullptr;
    vcl::TMenuItem* IdentityItem = nullptr;
    vcl::TMenuItem* SeparatorItem = nullptr;
    vcl::TMenuItem* HaGTItem = nullptr;
    vcl::TMenuItem* RItem = nullptr;
    vcl::TMenuItem* FPUEItem = nullptr;
    vcl::TMenuItem* GHUItem = nullptr;
    vcl::TMenuItem* THUItem = nullptr;
    vcl::TMenuItem* FHUItem = nullptr;
    vcl::TMenuItem* SBItem = nullptr;
    vcl::TMenuItem* SBEItem = nullptr;
    vcl::TMenuItem* SBAItem = nullptr;
    vcl::TMenuItem* StellenItem = nullptr;
    vcl::TMenuItem* EE1Item = nullptr;
    vcl::TMenuItem* EE2Item = nullptr;
    vcl::TMenuItem* AndereItem = nullptr;
    vcl::TMenuItem* FAItem = nullptr;
    vcl::TMenuItem* FHAItem = nullptr;
    vcl::TMenuItem* SSItem = nullptr;
    vcl::TMenuItem* SEItem = nullptr;
    vcl::TMenuItem* BSItem = nullptr;
    vcl::TMenuItem* BEItem = nullptr;
    vcl::TMenuItem* BHAItem = nullptr;
    vcl::TMenuItem* DHAItem = nullptr;
    vcl::TMenuItem* TopFAItem = nullptr;
    vcl::TMenuItem* TopFHAItem = nullptr;
    vcl::TMenuItem* FPItem = nullptr;
    vcl::TMenuItem* DWegItem = nullptr;
    vcl::TMenuItem* UWegItem = nullptr;
    vcl::TMenuItem* MWItem = nullptr;
    vcl::TMenuItem* MItem = nullptr;
    vcl::TMenuItem* RouteAndereItem = nullptr;
    vcl::TMenuItem* FItem = nullptr;
    vcl::TMenuItem* SItem = nullptr;
    vcl::TMenuItem* FSItem = nullptr;
    vcl::TMenuItem* OhneItem = nullptr;
    std::int32_t TableIndex = 0;   ///< shown in the status line only
    std::int32_t SpareValueA = 50; ///< never read
    std::int32_t SpareValueB = 50; ///< never read
    std::int32_t MastLength = 30;
    std::int32_t Orientation = 0; ///< layout 1, 2, 3 or other; kind 8: route restrictions
    std::int32_t SignalKind = 0;  ///< 0..9, see the drawing
    std::int32_t StateBits = 0;   ///< color of the mast
    std::int32_t Aspect = 0;
    std::int32_t DistantAspect = 0; ///< 0 yellow, above 0 green
    std::int32_t IndicatorState = 0;
    std::int32_t SbState = 0;  ///< 0 none, 1 available, 2 on
    std::int32_t Ee1State = 0; ///< non-zero enables EE1; 2 draws the white triangle
    std::int32_t Ee2State = 0; ///< non-zero enables EE2; 2 draws the yellow triangle
    bool MarkBox = false;
    bool NameHighlight = false;
    bool Selected = false; ///< set by a route click; the host clears it
    std::string AreaPrefix = "10";
    std::string ElementName = "A";

    /// AreaPrefix + ElementName, without a kind letter.
    std::string Identity() const;
    /// "Signal 10A  Index 0"
    void IdentityClick();
    /// SS and BS: "BS," above kind 1, else "SS,".
    void SSClick();
    /// SE and BE: "BE," above kind 1, else "SE,".
    void SEClick();
    /// Inverts ShuntMode and repaints the view in the second slot of ViewTable.
    void RClick();
    /// Puts "F," in front of the whole command line, then the route click.
    void FClick();
    /// The control's OnClick: the signal becomes the start (stage 0) or the destination
    /// (stage 1) of a route; refused kinds change nothing.
    void RouteClick();
    /// Before every opening: the route menu during a route entry, else the signal menu for
    /// the kind, SbState, Ee1State, Ee2State and ShuntMode.
    void PreparePopup();

    static const ElementClassDescription& Description();

protected:
    void DrawElement(vcl::TCanvas& canvas) override;

private:
    void DrawMainSignal(vcl::TCanvas& canvas) const;
    void DrawTwoPartBar(vcl::TCanvas& canvas) const;
    void DrawMark(vcl::TCanvas& canvas) const;
    void DrawTwoWayMark(vcl::TCanvas& canvas) const;
    void DrawBandSymbol(vcl::TCanvas& canvas) const;
    /// The name of kinds 6 to 8, shown while IndicatorState is above 0.
    void DrawMarkName(vcl::TCanvas& canvas, vcl::Integer xOffset, vcl::Integer y) const;
};

/// The compact signal: triangles, squares, pentagons and six-corner shapes in the upper left
/// corner, no mast and no name; a shorter menu and the same route entry with a kind-8 gate.
class TSignalB : public TElementControl {
public:
    TSignalB(vcl::TComponent* AOwner, Host& host);

    vcl::TPopupMenu* Menu = nullptr;
    vcl::TMenuItem* IdentityItem = nullptr;
    vcl::TMenuItem* SeparatorItem = nullptr;
    vcl::TMenuItem* HaGTItem = nullptr;
    vcl::TMenuItem* RItem = nullptr;
    vcl::TMenuItem* SBItem = nullptr;
    vcl::TMenuItem* SBEItem = nullptr;
    vcl::TMenuItem* SBAItem = nullptr;
    vcl::TMenuItem* FAItem = nullptr;
    vcl::TMenuItem* AndereItem = nullptr;
    vcl::TMenuItem* FItem = nullptr;
    vcl::TMenuItem* SItem = nullptr;
    vcl::TMenuItem* FSItem = nullptr;
    vcl::TMenuItem* OhneItem = nullptr;
    std::int32_t SpareValueA = 50; ///< never read
    std::int32_t SpareValueB = 50; ///< never read
    std::int32_t MastLength = 30;  ///< offset of the second triangle of kind 8
    std::int32_t Orientation = 0;
    std::int32_t SignalKind = 0;
    std::int32_t StateBits = 0; ///< kept, not drawn
    std::int32_t Aspect = 0;
    std::int32_t DistantAspect = 0;  ///< kept, not drawn
    std::int32_t IndicatorState = 0; ///< kept, not drawn
    std::int32_t SbState = 0;        ///< 2 draws triangles as outlines
    std::int32_t Ee1State = 0;       ///< 1 leaves out the square of a main signal
    std::int32_t Ee2State = 0;       ///< 1 leaves out the square of a main signal
    bool Selected = false;
    std::string AreaPrefix = "10";
    std::string ElementName = "A";

    std::string Identity() const;
    void RClick();
    void FClick();
    /// As TSignal's, but kind 8 takes part only while the host's SignalKind8Enabled is set,
    /// ShuntMode stays, and every kind is accepted as the destination.
    void RouteClick();
    void PreparePopup();

    static const ElementClassDescription& Description();

protected:
    void DrawElement(vcl::TCanvas& canvas) override;

private:
    void DrawMainSignal(vcl::TCanvas& canvas) const;
    void DrawTwoWayMark(vcl::TCanvas& canvas) const;
};

/// The fields of both classes, in their order: TableIndex (full class only), these, MarkBox and
/// NameHighlight (full class only), then SignalNameFields.
template <class T> std::vector<FieldDescription> SignalStateFields() {
    return {ZOLT_FIELD(T, SpareValueA),
            ZOLT_FIELD(T, SpareValueB),
            ZOLT_FIELD(T, MastLength),
            ZOLT_FIELD(T, Orientation),
            ZOLT_FIELD(T, SignalKind).Named(kSignalSymbolNames),
            ZOLT_FIELD(T, StateBits).Named(kStateColourNames),
            ZOLT_FIELD(T, Aspect).Named(kSignalAspectNames),
            ZOLT_FIELD(T, DistantAspect).Named(kAnnouncedAspectNames),
            ZOLT_FIELD(T, IndicatorState),
            ZOLT_FIELD(T, SbState).Named(kSbItemNames),
            ZOLT_FIELD(T, Ee1State),
            ZOLT_FIELD(T, Ee2State)};
}

/// The fields both classes end with.
template <class T> std::vector<FieldDescription> SignalNameFields() {
    return {ZOLT_FIELD(T, Selected), ZOLT_FIELD(T, AreaPrefix), ZOLT_FIELD(T, ElementName)};
}

inline const ElementClassDescription& TSignal::Description() {
    static const ElementClassDescription description =
        DescribeElement<TSignal>("TSignal")
            .Fields({ZOLT_FIELD(TSignal, TableIndex)})
            .Fields(SignalStateFields<TSignal>())
            .Fields({ZOLT_FIELD(TSignal, MarkBox), ZOLT_FIELD(TSignal, NameHighlight)})
            .Fields(SignalNameFields<TSignal>())
            .CommandArgument(&TSignal::Identity)
            .Menu(
                "Menu", &TSignal::Menu,
                {IdentityMenuItem(&TSignal::IdentityItem, &TSignal::IdentityClick),
                 Separator(&TSignal::SeparatorItem),
                 Command("HaGT", "HAGT", Prompt::Write, &TSignal::HaGTItem),
                 // "F" while ShuntMode is 0 at creation; every opening makes it "R" or "Z".
                 Item("F", &TSignal::RItem, &TSignal::RClick),
                 SubMenu("FPÜ", &TSignal::FPUEItem,
                         {Item("GHU", &TSignal::GHUItem).Disabled(),
                          Item("THU", &TSignal::THUItem).Disabled(),
                          Item("FHU", &TSignal::FHUItem).Disabled()}),
                 SubMenu("SB", &TSignal::SBItem,
                         {Command("SBE", Prompt::Write, &TSignal::SBEItem).Disabled(),
                          Command("SBA", Prompt::Write, &TSignal::SBAItem).Disabled()}),
                 SubMenu("Stellen", &TSignal::StellenItem,
                         {Command("EE1", Prompt::Write, &TSignal::EE1Item).Disabled(),
                          Command("EE2", Prompt::Write, &TSignal::EE2Item).Disabled()}),
                 SubMenu("Andere", &TSignal::AndereItem,
                         {Command("FA", Prompt::Write, &TSignal::FAItem),
                          Command("FHA", Prompt::Write, &TSignal::FHAItem),
                          Item("SS", &TSignal::SSItem, &TSignal::SSClick),
                          Item("SE", &TSignal::SEItem, &TSignal::SEClick),
                          Item("BS", &TSignal::BSItem, &TSignal::SSClick),
                          Item("BE", &TSignal::BEItem, &TSignal::SEClick),
                          Command("BHA", Prompt::Write, &TSignal::BHAItem),
                          Item("DHA", &TSignal::DHAItem).Disabled()}),
                 Command("FA", Prompt::Write, &TSignal::TopFAItem).Hidden(),
                 Command("FHA", Prompt::Write, &TSignal::TopFHAItem).Hidden(),
                 // The route menu: shown by PreparePopup while a route is being entered.
                 Item("FP", &TSignal::FPItem).Hidden().Disabled(),
                 Item("D-Weg", &TSignal::DWegItem).Hidden().Disabled(),
                 Item("U-Weg", &TSignal::UWegItem).Hidden().Disabled(),
                 SubMenu("MW", &TSignal::MWItem, {Item("M", &TSignal::MItem)}).Hidden().Disabled(),
                 SubMenu("Andere", &TSignal::RouteAndereItem,
                         {Item("F", &TSignal::FItem, &TSignal::FClick),
                          Item("S", &TSignal::SItem).Disabled(),
                          Item("FS", &TSignal::FSItem).Disabled(),
                          Item("ohne", &TSignal::OhneItem, &TSignal::RouteClick)})})
            .OnPopup(&TSignal::PreparePopup);
    return description;
}

inline const ElementClassDescription& TSignalB::Description() {
    static const ElementClassDescription description =
        DescribeElement<TSignalB>("TSignalB")
            .Fields(SignalStateFields<TSignalB>())
            .Fields(SignalNameFields<TSignalB>())
            .CommandArgument(&TSignalB::Identity)
            .Menu("Menu", &TSignalB::Menu,
                  {IdentityMenuItem(&TSignalB::IdentityItem), Separator(&TSignalB::SeparatorItem),
                   Command("HaGT", "HAGT", Prompt::Write, &TSignalB::HaGTItem),
                   Item("F", &TSignalB::RItem, &TSignalB::RClick),
                   SubMenu("SB", &TSignalB::SBItem,
                           {Command("SBE", Prompt::Write, &TSignalB::SBEItem).Disabled(),
                            Command("SBA", Prompt::Write, &TSignalB::SBAItem).Disabled()}),
                   Command("FA", Prompt::Write, &TSignalB::FAItem),
                   SubMenu("Andere", &TSignalB::AndereItem,
                           {Item("F", &TSignalB::FItem, &TSignalB::FClick),
                            Item("S", &TSignalB::SItem).Disabled(),
                            Item("FS", &TSignalB::FSItem).Disabled(),
                            Item("ohne", &TSignalB::OhneItem, &TSignalB::RouteClick)})})
            .OnPopup(&TSignalB::PreparePopup);
    return description;
}

} // namespace zolt

#pragma GCC visibility pop
