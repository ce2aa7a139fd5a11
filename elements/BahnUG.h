#pragma once

#include <zolt/elements/ElementDescription.h>

#include <cstdint>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace zolt {

/// One level crossing: the road across the track with its outline, barrier symbols or a
/// dashed centre line, the bar that shows the crossing's state, the name label and the marks
/// "A" and "FÜ". It opens its two menus itself, from its mouse-down handler: CrossingMenu
/// over the crossing and LabelMenu over the name label.
class TBahnUG : public TElementControl {
public:
    TBahnUG(vcl::TComponent* AOwner, Host& host);

    vcl::TPopupMenu* CrossingMenu = nullptr;
    vcl::TMenuItem* CrossingIdentityItem = nullptr;
    vcl::TMenuItem* CrossingSeparatorItem = nullptr;
    vcl::TMenuItem* UEItem = nullptr;
    vcl::TMenuItem* UASItem = nullptr;
    vcl::TMenuItem* UAEItem = nullptr;
    vcl::TMenuItem* UHFItem = nullptr;
    vcl::TMenuItem* UAItem = nullptr;
    vcl::TMenuItem* UHAItem = nullptr;
    vcl::TMenuItem* AZGItem = nullptr;
    vcl::TPopupMenu* LabelMenu = nullptr;
    vcl::TMenuItem* LabelIdentityItem = nullptr;
    vcl::TMenuItem* LabelSeparatorItem = nullptr;
    vcl::TMenuItem* UDEItem = nullptr;
    vcl::TMenuItem* UDAItem = nullptr;
    std::int32_t TableIndex = 0; ///< record in BahnUGTab, from 0
    /// Added to the host form's Left and Top and the press when a menu opens.
    std::int32_t PopupOffsetX = 50;
    std::int32_t PopupOffsetY = 50;
    std::int32_t TrackRight = 0; ///< where the track right of the crossing ends
    std::int32_t CrossingX = 0;  ///< the road's left edge; the whole figure hangs on it
    std::int32_t StateBits = 0;
    std::int32_t CrossingState = 0; ///< the bar across the track and the label color
    /// Low four bits: the figure (1, 3, 9 barrier symbols; 4 and more: no label); 2, 4, 8:
    /// the road's closing lines; 1: rewrites CrossingState; 16, 32: the "FÜ" marks.
    std::int32_t ShapeFlags = 0;
    std::string AreaPrefix = "10";
    std::string ElementName = "1A";
    std::string KmText; ///< drawn by TBahnUGB only
    bool OutlineRed = false;
    bool MarkA = false; ///< the mark "A", or with OutlineRed the highlighted label

    std::string Identity() const;      ///< AreaPrefix + "U" + ElementName
    std::string ShortIdentity() const; ///< the same without the name's last character
    /// The status line from BahnUGTab.
    void IdentityClick();
    /// Opens CrossingMenu or LabelMenu when the press lies on the crossing or its label.
    void CrossingMouseDown(std::int32_t X, std::int32_t Y);

    static const ElementClassDescription& Description();

protected:
    void DrawElement(vcl::TCanvas& canvas) override;

private:
    void OpenAt(vcl::TPopupMenu& menu, std::int32_t X, std::int32_t Y) const;
};

/// The fields of both classes; the full one has TableIndex before them.
template <class T> std::vector<FieldDescription> CrossingFields() {
    return {ZOLT_FIELD(T, PopupOffsetX), ZOLT_FIELD(T, PopupOffsetY), ZOLT_FIELD(T, TrackRight),
            ZOLT_FIELD(T, CrossingX),    ZOLT_FIELD(T, StateBits),    ZOLT_FIELD(T, CrossingState),
            ZOLT_FIELD(T, ShapeFlags),   ZOLT_FIELD(T, AreaPrefix),   ZOLT_FIELD(T, ElementName),
            ZOLT_FIELD(T, KmText),       ZOLT_FIELD(T, OutlineRed),   ZOLT_FIELD(T, MarkA)};
}

inline const ElementClassDescription& TBahnUG::Description() {
    static const ElementClassDescription description =
        DescribeElement<TBahnUG>("TBahnUG")
            .Fields({ZOLT_FIELD(TBahnUG, TableIndex)})
            .Fields(CrossingFields<TBahnUG>())
            .CommandArgument(&TBahnUG::Identity)
            // "xx" until the first paint writes the identities.
            .Menu("CrossingMenu", &TBahnUG::CrossingMenu,
                  {Item("xx", &TBahnUG::CrossingIdentityItem, &TBahnUG::IdentityClick),
                   Separator(&TBahnUG::CrossingSeparatorItem),
                   Command("UE", Prompt::Write, &TBahnUG::UEItem),
                   Command("UAS", Prompt::Write, &TBahnUG::UASItem),
                   Command("UAE", Prompt::Write, &TBahnUG::UAEItem), Item("UHF", &TBahnUG::UHFItem),
                   Command("UA", Prompt::Write, &TBahnUG::UAItem), Item("UHA", &TBahnUG::UHAItem),
                   Command("AZG", Prompt::Write, &TBahnUG::AZGItem)})
            .OpenedByTheControl()
            // Its commands name the whole crossing, although its title is the short identity.
            .Menu("LabelMenu", &TBahnUG::LabelMenu,
                  {Item("xx", &TBahnUG::LabelIdentityItem), Separator(&TBahnUG::LabelSeparatorItem),
                   Command("UDE", Prompt::Write, &TBahnUG::UDEItem),
                   Command("UDA", Prompt::Write, &TBahnUG::UDAItem)})
            .OpenedByTheControl();
    return description;
}

/// The slim level crossing: a white road with a dashed centre line, the track as two lines,
/// the kilometre label and the name label; no menus.
class TBahnUGB : public TElementControl {
public:
    /// The host is not used; it keeps the element factory uniform.
    TBahnUGB(vcl::TComponent* AOwner, Host& host);

    std::int32_t PopupOffsetX = 50; ///< never read: the slim crossing opens no menu
    std::int32_t PopupOffsetY = 50;
    std::int32_t TrackRight = 0;
    std::int32_t CrossingX = 0;
    std::int32_t StateBits = 0;
    std::int32_t CrossingState = 0;
    std::int32_t ShapeFlags = 0;
    std::string AreaPrefix = "10";
    std::string ElementName = "1A";
    std::string KmText;
    bool OutlineRed = false;
    bool MarkA = false;

    static const ElementClassDescription& Description();

protected:
    void DrawElement(vcl::TCanvas& canvas) override;
};

inline const ElementClassDescription& TBahnUGB::Description() {
    static const ElementClassDescription description =
        DescribeElement<TBahnUGB>("TBahnUGB").Fields(CrossingFields<TBahnUGB>());
    return description;
}

/// The text without its last character (a whole UTF-8 code point); empty stays empty.
std::string WithoutLastCharacter(const std::string& text);
/// The name label of both crossings: " " + the name without its last character + " ".
std::string CrossingLabel(const std::string& elementName);

} // namespace zolt

#pragma GCC visibility pop
