#pragma once

#include "elements/ElementCommon.h"

#include <cstdint>
#include <string>

namespace zolt {

// One main-track (block) section: a horizontal or vertical bar in the state colour with
// end section, circles, direction triangles and the train number; or a plain white solid
// or dashed bar. Its menu offers the block and train-number commands and the status line
// from HauptgleisTab.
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
    std::int32_t TableIndex = 0; // record in HauptgleisTab, 1..600
    std::int32_t FigureMode = 0; // 1 solid white, 2 dashed white, 3 vertical, else horizontal
    std::int32_t StateBits = 0;
    std::int32_t NumberColour = 0; // 1 red, 2 yellow, else white
    bool EndSectionColoured = false;
    bool CircleRight = false;
    bool CircleLeft = false;
    bool PlainEndMark = false;
    bool ArrowRight = false;
    bool ArrowLeft = false;

    std::string Identity() const;

    void IdentityClick();
    void ZNClick();
    void EINClick();
    void LOEClick();
    void AZGClick();
    void FAEClick();
    void FHAEClick();
    void DHAClick();

protected:
    void DrawElement(vcl::TCanvas& canvas) override;
};

// The line-drawing main track: 2-pixel lines, the train number, a reduced menu.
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

    void ZNClick();
    void EINClick();
    void LOEClick();

protected:
    void DrawElement(vcl::TCanvas& canvas) override;
};

// Font colour of the train number from NumberColour.
vcl::TColor TrainNumberColour(std::int32_t numberColour);

} // namespace zolt
