#pragma once

#include <zolt/elements/ElementDescription.h>

#include <cstdint>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace zolt {

/// One set of points with its two legs, or a crossing of two routes: one of fourteen figures
/// chosen by ShapeCode, drawn as filled pieces. The set leg is drawn in the state color, the
/// unset one in white with a gap at the points; the name label sits beside the points.
/// Its menu offers the turnout commands and the status line from WeicheTab.
class TWeiche : public TElementControl {
public:
    TWeiche(vcl::TComponent* AOwner, Host& host);

    vcl::TPopupMenu* Menu = nullptr;
    vcl::TMenuItem* IdentityItem = nullptr;
    vcl::TMenuItem* SeparatorItem = nullptr;
    vcl::TMenuItem* WUItem = nullptr;
    vcl::TMenuItem* FPUEItem = nullptr;
    vcl::TMenuItem* GHUItem = nullptr;
    vcl::TMenuItem* THUItem = nullptr;
    vcl::TMenuItem* FHUItem = nullptr;
    vcl::TMenuItem* AZGItem = nullptr;
    vcl::TMenuItem* AndereItem = nullptr;
    vcl::TMenuItem* WUSItem = nullptr;
    vcl::TMenuItem* WUEItem = nullptr;
    vcl::TMenuItem* WHUItem = nullptr;
    vcl::TMenuItem* AWUItem = nullptr;
    vcl::TMenuItem* FHAEItem = nullptr;
    vcl::TMenuItem* FAEItem = nullptr;
    std::int32_t TableIndex = 1; ///< record in WeicheTab, 1..256
    std::int32_t SpareValueA = 50;
    std::int32_t SpareValueB = 50;
    std::int32_t PointsOffset = 20;   ///< a: from the approach edge to the points
    std::int32_t StraightLength = 60; ///< b
    std::int32_t BranchLength = 60;   ///< c: horizontal run of the diverging leg
    std::int32_t BranchRows = 1;      ///< n: 40-pixel rows the diverging leg crosses
    std::int32_t ShapeCode = 0;       ///< figure 0..13; other values draw figure 0
    bool LiesLeft = false;            ///< the left-hand leg is set (crossings: the diagonal)
    bool SetLegJoined = false;        ///< the set leg touches the points segment
    bool PointsHighlighted = false;
    bool LabelOnRed = false;
    bool LabelGreen = false;
    std::string AreaPrefix = "30";
    std::string ElementName = "1";
    std::int32_t StateBits = 0;

    std::string Identity() const;
    /// The status line from WeicheTab.
    void IdentityClick();

    static const ElementClassDescription& Description();

protected:
    void DrawElement(vcl::TCanvas& canvas) override;
};

/// The fields both classes begin with; the full one has its highlight fields after them.
template <class T> std::vector<FieldDescription> PointsShapeFields() {
    return {ZOLT_FIELD(T, TableIndex),   ZOLT_FIELD(T, SpareValueA),    ZOLT_FIELD(T, SpareValueB),
            ZOLT_FIELD(T, PointsOffset), ZOLT_FIELD(T, StraightLength), ZOLT_FIELD(T, BranchLength),
            ZOLT_FIELD(T, BranchRows),   ZOLT_FIELD(T, ShapeCode),      ZOLT_FIELD(T, LiesLeft)};
}

/// The fields both classes end with.
template <class T> std::vector<FieldDescription> PointsNameFields() {
    return {ZOLT_FIELD(T, AreaPrefix), ZOLT_FIELD(T, ElementName), ZOLT_FIELD(T, StateBits)};
}

inline const ElementClassDescription& TWeiche::Description() {
    static const ElementClassDescription description =
        DescribeElement<TWeiche>("TWeiche")
            .Fields(PointsShapeFields<TWeiche>())
            .Fields({ZOLT_FIELD(TWeiche, SetLegJoined), ZOLT_FIELD(TWeiche, PointsHighlighted),
                     ZOLT_FIELD(TWeiche, LabelOnRed), ZOLT_FIELD(TWeiche, LabelGreen)})
            .Fields(PointsNameFields<TWeiche>())
            .CommandArgument(&TWeiche::Identity)
            .Menu("Menu", &TWeiche::Menu,
                  {IdentityMenuItem(&TWeiche::IdentityItem, &TWeiche::IdentityClick),
                   Separator(&TWeiche::SeparatorItem),
                   Command("WU", Prompt::Write, &TWeiche::WUItem),
                   SubMenu("FPÜ", &TWeiche::FPUEItem,
                           {Item("GHU", &TWeiche::GHUItem).Disabled(),
                            Item("THU", &TWeiche::THUItem).Disabled(),
                            Item("FHU", &TWeiche::FHUItem).Disabled()}),
                   Command("AZG", Prompt::Write, &TWeiche::AZGItem),
                   SubMenu("Andere", &TWeiche::AndereItem,
                           {Command("WUS", Prompt::Write, &TWeiche::WUSItem),
                            Command("WUE", Prompt::Write, &TWeiche::WUEItem),
                            // The auxiliary throw is confirmed without the prompt.
                            Command("WHU", Prompt::Keep, &TWeiche::WHUItem),
                            Item("AWU", &TWeiche::AWUItem).Disabled(),
                            Command("FAE", Prompt::Write, &TWeiche::FAEItem),
                            Command("FHAE", Prompt::Write, &TWeiche::FHAEItem)})});
    return description;
}

/// The slim turnout: the same fourteen figures as 2-pixel lines, the unset leg in yellow, no
/// label, no points segment, no frame. Its menu shows the identity and does nothing.
class TWeicheB : public TElementControl {
public:
    TWeicheB(vcl::TComponent* AOwner, Host& host);

    vcl::TPopupMenu* Menu = nullptr;
    vcl::TMenuItem* IdentityItem = nullptr;
    std::int32_t TableIndex = 1; ///< kept for the host; not read here
    std::int32_t SpareValueA = 50;
    std::int32_t SpareValueB = 50;
    std::int32_t PointsOffset = 20;
    std::int32_t StraightLength = 60;
    std::int32_t BranchLength = 60;
    std::int32_t BranchRows = 1; ///< in figures 0, 2, 11 and 13 also 30-pixel rows reached
    std::int32_t ShapeCode = 0;
    bool LiesLeft = false;
    std::string AreaPrefix = "30";
    std::string ElementName = "1";
    std::int32_t StateBits = 0;

    std::string Identity() const;

    static const ElementClassDescription& Description();

protected:
    void DrawElement(vcl::TCanvas& canvas) override;
};

inline const ElementClassDescription& TWeicheB::Description() {
    static const ElementClassDescription description =
        DescribeElement<TWeicheB>("TWeicheB")
            .Fields(PointsShapeFields<TWeicheB>())
            .Fields(PointsNameFields<TWeicheB>())
            .Menu("Menu", &TWeicheB::Menu, {IdentityMenuItem(&TWeicheB::IdentityItem)});
    return description;
}

} // namespace zolt

#pragma GCC visibility pop
