/*
 * Plays short action lists against a panel of signals and checks what they leave behind: host
 * fields, selections, the event list and, in one test, the drawing operations. RunSignals builds a
 * new panel for each call, so the actions of one run build on each other while separate runs share
 * nothing. Events keep the order in which things happened, which tells a click that changed the
 * entry from one that only repainted.
 */
#include <zolt/panel/Scene.h>
#include <zolt/panel/Script.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zolt::test {
namespace {

// Two signals, 10A and 12B, on a panel; the scene's actions as given.
Json RunSignals(const char* actions, OpsLog* ops = nullptr, const char* host = "{}") {
    // Actions address the elements by position. Element 0 keeps its defaults and shows up as 10A,
    // element 1 as 12B, and element 2, which sets only its ElementName, as 10C.
    const Scene scene{"scene.json",
                      {},
                      Json{{"host", Json::parse(host)},
                           {"elements", Json::parse(R"([{"class": "TSignal"},
                                {"class": "TSignal", "Left": 100, "AreaPrefix": "12",
                                 "ElementName": "B"},
                                {"class": "TSignalB", "Left": 200, "SignalKind": 8,
                                 "Orientation": 2, "ElementName": "C"}])")},
                           {"actions", Json::parse(actions)}}};
    const auto panel = BuildPanel(scene, StandardElements());
    return RunScript(scene, *panel, ops);
}

// Looks at the top level of a menu only and keeps its order; separators count as visible items and
// appear as "-".
std::vector<std::string> VisibleCaptions(const Json& items) {
    std::vector<std::string> captions;
    for (const Json& item : items) {
        if (item["visible"] == true) {
            captions.push_back(item["caption"]);
        }
    }
    return captions;
}

TEST(SignalScriptTest, ClickStartsARouteAndTheRouteMenuCompletesIt) {
    const Json state = RunSignals(R"([{"click": 0}, {"popup": 1}, {"menu": [1, "Andere", "F"]},
                                      {"click": 0}])");
    EXPECT_EQ(state["host"]["CommandLine"], "F,10A.12B");
    EXPECT_EQ(state["host"]["RouteEntryStage"], 2);
    EXPECT_EQ(state["host"]["ProcessButton"]["Enabled"], true);
    EXPECT_EQ(state["host"]["CancelButton"]["Enabled"], true);
    EXPECT_EQ(state["host"]["PromptText"], "\"Verarbeiten\" BEDIENEN");
    EXPECT_EQ(state["elements"][0]["Selected"], true);
    EXPECT_EQ(state["elements"][1]["Selected"], true);

    const Json& events = state["events"];
    // Four actions leave five events, because the menu choice is logged first and the repaint of
    // signal 1 that it causes follows as an event of its own.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0], Json::parse(R"({"repaint": 0})"));
    EXPECT_EQ(events[1]["popup"], 1);
    EXPECT_EQ(VisibleCaptions(events[1]["items"]),
              (std::vector<std::string>{"12B", "-", "FP", "D-Weg", "U-Weg", "MW", "Andere"}));
    EXPECT_EQ(events[2], Json::parse(R"({"menu": [1, "Andere", "F"], "clicked": true})"));
    EXPECT_EQ(events[3], Json::parse(R"({"repaint": 1})"));
    // Stage 2: the third click only repaints.
    EXPECT_EQ(events[4], Json::parse(R"({"repaint": 0})"));
}

TEST(SignalScriptTest, TheSignalMenuReturnsWhenTheSceneResetsTheEntry) {
    // The script leaves the globals as the controls leave them; a scene resets them itself.
    const Json state = RunSignals(R"([{"click": 0}, {"click": 1},
        {"host": {"RouteEntryStage": 0, "CommandLine": ""}}, {"menu": [1, "Andere", "FHA"]}])");
    // The host action has cleared stage and command line, so the choice applies to signal 1 alone
    // and nothing of the two clicks is left in the text.
    EXPECT_EQ(state["host"]["CommandLine"], "FHA,12B");
    EXPECT_EQ(state["elements"][0]["Selected"], true) << "only the host clears a selection";
}

TEST(SignalScriptTest, ShuntToggleRepaintsTheSecondViewAndTurnsTheNextStartIntoShunting) {
    OpsLog ops;
    const Json state =
        RunSignals(R"([{"menu": [0, "R"]}, {"popup": 0}, {"set": [1, {"SignalKind": 4}]},
                       {"click": 1}])",
                   &ops);
    EXPECT_EQ(state["host"]["ShuntMode"], 1);
    // The menu choice on signal 0 has set ShuntMode to 1, so the click on signal 1 writes its name
    // with a trailing "-"; ordinary routes join their two signals with "." instead.
    EXPECT_EQ(state["host"]["CommandLine"], "12B-");
    EXPECT_EQ(state["events"][1], Json::parse(R"({"repaintViewTable": 1})"));
    EXPECT_EQ(VisibleCaptions(state["events"][2]["items"]),
              (std::vector<std::string>{"10A", "-", "HaGT", "Z", "FPÜ", "Stellen", "Andere"}));
    // The repaint after the click draws the selection frame in blue, pen width 2.
    const Json last = Json::parse(ops.Lines().back());
    EXPECT_EQ(last["element"], 1);
    EXPECT_EQ(last["op"], "LineTo");
    EXPECT_EQ(last["pen"], Json::parse(R"({"color": "#0000ff", "width": 2})"));
}

TEST(SignalScriptTest, CompactKind8TakesPartOnlyWhileTheHostEnablesIt) {
    const Json refused = RunSignals(R"([{"click": 2}])");
    EXPECT_EQ(refused["host"]["CommandLine"], "");
    // A refused click leaves no event at all, not even a repaint.
    EXPECT_EQ(refused["events"], Json::array());

    const Json accepted =
        RunSignals(R"([{"click": 2}, {"click": 0}])", nullptr, R"({"SignalKind8Enabled": 1})");
    // Starting at the compact signal makes this a shunting entry, joined by "-" and flagged in
    // ShuntRouteEntry, although no action switched the shunt mode on.
    EXPECT_EQ(accepted["host"]["CommandLine"], "10C-10A");
    EXPECT_EQ(accepted["host"]["ShuntRouteEntry"], 1);
}

} // namespace
} // namespace zolt::test
