#pragma once

#include "elements/ElementCommon.h"

#include <cstdint>
#include <string>

namespace zolt {

// The direction indicator of an open line: an 18 x 18 black square with an arrow, yellow
// or red by LineState. Paints without the canvas lock. Its menu offers EA and EL.
class TStrecke : public TElementControl {
public:
    TStrecke(vcl::TComponent* AOwner, Host& host);

    vcl::TPopupMenu* Menu = nullptr;
    vcl::TMenuItem* IdentityItem = nullptr;
    vcl::TMenuItem* SeparatorItem = nullptr;
    vcl::TMenuItem* EAItem = nullptr;
    vcl::TMenuItem* EHItem = nullptr;
    vcl::TMenuItem* ELItem = nullptr;
    std::int32_t SpareValueA = 0;
    std::int32_t SpareValueB = 0;
    std::int32_t LineState = 0; // bit 0 flips the arrow; above 1 draws red
    bool Mirrored = false;      // flips the arrow
    std::string AreaPrefix = "30";
    std::string ElementName = "1"; // the line's name: caption and command argument

    void IdentityClick();
    void EAClick();
    void ELClick();

protected:
    void DrawElement(vcl::TCanvas& canvas) override;
};

// The same indicator with a two-line chevron; no menu.
class TStreckeB : public TElementControl {
public:
    // The host is not used; it keeps the element factory uniform.
    TStreckeB(vcl::TComponent* AOwner, Host& host);

    std::int32_t SpareValueA = 0;
    std::int32_t SpareValueB = 0;
    std::int32_t LineState = 0;
    bool Mirrored = false;

protected:
    void DrawElement(vcl::TCanvas& canvas) override;
};

// Whether the line arrow points left: LineState odd differs from Mirrored.
bool LineArrowLeft(std::int32_t lineState, bool mirrored);
// Red above 1, else yellow (also for negative states).
vcl::TColor LineColour(std::int32_t lineState);

} // namespace zolt
