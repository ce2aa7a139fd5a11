/*
 * Checks the element class descriptions against the controls built from them. One test compares
 * each class's own field names with a literal table; another creates a control of each listed
 * class, walks its menus beside their descriptions and clicks the command items, reading the
 * result from the host's texts. Two probe controls defined here cover the rest: one drives a
 * description with two menus through real clicks, the other sends values of several types through
 * FieldDescription's Set and Get.
 */
#include "ElementTestSupport.h"

#include <zolt/elements/ElementClasses.h>
#include <zolt/elements/ElementDescription.h>

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace zolt::test {
namespace {

// Walks a built menu level beside its description: every item as described, held by its
// member, and every command item writing its word and the class's argument.
void ExpectBuiltAsDescribed(TElementControl& control, const ElementClassDescription& d,
                            TestHost& host, const vcl::TMenuItem& built,
                            const std::vector<MenuItemDescription>& described,
                            const std::string& where) {
    // Guards the indexing below. A fatal failure leaves only this call, so in a submenu the walk
    // still goes on with the next item of the level above.
    ASSERT_EQ(built.Count(), static_cast<int>(described.size())) << where;
    for (std::size_t i = 0; i < described.size(); ++i) {
        const MenuItemDescription& item = described[i];
        vcl::TMenuItem* actual = built.Items(static_cast<int>(i));
        const std::string at = where + " > " + item.Caption;
        EXPECT_EQ(actual->Caption, item.Caption) << at;
        EXPECT_EQ(actual->Enabled, item.Enabled) << at;
        EXPECT_EQ(actual->Visible, item.Visible) << at;
        // Holds at every depth: an item in a submenu is owned by the control too, not by the item
        // above it.
        EXPECT_EQ(actual->Owner(), &control) << at;
        if (item.Holder) {
            EXPECT_EQ(item.Holder(control), actual) << at;
        }
        EXPECT_EQ(static_cast<bool>(actual->OnClick), item.Action != ItemAction::None) << at;
        if (item.Action == ItemAction::Command) {
            // The "X" tells the two ways of writing apart. For word EK and argument 10X, a
            // replacing class leaves "EK,10X" and an appending one "XEK,10X".
            host.CommandLine.Text = "X";
            // Cleared for each item, so a prompt left by the item before cannot pass for this
            // one's.
            host.PromptText.Text.clear();
            // The handler is called directly because Click() returns false for a hidden item, and
            // hidden items are to be checked here as well.
            actual->OnClick(actual);
            const bool replaces = d.Writing == CommandWriting::Replace;
            EXPECT_EQ(host.CommandLine.Text,
                      (replaces ? "" : "X") + item.Word +
                          (item.WordOnly ? "" : "," + d.CommandArgument(control)))
                << at;
            // The prompt may stay empty only when the class appends and the item keeps the prompt;
            // a replacing class has to write one even for Prompt::Keep.
            EXPECT_EQ(host.PromptText.Text.empty(), !replaces && item.PromptMode == Prompt::Keep)
                << at;
        }
        // A leaf ends the recursion: its described list is empty, so the call checks that nothing
        // was built below it and returns.
        ExpectBuiltAsDescribed(control, d, host, *actual, item.Items, at);
    }
}

// Each class's own fields in the order it declares them, which is the order of a scene's
// state; the B classes share blocks of their full sibling's list.
TEST(ElementDescriptionTest, EveryClassListsItsFieldsInTheOrderOfDeclaration) {
    // The map makes the order of the classes irrelevant, while the vectors compare field order
    // strictly. A field added to a class must be entered here at the same position.
    const std::map<std::string, std::vector<std::string>> expected{
        {"THauptgleis",
         {"AreaPrefix", "ElementName", "TrainNumber", "TableIndex", "FigureMode", "StateBits",
          "NumberColour", "EndSectionColoured", "CircleRight", "CircleLeft", "PlainEndMark",
          "ArrowRight", "ArrowLeft"}},
        {"THauptgleisB",
         {"AreaPrefix", "ElementName", "TrainNumber", "FigureMode", "StateBits", "NumberColour"}},
        {"TWeiche",
         {"TableIndex", "SpareValueA", "SpareValueB", "PointsOffset", "StraightLength",
          "BranchLength", "BranchRows", "ShapeCode", "LiesLeft", "SetLegJoined",
          "PointsHighlighted", "LabelOnRed", "LabelGreen", "AreaPrefix", "ElementName",
          "StateBits"}},
        {"TWeicheB",
         {"TableIndex", "SpareValueA", "SpareValueB", "PointsOffset", "StraightLength",
          "BranchLength", "BranchRows", "ShapeCode", "LiesLeft", "AreaPrefix", "ElementName",
          "StateBits"}},
        {"TSignal",
         {"TableIndex", "SpareValueA", "SpareValueB", "MastLength", "Orientation", "SignalKind",
          "StateBits", "Aspect", "DistantAspect", "IndicatorState", "SbState", "Ee1State",
          "Ee2State", "MarkBox", "NameHighlight", "Selected", "AreaPrefix", "ElementName"}},
        {"TSignalB",
         {"SpareValueA", "SpareValueB", "MastLength", "Orientation", "SignalKind", "StateBits",
          "Aspect", "DistantAspect", "IndicatorState", "SbState", "Ee1State", "Ee2State",
          "Selected", "AreaPrefix", "ElementName"}},
        {"TSonst",
         {"SpareValueA", "SpareValueB", "StyleCode", "SizeCode", "ElementKind", "AreaPrefix",
          "ElementName", "NamePrefix", "ExtraText"}},
        {"TSonstB",
         {"SpareValueA", "SpareValueB", "StyleCode", "SizeCode", "ElementKind", "AreaPrefix",
          "ElementName", "NamePrefix", "ExtraText"}},
        {"TStrecke",
         {"SpareValueA", "SpareValueB", "LineState", "Mirrored", "AreaPrefix", "ElementName"}},
        {"TStreckeB", {"SpareValueA", "SpareValueB", "LineState", "Mirrored"}},
        {"TBahnUG",
         {"TableIndex", "PopupOffsetX", "PopupOffsetY", "TrackRight", "CrossingX", "StateBits",
          "CrossingState", "ShapeFlags", "AreaPrefix", "ElementName", "KmText", "OutlineRed",
          "MarkA"}},
        {"TBahnUGB",
         {"PopupOffsetX", "PopupOffsetY", "TrackRight", "CrossingX", "StateBits", "CrossingState",
          "ShapeFlags", "AreaPrefix", "ElementName", "KmText", "OutlineRed", "MarkA"}},
        {"TGleis",
         {"TableIndex", "ShapeCode", "StateBits", "SpareValue", "LeftY", "RightY", "BendX",
          "TrackLength", "AreaPrefix", "ElementName"}},
        {"TGleisB",
         {"ShapeCode", "StateBits", "SpareValue", "LeftY", "RightY", "BendX", "TrackLength",
          "AreaPrefix", "ElementName"}},
    };
    // The size finds table entries whose class is no longer listed; the lookup in the loop finds
    // classes the table lacks.
    ASSERT_EQ(ElementClasses().size(), expected.size());
    for (const ElementClassDescription* d : ElementClasses()) {
        std::vector<std::string> names;
        // Skips the leading geometry entries, so only the class's own fields are compared. A list
        // no longer than those entries yields no names and fails, since no table entry is empty.
        for (std::size_t i = ElementClassDescription::kGeometryFields; i < d->Fields.size(); ++i) {
            names.push_back(d->Fields[i].Name);
        }
        // Must come before at(), which would throw for an unknown name instead of reporting the
        // class.
        ASSERT_TRUE(expected.contains(d->Name)) << d->Name;
        EXPECT_EQ(names, expected.at(d->Name)) << d->Name;
    }
}

TEST(ElementDescriptionTest, EveryClassBuildsTheMenusItDescribes) {
    for (const ElementClassDescription* d : ElementClasses()) {
        // Declared before the control, which is given a reference to it, so that the control is
        // destroyed first.
        TestHost host;
        const std::unique_ptr<TElementControl> control(d->Create(nullptr, host));
        for (const MenuDescription& menu : d->Menus) {
            vcl::TPopupMenu* built = menu.Of(*control);
            ASSERT_NE(built, nullptr) << d->Name << "." << menu.Name;
            // Compares both ways: an attached menu must be the control's PopupMenu, and one that
            // is not attached must not be.
            EXPECT_EQ(control->PopupMenu == built, menu.Attached) << d->Name << "." << menu.Name;
            EXPECT_EQ(static_cast<bool>(built->OnPopup), static_cast<bool>(menu.OnPopup));
            ExpectBuiltAsDescribed(*control, *d, host, built->Items(), menu.Items,
                                   d->Name + "." + menu.Name);
        }
        // With no menus described the loop above checks nothing, so this makes sure the class did
        // not attach one anyway.
        if (d->Menus.empty()) {
            EXPECT_EQ(control->PopupMenu, nullptr) << d->Name;
        }
    }
}

// What no finished class uses yet: commands that replace the command line, a word written
// alone, a hidden item shown before the menu opens, and a second menu the control opens
// itself.
class ReplacingProbe : public TElementControl {
public:
    ReplacingProbe(vcl::TComponent* owner, Host& host) : TElementControl(owner, host) {
        // Runs in the constructor body, after the member initialisers below. Any earlier, and
        // their nullptr would overwrite the pointers that BuildMenus stores.
        BuildMenus(Description());
    }

    // These pointers are filled by BuildMenus through the member pointers in Description(), which
    // is how the test reaches single items without searching the menus.
    vcl::TPopupMenu* Menu = nullptr;
    vcl::TMenuItem* IdentityItem = nullptr;
    vcl::TMenuItem* LSAItem = nullptr;
    vcl::TMenuItem* EKItem = nullptr;
    vcl::TPopupMenu* LabelMenu = nullptr;
    vcl::TMenuItem* UDEItem = nullptr;
    std::string AreaPrefix = "10";
    std::string ElementName = "X";

    // Evaluated at each click, not when the menus are built, so a later change of ElementName
    // shows in the next command.
    std::string Argument() const { return AreaPrefix + ElementName; }
    void IdentityClick() { ShowStatusLine("Probe " + Argument()); }
    // Undoes the Hidden() of the description when the menu opens. Nothing hides the item again
    // afterwards.
    void PreparePopup() { EKItem->Visible = true; }

    static const ElementClassDescription& Description() {
        // Built once, on the first call, and kept for the rest of the program, so the returned
        // reference stays valid. OnPopup and OpenedByTheControl apply to the Menu call just before
        // them. Where a command has two texts, the first is the caption and the second the word
        // written: "EK-ein" writes EK.
        static const ElementClassDescription description =
            DescribeElement<ReplacingProbe>("ReplacingProbe")
                .Fields({{"AreaPrefix", &ReplacingProbe::AreaPrefix},
                         {"ElementName", &ReplacingProbe::ElementName}})
                .ReplacingCommands()
                .CommandArgument(&ReplacingProbe::Argument)
                .Menu("Menu", &ReplacingProbe::Menu,
                      {Item("MenuTest", &ReplacingProbe::IdentityItem,
                            &ReplacingProbe::IdentityClick),
                       Item("-"),
                       Command("LSA", Prompt::Write, &ReplacingProbe::LSAItem).WithoutArgument(),
                       Command("EK-ein", "EK", Prompt::Write, &ReplacingProbe::EKItem).Hidden()})
                .OnPopup(&ReplacingProbe::PreparePopup)
                .Menu("LabelMenu", &ReplacingProbe::LabelMenu,
                      {Command("UDE", Prompt::Write, &ReplacingProbe::UDEItem)})
                .OpenedByTheControl();
        return description;
    }

protected:
    void DrawElement(vcl::TCanvas&) override {}
};

TEST(ElementDescriptionTest, ReplacingCommandsHiddenItemsAndMenusTheControlOpens) {
    TestHost host;
    ReplacingProbe probe(nullptr, host);
    // Of the two menus only the first becomes the PopupMenu, since LabelMenu is marked as opened
    // by the control.
    EXPECT_EQ(probe.PopupMenu, probe.Menu);
    EXPECT_EQ(probe.IdentityItem->Caption, "MenuTest");
    EXPECT_EQ(probe.Menu->Items().Items(1)->Caption, "-");

    // A leftover command makes the replacement visible: none of it may remain, and WithoutArgument
    // leaves the word with neither comma nor argument.
    host.CommandLine.Text = "FAE,10G1";
    EXPECT_TRUE(probe.LSAItem->Click());
    EXPECT_EQ(host.CommandLine.Text, "LSA");
    EXPECT_TRUE(host.ProcessButton.Enabled && host.CancelButton.Enabled);
    EXPECT_EQ(host.PromptText.Text, "\"Verarbeiten\" BEDIENEN");

    EXPECT_FALSE(probe.EKItem->Click()) << "hidden until the menu opens";
    // Runs PreparePopup, without which the next click would be refused like the one before.
    probe.Menu->DoPopup();
    EXPECT_TRUE(probe.EKItem->Click());
    EXPECT_EQ(host.CommandLine.Text, "EK,10X");

    // Changed after the menus were built, to show that the argument is read at the click: 10X
    // becomes 10Y.
    probe.ElementName = "Y";
    EXPECT_TRUE(probe.UDEItem->Click());
    EXPECT_EQ(host.CommandLine.Text, "UDE,10Y");
    EXPECT_EQ(probe.LabelMenu->OnPopup, nullptr);

    // A plain Item calls the method it was given instead of writing a command, so the result
    // appears in the status line.
    EXPECT_TRUE(probe.IdentityItem->Click());
    EXPECT_EQ(host.StatusText.Text, "Probe 10Y");
}

// Fields of every width the host's items and later families use.
class TypedProbe : public TElementControl {
public:
    using TElementControl::TElementControl;

    // The start values differ from those the test sets first, so a Set that did nothing would be
    // noticed.
    std::int16_t Small = 7;
    std::uint8_t Byte = 0;
    bool Flag = false;
    std::string Text = "a";

protected:
    void DrawElement(vcl::TCanvas&) override {}
};

TEST(FieldDescriptionTest, ValuesAreTypedAndRangeChecked) {
    TestHost host;
    TypedProbe probe(nullptr, host);
    // The kind and range follow from the member's type: std::int16_t gives -32768 to 32767,
    // std::uint8_t gives 0 to 255.
    const FieldDescription small{"Small", &TypedProbe::Small};
    const FieldDescription byte{"Byte", &TypedProbe::Byte};
    const FieldDescription flag{"Flag", &TypedProbe::Flag};
    const FieldDescription text{"Text", &TypedProbe::Text};

    // Integers travel as std::int64_t whatever the member's width. The values written lie on the
    // edge of each range, which must still be accepted.
    small.Set(probe, std::int64_t{-32768});
    byte.Set(probe, std::int64_t{255});
    flag.Set(probe, true);
    text.Set(probe, std::string("Ä"));
    EXPECT_EQ(small.Get(probe), FieldValue(std::int64_t{-32768}));
    EXPECT_EQ(byte.Get(probe), FieldValue(std::int64_t{255}));
    EXPECT_EQ(flag.Get(probe), FieldValue(true));
    EXPECT_EQ(text.Get(probe), FieldValue(std::string("Ä")));

    // Holds values just outside each range, such as 256 for a byte, and values of the wrong type.
    // Booleans and integers are not converted into each other: true is refused by an integer field
    // and 1 by a flag.
    const struct {
        const FieldDescription& field;
        FieldValue value;
        const char* message;
    } refused[] = {
        {small, std::int64_t{32768}, "erwartet eine ganze Zahl von -32768 bis 32767"},
        {small, true, "erwartet eine ganze Zahl von -32768 bis 32767"},
        {byte, std::int64_t{-1}, "erwartet eine ganze Zahl von 0 bis 255"},
        {byte, std::int64_t{256}, "erwartet eine ganze Zahl von 0 bis 255"},
        {flag, std::int64_t{1}, "erwartet true oder false"},
        {text, std::int64_t{4711}, "erwartet eine Zeichenkette"},
    };
    for (const auto& r : refused) {
        // Reaching ADD_FAILURE means that Set accepted the value. An exception of another type is
        // not caught here and fails the test.
        try {
            r.field.Set(probe, r.value);
            ADD_FAILURE() << r.field.Name << " took a value it cannot hold";
        } catch (const FieldValueError& e) {
            // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
            EXPECT_STREQ(e.what(), r.message) << r.field.Name;
        }
    }
    // A refused value leaves the field as it was.
    EXPECT_EQ(probe.Small, -32768);
    // A 256 cut down to eight bits would show up here as 0.
    EXPECT_EQ(probe.Byte, 255);
    EXPECT_TRUE(probe.Flag);
    EXPECT_EQ(probe.Text, "Ä");
    // The range text comes from the type alone, with no field or control needed.
    EXPECT_EQ(KindOf<std::int32_t>().Expected(), "eine ganze Zahl von -2147483648 bis 2147483647");
}

} // namespace
} // namespace zolt::test
