#pragma once

#include <zolt/elements/ElementDescription.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#pragma GCC visibility push(default)

namespace zolt {

/// The panel's other items, chosen by ElementKind: a name plate with a red tag (0 and every
/// value without a figure of its own), free text (1), a scale bar (2), a marker (3), a red
/// text tag with an arrow (4), a silver arrow (5) and a lamp on a post (6). The text kinds
/// size the control to their text while they paint. Its commands replace the command line.
class TSonst : public TElementControl {
public:
    TSonst(vcl::TComponent* AOwner, Host& host);

    vcl::TMenuItem* SeparatorItem = nullptr;
    vcl::TMenuItem* LGAItem = nullptr;
    vcl::TMenuItem* LGEItem = nullptr;
    vcl::TMenuItem* AndereItem = nullptr;
    vcl::TMenuItem* SBAItem = nullptr;
    vcl::TMenuItem* ZLAItem = nullptr;
    vcl::TMenuItem* NEItem = nullptr;
    vcl::TMenuItem* TEItem = nullptr;
    std::int32_t SpareValueA = 50;
    std::int32_t SpareValueB = 50;
    std::int32_t StyleCode = 50; ///< kind 1: the font style; kind 6: lamp lit when 1
    std::int32_t SizeCode = 30;  ///< kind 1: the font size (at least 8); kinds 2, 4, 5, 6: variant
    std::int32_t ElementKind = 0;
    std::string AreaPrefix = "10";
    std::string ElementName;
    std::string NamePrefix;
    std::string ExtraText;
    vcl::TPopupMenu* Menu = nullptr;
    vcl::TMenuItem* LSAItem = nullptr;
    vcl::TMenuItem* LSEItem = nullptr;
    vcl::TMenuItem* EKItem = nullptr;
    vcl::TMenuItem* IdentityItem = nullptr;

    /// What follows "EK,": AreaPrefix + ElementName.
    std::string EKArgument() const;
    /// Clears the status line.
    void IdentityClick();
    /// A lamp (kind 6) offers only "EK-ein": the other commands are hidden when its menu opens.
    void PreparePopup();

    static const ElementClassDescription& Description();

protected:
    void DrawElement(vcl::TCanvas& canvas) override;
};

/// The fields of both classes, in their order of declaration.
template <class T> std::vector<FieldDescription> OtherElementFields() {
    return {ZOLT_FIELD(T, SpareValueA),
            ZOLT_FIELD(T, SpareValueB),
            ZOLT_FIELD(T, StyleCode),
            ZOLT_FIELD(T, SizeCode),
            ZOLT_FIELD(T, ElementKind).Named(kOtherElementKindNames),
            ZOLT_FIELD(T, AreaPrefix),
            ZOLT_FIELD(T, ElementName),
            ZOLT_FIELD(T, NamePrefix),
            ZOLT_FIELD(T, ExtraText)};
}

/// The menu of both classes; the full one has "EK-ein" before "Andere".
template <class T>
std::vector<MenuItemDescription> OtherElementMenu(MenuItemDescription identity,
                                                  std::vector<MenuItemDescription> beforeAndere) {
    std::vector<MenuItemDescription> items;
    items.push_back(std::move(identity));
    items.push_back(Separator(&T::SeparatorItem));
    items.push_back(Command("LSA", Prompt::Write, &T::LSAItem).WithoutArgument());
    items.push_back(Command("LSE", Prompt::Write, &T::LSEItem).WithoutArgument());
    items.push_back(Item("LGA", &T::LGAItem));
    items.push_back(Item("LGE", &T::LGEItem));
    for (MenuItemDescription& item : beforeAndere) {
        items.push_back(std::move(item));
    }
    items.push_back(SubMenu("Andere", &T::AndereItem,
                            {Item("SBA", &T::SBAItem), Item("ZLA", &T::ZLAItem),
                             Item("NE", &T::NEItem), Item("TE", &T::TEItem)}));
    return items;
}

inline const ElementClassDescription& TSonst::Description() {
    static const ElementClassDescription description =
        DescribeElement<TSonst>("TSonst")
            .Fields(OtherElementFields<TSonst>())
            .ReplacingCommands()
            .CommandArgument(&TSonst::EKArgument)
            // "MenuTest" until the first paint writes NamePrefix + ElementName.
            .Menu("Menu", &TSonst::Menu,
                  OtherElementMenu<TSonst>(
                      Item("MenuTest", &TSonst::IdentityItem, &TSonst::IdentityClick),
                      {Command("EK-ein", "EK", Prompt::Write, &TSonst::EKItem).Hidden()}))
            .OnPopup(&TSonst::PreparePopup);
    return description;
}

/// The same items slightly smaller, without the lamp, the operating-area frame and "EK-ein".
class TSonstB : public TElementControl {
public:
    TSonstB(vcl::TComponent* AOwner, Host& host);

    vcl::TMenuItem* SeparatorItem = nullptr;
    vcl::TMenuItem* LGAItem = nullptr;
    vcl::TMenuItem* LGEItem = nullptr;
    vcl::TMenuItem* AndereItem = nullptr;
    vcl::TMenuItem* SBAItem = nullptr;
    vcl::TMenuItem* ZLAItem = nullptr;
    vcl::TMenuItem* NEItem = nullptr;
    vcl::TMenuItem* TEItem = nullptr;
    std::int32_t SpareValueA = 50;
    std::int32_t SpareValueB = 50;
    std::int32_t StyleCode = 50;
    std::int32_t SizeCode = 30; ///< kind 1: the font size (at least 6)
    std::int32_t ElementKind = 0;
    std::string AreaPrefix = "10";
    std::string ElementName;
    std::string NamePrefix;
    std::string ExtraText; ///< also the text of kind 4
    vcl::TPopupMenu* Menu = nullptr;
    vcl::TMenuItem* LSAItem = nullptr;
    vcl::TMenuItem* LSEItem = nullptr;
    vcl::TMenuItem* IdentityItem = nullptr;

    static const ElementClassDescription& Description();

protected:
    void DrawElement(vcl::TCanvas& canvas) override;
};

inline const ElementClassDescription& TSonstB::Description() {
    static const ElementClassDescription description =
        DescribeElement<TSonstB>("TSonstB")
            .Fields(OtherElementFields<TSonstB>())
            .ReplacingCommands()
            .Menu("Menu", &TSonstB::Menu,
                  OtherElementMenu<TSonstB>(Item("MenuTest", &TSonstB::IdentityItem), {}));
    return description;
}

/// Font style of free text (kind 1) from StyleCode: 1 bold, 2 italic, 3 bold and italic,
/// 4 underline, any other value regular.
vcl::TFontStyles FreeTextStyle(std::int32_t styleCode);

} // namespace zolt

#pragma GCC visibility pop
