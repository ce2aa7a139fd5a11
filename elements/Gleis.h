#pragma once

#include "elements/ElementCommon.h"

#include <cstdint>
#include <string>

namespace zolt {

// One plain track section: a bar, a bar with an end mark, a bar changing level or turning
// into a vertical run, coloured by StateBits, with the name label for odd shape codes.
// Its menu offers FAE, FHAE, AZG and the status line from GleisTab.
class TGleis : public TElementControl {
public:
    TGleis(vcl::TComponent* AOwner, Host& host);

    vcl::TPopupMenu* Menu = nullptr;
    vcl::TMenuItem* IdentityItem = nullptr;
    vcl::TMenuItem* SeparatorItem = nullptr;
    vcl::TMenuItem* FHAEItem = nullptr;
    vcl::TMenuItem* FAEItem = nullptr;
    vcl::TMenuItem* AZGItem = nullptr;
    std::int32_t TableIndex = 0; // record in GleisTab, from 0
    std::int32_t ShapeCode = 0;  // figure 0..8; odd codes also draw the name label
    std::int32_t StateBits = 0;
    std::int32_t SpareValue = 0;
    std::int32_t LeftY = 0;
    std::int32_t RightY = 0;
    std::int32_t BendX = 0;
    std::int32_t TrackLength = 0;
    std::string AreaPrefix = "10";
    std::string ElementName = "1";

    std::string Identity() const;

    void IdentityClick();
    void FAEClick();
    void FHAEClick();
    void AZGClick();

protected:
    void DrawElement(vcl::TCanvas& canvas) override;
};

// The slim track: the same figures 2 pixels thick, no menu, no frame.
class TGleisB : public TElementControl {
public:
    // The host is not used; it keeps the element factory uniform.
    TGleisB(vcl::TComponent* AOwner, Host& host);

    std::int32_t ShapeCode = 0;
    std::int32_t StateBits = 0;
    std::int32_t SpareValue = 0;
    std::int32_t LeftY = 0;
    std::int32_t RightY = 0;
    std::int32_t BendX = 0;
    std::int32_t TrackLength = 0;
    std::string AreaPrefix = "10";
    std::string ElementName = "1";

protected:
    void DrawElement(vcl::TCanvas& canvas) override;
};

} // namespace zolt
