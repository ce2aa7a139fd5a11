/*
 * Checks that host items survive the way from JSON into a host window and back, and that bad
 * values are refused with an exact message. Items enter through a scene or directly through
 * ApplyHostItems, and HostState writes them out in a form that can be applied again.
 */
#include <zolt/panel/Panel.h>
#include <zolt/panel/Scene.h>

#include <gtest/gtest.h>

namespace zolt::test {
namespace {

// Every host item away from its default, in the form a state dump shows it.
const char* const kEveryItem = R"({"CommandLine": "FAE,10G1", "ProcessButton": {"Enabled": true},
    "CancelButton": {"Enabled": true}, "PromptText": "\"Verarbeiten\" BEDIENEN",
    "StatusText": "Gleis Index 1", "ShowBlock": true, "ShowGleis": true, "ShowWeiche": true,
    "ShowSignal": true, "ShowSonst": true, "RouteEntryStage": -2, "StatusTextState": 8,
    "ShuntMode": 1, "ShuntRouteEntry": 255, "SignalKind8Enabled": 3, "LineElFlagA": 4,
    "LineElFlagB": 5, "ViewTable": 7, "FormLeft": -100, "FormTop": 2147483647})";

TEST(HostItemsTest, EveryItemRoundTripsThroughSceneAndStateDump) {
    const Json items = Json::parse(kEveryItem);
    // The inner pair becomes one member, so the scene's document reads {"host": {...}}.
    const Scene scene{"scene.json", {}, Json{{"host", items}}};
    const auto panel = BuildPanel(scene, StandardElements());
    EXPECT_EQ(HostState(panel->HostWindow()), items);
    // Read from the host itself, since a dump alone would not show two errors that cancel out
    // between reading and writing.
    EXPECT_EQ(panel->HostWindow().ViewTable.Size, 7);
    EXPECT_EQ(panel->HostWindow().FormTop, 2147483647);

    Panel other;
    ApplyHostItems(other.HostWindow(), HostState(panel->HostWindow()), "host");
    EXPECT_EQ(HostState(other.HostWindow()), items);
}

TEST(HostItemsTest, ButtonsMayBeGivenAsPlainBooleans) {
    Panel panel;
    ApplyHostItems(panel.HostWindow(), Json::parse(R"({"ProcessButton": true})"), "host");
    EXPECT_TRUE(panel.HostWindow().ProcessButton.Enabled);
    // The short form is for input only: the dump writes the object form whichever was given.
    EXPECT_EQ(HostState(panel.HostWindow())["ProcessButton"], Json::parse(R"({"Enabled": true})"));
}

TEST(HostItemsTest, ItemsAreTypedAndRangeChecked) {
    // The numbers lie one past their upper limits, 256 over 255 and 32768 over 32767; a 1 does not
    // pass for true, nor null for an empty text.
    const struct {
        const char* Items;
        const char* Message;
    } cases[] = {
        {R"({"ViewTable": 256})", "host.ViewTable: erwartet eine ganze Zahl von 0 bis 255"},
        {R"({"RouteEntryStage": 32768})",
         "host.RouteEntryStage: erwartet eine ganze Zahl von -32768 bis 32767"},
        {R"({"ShowGleis": 1})", "host.ShowGleis: erwartet true oder false"},
        {R"({"StatusText": null})", "host.StatusText: erwartet eine Zeichenkette"},
        {R"({"CancelButton": {"Visible": true}})",
         "host.CancelButton: unbekannter Eintrag \"Visible\" eines Knopfs"},
    };
    for (const auto& c : cases) {
        Panel panel;
        try {
            ApplyHostItems(panel.HostWindow(), Json::parse(c.Items), "host");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.Items << " was taken";
        } catch (const SceneError& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
}

} // namespace
} // namespace zolt::test
