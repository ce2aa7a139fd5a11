#pragma once

#include <zolt/elements/ElementDescription.h>

#include <cstdint>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace zolt {

/// The direction indicator of an open line: an 18 x 18 black square with an arrow, yellow
/// or red by LineState. Paints without the canvas lock. Its menu offers EA and EL.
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
    std::int32_t LineState = 0; ///< bit 0 flips the arrow; above 1 draws red
    bool Mirrored = false;      ///< flips the arrow
    std::string AreaPrefix = "30";
    std::string ElementName = "1"; // the line's name: caption and command argument

    /// Clears the status line.
    void IdentityClick();
    /// Writes EL and sets both line flags of the host.
    void ELClick();

    static const ElementClassDescription& Description();

protected:
    void DrawElement(vcl::TCanvas& canvas) override;
};

/// The line's commands name the line alone, without area prefix or kind letter.
/// The fields of both classes; the full one names its line after them.
template <class T> std::vector<FieldDescription> LineFields() {
    return {ZOLT_FIELD(T, SpareValueA), ZOLT_FIELD(T, SpareValueB),
            ZOLT_FIELD(T, LineState).Named(kLineIndicatorNames), ZOLT_FIELD(T, Mirrored)};
}

inline const ElementClassDescription& TStrecke::Description() {
    static const ElementClassDescription description =
        DescribeElement<TStrecke>("TStrecke")
            .Fields(LineFields<TStrecke>())
            .Fields({ZOLT_FIELD(TStrecke, AreaPrefix), ZOLT_FIELD(TStrecke, ElementName)})
            .CommandArgument(&TStrecke::ElementName)
            .Menu("Menu", &TStrecke::Menu,
                  {IdentityMenuItem(&TStrecke::IdentityItem, &TStrecke::IdentityClick),
                   Separator(&TStrecke::SeparatorItem),
                   Command("EA", Prompt::Write, &TStrecke::EAItem),
                   Item("EH", &TStrecke::EHItem).Disabled(),
                   Item("EL", &TStrecke::ELItem, &TStrecke::ELClick)});
    return description;
}

/// The same indicator with a two-line chevron; no menu.
class TStreckeB : public TElementControl {
public:
    /// The host is not used; it keeps the element factory uniform.
    TStreckeB(vcl::TComponent* AOwner, Host& host);

    std::int32_t SpareValueA = 0;
    std::int32_t SpareValueB = 0;
    std::int32_t LineState = 0;
    bool Mirrored = false;

    static const ElementClassDescription& Description();

protected:
    void DrawElement(vcl::TCanvas& canvas) override;
};

inline const ElementClassDescription& TStreckeB::Description() {
    static const ElementClassDescription description =
        DescribeElement<TStreckeB>("TStreckeB").Fields(LineFields<TStreckeB>());
    return description;
}

/// Whether the line arrow points left: LineState odd differs from Mirrored.
bool LineArrowLeft(std::int32_t lineState, bool mirrored);
/// Red above 1, else yellow (also for negative states).
vcl::TColor LineColor(std::int32_t lineState);

} // namespace zolt

#pragma GCC visibility pop
