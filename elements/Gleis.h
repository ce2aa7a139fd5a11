#pragma once

#include <zolt/elements/ElementDescription.h>

#include <cstdint>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace zolt {

/// One plain track section: a bar, a bar with an end mark, a bar changing level or turning
/// into a vertical run, colored by StateBits, with the name label for odd shape codes.
/// Its menu offers FAE, FHAE, AZG and the status line from GleisTab.
class TGleis : public TElementControl {
public:
    TGleis(vcl::TComponent* AOwner, Host& host);

    vcl::TPopupMenu* Menu = nullptr;
    vcl::TMenuItem* IdentityItem = nullptr;
    vcl::TMenuItem* SeparatorItem = nullptr;
    vcl::TMenuItem* FHAEItem = nullptr;
    vcl::TMenuItem* FAEItem = nullptr;
    vcl::TMenuItem* AZGItem = nullptr;
    std::int32_t TableIndex = 0; ///< record in GleisTab, from 0
    std::int32_t ShapeCode = 0;  ///< figure 0..8; odd codes also draw the name label
    std::int32_t StateBits = 0;
    std::int32_t SpareValue = 0;
    std::int32_t LeftY = 0;
    std::int32_t RightY = 0;
    std::int32_t BendX = 0;
    std::int32_t TrackLength = 0;
    std::string AreaPrefix = "10";
    std::string ElementName = "1";

    std::string Identity() const;
    /// The status line from GleisTab.
    void IdentityClick();

    static const ElementClassDescription& Description();

protected:
    void DrawElement(vcl::TCanvas& canvas) override;
};

/// The fields of both classes; the full one has TableIndex before them.
template <class T> std::vector<FieldDescription> TrackFields() {
    return {ZOLT_FIELD(T, ShapeCode).Named(kTrackFigureNames),
            ZOLT_FIELD(T, StateBits).Named(kStateColourNames),
            ZOLT_FIELD(T, SpareValue),
            ZOLT_FIELD(T, LeftY),
            ZOLT_FIELD(T, RightY),
            ZOLT_FIELD(T, BendX),
            ZOLT_FIELD(T, TrackLength),
            ZOLT_FIELD(T, AreaPrefix),
            ZOLT_FIELD(T, ElementName)};
}

inline const ElementClassDescription& TGleis::Description() {
    static const ElementClassDescription description =
        DescribeElement<TGleis>("TGleis")
            .Fields({ZOLT_FIELD(TGleis, TableIndex)})
            .Fields(TrackFields<TGleis>())
            .CommandArgument(&TGleis::Identity)
            .Menu("Menu", &TGleis::Menu,
                  {IdentityMenuItem(&TGleis::IdentityItem, &TGleis::IdentityClick),
                   Separator(&TGleis::SeparatorItem),
                   Command("FAE", Prompt::Keep, &TGleis::FAEItem),
                   Command("FHAE", Prompt::Keep, &TGleis::FHAEItem),
                   Command("AZG", Prompt::Keep, &TGleis::AZGItem)});
    return description;
}

/// The slim track: the same figures 2 pixels thick, no menu, no frame.
class TGleisB : public TElementControl {
public:
    /// The host is not used; it keeps the element factory uniform.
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

    static const ElementClassDescription& Description();

protected:
    void DrawElement(vcl::TCanvas& canvas) override;
};

inline const ElementClassDescription& TGleisB::Description() {
    static const ElementClassDescription description =
        DescribeElement<TGleisB>("TGleisB").Fields(TrackFields<TGleisB>());
    return description;
}

} // namespace zolt

#pragma GCC visibility pop
