#pragma once

#include <zolt/elements/ElementDescription.h>

#include <cstdint>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace zolt {

/// One main-track (block) section: a horizontal or vertical bar in the state color with
/// end section, circles, direction triangles and the train number; or a plain white solid
/// or dashed bar. Its menu offers the block and train-number commands and the status line
/// from HauptgleisTab.
class THauptgleis : public TElementControl {
public:
    THauptgleis(vcl::TComponent* AOwner, Host& host);

    vcl::TPopupMenu* Menu = nullptr;
    vcl::TMenuItem* IdentityItem = nullptr;
    vcl::TMenuItem* SeparatorItem = nullptr;
    vcl::TMenuItem* FPUEItem = nullptr;
    vcl::TMenuItem* GHUItem = nullptr;
    vcl::TMenuItem* FHUItem = nullptr;
    vcl::TMenuItem* ZNMenuItem = nullptr;
    vcl::TMenuItem* ZNItem = nullptr;
    vcl::TMenuItem* EINItem = nullptr;
    vcl::TMenuItem* LOEItem = nullptr;
    vcl::TMenuItem* AZGItem = nullptr;
    vcl::TMenuItem* AndereItem = nullptr;
    vcl::TMenuItem* FAEItem = nullptr;
    vcl::TMenuItem* FHAEItem = nullptr;
    vcl::TMenuItem* DHAItem = nullptr;
    std::string AreaPrefix = "30";
    std::string ElementName = "1";
    std::string TrainNumber = "1";
    std::int32_t TableIndex = 0; ///< record in HauptgleisTab, 1..600
    std::int32_t FigureMode = 0; ///< 1 solid white, 2 dashed white, 3 vertical, else horizontal
    std::int32_t StateBits = 0;
    std::int32_t NumberColour = 0; ///< 1 red, 2 yellow, else white
    bool EndSectionColoured = false;
    bool CircleRight = false;
    bool CircleLeft = false;
    bool PlainEndMark = false;
    bool ArrowRight = false;
    bool ArrowLeft = false;

    std::string Identity() const;
    /// The status line from HauptgleisTab.
    void IdentityClick();
    /// Asks for a train number, on an occupied block only.
    void EINClick();

    static const ElementClassDescription& Description();

protected:
    void DrawElement(vcl::TCanvas& canvas) override;
};

/// The line-drawing main track: 2-pixel lines, the train number, a reduced menu.
class THauptgleisB : public TElementControl {
public:
    THauptgleisB(vcl::TComponent* AOwner, Host& host);

    vcl::TPopupMenu* Menu = nullptr;
    vcl::TMenuItem* IdentityItem = nullptr;
    vcl::TMenuItem* SeparatorItem = nullptr;
    vcl::TMenuItem* MAItem = nullptr;
    vcl::TMenuItem* ZNMenuItem = nullptr;
    vcl::TMenuItem* ZNItem = nullptr;
    vcl::TMenuItem* EINItem = nullptr;
    vcl::TMenuItem* LOEItem = nullptr;
    std::string AreaPrefix = "30";
    std::string ElementName = "1";
    std::string TrainNumber = "1";
    std::int32_t FigureMode = 0;
    std::int32_t StateBits = 0;
    std::int32_t NumberColour = 0;

    std::string Identity() const;
    /// Asks for a train number.
    void EINClick();

    static const ElementClassDescription& Description();

protected:
    void DrawElement(vcl::TCanvas& canvas) override;
};

/// The train-number sub-menu of both main-track classes.
template <class T> MenuItemDescription TrainNumberMenu() {
    return SubMenu("ZN", &T::ZNMenuItem,
                   {Command("ZN", Prompt::Keep, &T::ZNItem), Item("EIN", &T::EINItem, &T::EINClick),
                    // The command word has no umlaut, unlike the caption.
                    Command("LÖE", "LOE", Prompt::Keep, &T::LOEItem)});
}

/// The fields of both classes, in their order: these, TableIndex (full class only),
/// MainTrackStateFields, then the full class's end-section fields.
template <class T> std::vector<FieldDescription> MainTrackNameFields() {
    return {ZOLT_FIELD(T, AreaPrefix), ZOLT_FIELD(T, ElementName), ZOLT_FIELD(T, TrainNumber)};
}

/// The fields that follow.
template <class T> std::vector<FieldDescription> MainTrackStateFields() {
    return {ZOLT_FIELD(T, FigureMode).Named(kMainTrackFigureNames),
            ZOLT_FIELD(T, StateBits).Named(kStateColourNames),
            ZOLT_FIELD(T, NumberColour).Named(kTrainNumberColourNames)};
}

inline const ElementClassDescription& THauptgleis::Description() {
    static const ElementClassDescription description =
        DescribeElement<THauptgleis>("THauptgleis")
            .Fields(MainTrackNameFields<THauptgleis>())
            .Fields({ZOLT_FIELD(THauptgleis, TableIndex)})
            .Fields(MainTrackStateFields<THauptgleis>())
            .Fields({ZOLT_FIELD(THauptgleis, EndSectionColoured),
                     ZOLT_FIELD(THauptgleis, CircleRight), ZOLT_FIELD(THauptgleis, CircleLeft),
                     ZOLT_FIELD(THauptgleis, PlainEndMark), ZOLT_FIELD(THauptgleis, ArrowRight),
                     ZOLT_FIELD(THauptgleis, ArrowLeft)})
            .CommandArgument(&THauptgleis::Identity)
            .Menu("Menu", &THauptgleis::Menu,
                  {IdentityMenuItem(&THauptgleis::IdentityItem, &THauptgleis::IdentityClick),
                   Separator(&THauptgleis::SeparatorItem),
                   SubMenu("FPÜ", &THauptgleis::FPUEItem,
                           {Item("GHU", &THauptgleis::GHUItem).Disabled(),
                            Item("FHU", &THauptgleis::FHUItem).Disabled()}),
                   TrainNumberMenu<THauptgleis>(),
                   Command("AZG", Prompt::Keep, &THauptgleis::AZGItem),
                   SubMenu("Andere", &THauptgleis::AndereItem,
                           {Command("FAE", Prompt::Keep, &THauptgleis::FAEItem),
                            Command("FHAE", Prompt::Keep, &THauptgleis::FHAEItem),
                            Command("DHA", Prompt::Keep, &THauptgleis::DHAItem)})});
    return description;
}

inline const ElementClassDescription& THauptgleisB::Description() {
    static const ElementClassDescription description =
        DescribeElement<THauptgleisB>("THauptgleisB")
            .Fields(MainTrackNameFields<THauptgleisB>())
            .Fields(MainTrackStateFields<THauptgleisB>())
            .CommandArgument(&THauptgleisB::Identity)
            .Menu("Menu", &THauptgleisB::Menu,
                  {IdentityMenuItem(&THauptgleisB::IdentityItem),
                   Separator(&THauptgleisB::SeparatorItem),
                   Item("MA", &THauptgleisB::MAItem).Disabled(), TrainNumberMenu<THauptgleisB>()});
    return description;
}

} // namespace zolt

#pragma GCC visibility pop
