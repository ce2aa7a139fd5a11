#pragma once

#include "elements/ElementDescription.h"

#include <cstdint>
#include <string>

namespace zolt {

// The panel's other items, chosen by ElementKind: a name plate with a red tag (0 and every
// value without a figure of its own), free text (1), a scale bar (2), a marker (3), a red
// text tag with an arrow (4), a silver arrow (5) and a lamp on a post (6). The text kinds
// size the control to their text while they paint. Its commands replace the command line.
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
    std::int32_t StyleCode = 50; // kind 1: the font style; kind 6: lamp lit when 1
    std::int32_t SizeCode = 30;  // kind 1: the font size (at least 8); kinds 2, 4, 5, 6: variant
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

    // What follows "EK,": AreaPrefix + ElementName.
    std::string EKArgument() const;
    // Clears the status line.
    void IdentityClick();
    // A lamp (kind 6) offers only "EK-ein": the other commands are hidden when its menu opens.
    void PreparePopup();

    static const ElementClassDescription& Description();

protected:
    void DrawElement(vcl::TCanvas& canvas) override;
};

inline const ElementClassDescription& TSonst::Description() {
    static const ElementClassDescription description =
        DescribeElement<TSonst>("TSonst")
            .Fields({{"SpareValueA", &TSonst::SpareValueA},
                     {"SpareValueB", &TSonst::SpareValueB},
                     {"StyleCode", &TSonst::StyleCode},
                     {"SizeCode", &TSonst::SizeCode},
                     {"ElementKind", &TSonst::ElementKind},
                     {"AreaPrefix", &TSonst::AreaPrefix},
                     {"ElementName", &TSonst::ElementName},
                     {"NamePrefix", &TSonst::NamePrefix},
                     {"ExtraText", &TSonst::ExtraText}})
            .ReplacingCommands()
            .CommandArgument(&TSonst::EKArgument)
            // "MenuTest" until the first paint writes NamePrefix + ElementName.
            .Menu("Menu", &TSonst::Menu,
                  {Item("MenuTest", &TSonst::IdentityItem, &TSonst::IdentityClick),
                   Separator(&TSonst::SeparatorItem),
                   Command("LSA", Prompt::Write, &TSonst::LSAItem).WithoutArgument(),
                   Command("LSE", Prompt::Write, &TSonst::LSEItem).WithoutArgument(),
                   Item("LGA", &TSonst::LGAItem), Item("LGE", &TSonst::LGEItem),
                   Command("EK-ein", "EK", Prompt::Write, &TSonst::EKItem).Hidden(),
                   SubMenu("Andere", &TSonst::AndereItem,
                           {Item("SBA", &TSonst::SBAItem), Item("ZLA", &TSonst::ZLAItem),
                            Item("NE", &TSonst::NEItem), Item("TE", &TSonst::TEItem)})})
            .OnPopup(&TSonst::PreparePopup);
    return description;
}

// The same items slightly smaller, without the lamp, the operating-area frame and "EK-ein".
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
    std::int32_t SizeCode = 30; // kind 1: the font size (at least 6)
    std::int32_t ElementKind = 0;
    std::string AreaPrefix = "10";
    std::string ElementName;
    std::string NamePrefix;
    std::string ExtraText; // also the text of kind 4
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
            .Fields({{"SpareValueA", &TSonstB::SpareValueA},
                     {"SpareValueB", &TSonstB::SpareValueB},
                     {"StyleCode", &TSonstB::StyleCode},
                     {"SizeCode", &TSonstB::SizeCode},
                     {"ElementKind", &TSonstB::ElementKind},
                     {"AreaPrefix", &TSonstB::AreaPrefix},
                     {"ElementName", &TSonstB::ElementName},
                     {"NamePrefix", &TSonstB::NamePrefix},
                     {"ExtraText", &TSonstB::ExtraText}})
            .ReplacingCommands()
            .Menu("Menu", &TSonstB::Menu,
                  {Item("MenuTest", &TSonstB::IdentityItem), Separator(&TSonstB::SeparatorItem),
                   Command("LSA", Prompt::Write, &TSonstB::LSAItem).WithoutArgument(),
                   Command("LSE", Prompt::Write, &TSonstB::LSEItem).WithoutArgument(),
                   Item("LGA", &TSonstB::LGAItem), Item("LGE", &TSonstB::LGEItem),
                   SubMenu("Andere", &TSonstB::AndereItem,
                           {Item("SBA", &TSonstB::SBAItem), Item("ZLA", &TSonstB::ZLAItem),
                            Item("NE", &TSonstB::NEItem), Item("TE", &TSonstB::TEItem)})});
    return description;
}

// Font style of free text (kind 1) from StyleCode: 1 bold, 2 italic, 3 bold and italic,
// 4 underline, any other value regular.
vcl::TFontStyles FreeTextStyle(std::int32_t styleCode);

} // namespace zolt
