#include <zolt/elements/ElementClasses.h>
#include <zolt/elements/Gleis.h>
#include <zolt/elements/Signal.h>
#include <zolt/elements/Sonst.h>
#include <zolt/panel/Panel.h>
#include <zolt/panel/Scene.h>

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace zolt::test {
namespace {

std::unique_ptr<Panel> SceneOf(const std::string& element) {
    const Scene scene{"scene.json", {}, Json::parse(R"({"elements": [)" + element + "]}")};
    return BuildPanel(scene, StandardElements());
}

struct NamedCase {
    const char* Element;
    const char* Field;
    std::int64_t Value; // what the control's field holds
    Json Shown;         // what the state shows
};

// A scene gives a coded value by name or by number; the state shows it by its name where it
// has one, else as the number, which draws as the family says.
TEST(NamedValues, ScenesTakeNamesOrNumbersAndTheStateShowsTheName) {
    const NamedCase cases[] = {
        {R"({"class": "TSignal", "Aspect": "Green"})", "Aspect", SignalAspect::Green, "Green"},
        {R"({"class": "TSignal", "Aspect": 3})", "Aspect", 3, "RedWhiteBlock"},
        {R"({"class": "TSignal", "Aspect": 7})", "Aspect", 7, 7},
        {R"({"class": "TSignalB", "SignalKind": "TwoWayMark"})", "SignalKind", 8, "TwoWayMark"},
        {R"({"class": "TGleis", "ShapeCode": "WhiteStraight"})", "ShapeCode", 8, "WhiteStraight"},
        {R"({"class": "TGleisB", "StateBits": 9})", "StateBits", 9, 9},
        {R"({"class": "THauptgleis", "FigureMode": "DashedWhite"})", "FigureMode", 2,
         "DashedWhite"},
        {R"({"class": "TStrecke", "LineState": "RedLeft"})", "LineState", 3, "RedLeft"},
        {R"({"class": "TSonst", "ElementKind": "Lamp"})", "ElementKind", 6, "Lamp"},
    };
    for (const NamedCase& c : cases) {
        SCOPED_TRACE(c.Element);
        const auto panel = SceneOf(c.Element);
        const PanelElement& element = panel->Elements().at(0);
        EXPECT_EQ(element.Class->FindField(c.Field)->Get(*element.Control), FieldValue(c.Value));
        EXPECT_EQ(Panel::ElementState(element)[c.Field], c.Shown);
    }
}

TEST(NamedValues, AnUnknownNameIsRefusedWithTheNamesThereAre) {
    try {
        SceneOf(R"({"class": "TSignal", "Aspect": "Grün"})");
        FAIL() << "accepted";
    } catch (const SceneError& e) {
        EXPECT_STREQ(e.what(), "scene.json: elements[0].Aspect: erwartet eine ganze Zahl von "
                               "-2147483648 bis 2147483647 oder einer der Namen Red, Green, "
                               "GreenWhiteLamp, RedWhiteBlock");
    }
}

// The names are for people: each names one value of its field, and no two share a name.
TEST(NamedValues, EveryNameStandsForOneValueInItsFieldsRange) {
    int named = 0;
    for (const ElementClassDescription* elementClass : ElementClasses()) {
        for (const FieldDescription& field : elementClass->Fields) {
            std::set<std::string> names;
            std::set<std::int64_t> values;
            for (const ValueName& value : field.Kind.Names) {
                SCOPED_TRACE(elementClass->Name + "." + field.Name + " " + value.Name);
                EXPECT_TRUE(names.insert(value.Name).second);
                EXPECT_TRUE(values.insert(value.Value).second);
                EXPECT_GE(value.Value, field.Kind.Min);
                EXPECT_LE(value.Value, field.Kind.Max);
                ++named;
            }
        }
    }
    EXPECT_GT(named, 0);
}

} // namespace
} // namespace zolt::test
