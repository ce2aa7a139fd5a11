/*
 * Runs scripted scenes against two small controls and checks the outcome as JSON state or as an
 * error message. PopupProbe covers menus: caption paths, visibility set just before opening, and
 * the events that clicks and repaints leave behind. DrawProbe covers the limits on drawing. A
 * registry holding only the probe goes to BuildPanel, and RunScript then plays the actions on the
 * finished panel, with an ops log or null as its last argument.
 */
#include <zolt/panel/Scene.h>
#include <zolt/panel/Script.h>

#include <gtest/gtest.h>

namespace zolt::test {
namespace {

// A control whose menu changes before every opening, as the signal's does: in a route
// entry the second "Andere" replaces the first. Its "Repaint" item repaints a view.
class PopupProbe : public TElementControl {
public:
    PopupProbe(vcl::TComponent* owner, Host& host) : TElementControl(owner, host) {
        Width = 20;
        Height = 10;
        // Creates the menu from the description and fills the item pointers below. It has to run
        // before PreparePopup, which dereferences two of them; the null initialisers are applied
        // before this body, so they do not undo it.
        BuildMenus(Description());
    }

    vcl::TPopupMenu* Menu = nullptr;
    vcl::TMenuItem* RepaintItem = nullptr;
    vcl::TMenuItem* AndereItem = nullptr;
    vcl::TMenuItem* FAItem = nullptr;
    vcl::TMenuItem* RouteAndereItem = nullptr;
    vcl::TMenuItem* FItem = nullptr;
    std::int32_t Openings = 0;
    // 0 hides both "Andere", 2 shows both; any other value shows the one of the stage.
    std::int32_t AndereShown = 1;
    std::string ElementName = "P";

    void PreparePopup() {
        ++Openings;
        // With AndereShown 1, stage 0 shows the first "Andere" and any other stage the second, so
        // the same caption leads to FA or to F.
        const bool route = host.Globals.RouteEntryStage != 0;
        AndereItem->Visible = AndereShown == 2 || (AndereShown != 0 && !route);
        RouteAndereItem->Visible = AndereShown == 2 || (AndereShown != 0 && route);
    }
    void RepaintView() { host.ViewTable.Repaint(1); }

    static const ElementClassDescription& Description() {
        // Built once, on first use, and shared by all instances. The menu order matters to the
        // tests, which address the two "Andere" as items 1 and 2.
        static const ElementClassDescription description =
            DescribeElement<PopupProbe>("PopupProbe")
                .Fields({{"Openings", &PopupProbe::Openings},
                         {"AndereShown", &PopupProbe::AndereShown},
                         {"ElementName", &PopupProbe::ElementName}})
                .CommandArgument(&PopupProbe::ElementName)
                .Menu("Menu", &PopupProbe::Menu,
                      {Item("Repaint", &PopupProbe::RepaintItem, &PopupProbe::RepaintView),
                       SubMenu("Andere", &PopupProbe::AndereItem,
                               {Command("FA", Prompt::Keep, &PopupProbe::FAItem)}),
                       SubMenu("Andere", &PopupProbe::RouteAndereItem,
                               {Command("F", Prompt::Keep, &PopupProbe::FItem)})
                           .Hidden()})
                .OnPopup(&PopupProbe::PreparePopup);
        return description;
    }

protected:
    void DrawElement(vcl::TCanvas&) override {}
};

Json RunProbeScene(const char* document) {
    ElementRegistry registry;
    registry.Add(PopupProbe::Description());
    const Scene scene{"scene.json", {}, Json::parse(document)};
    const auto panel = BuildPanel(scene, registry);
    return RunScript(scene, *panel, nullptr);
}

TEST(ScriptRunnerTest, MenusRunTheirOnPopupBeforeTheyOpenAndBeforeAnItemIsPicked) {
    const Json state = RunProbeScene(R"({"elements": [{"class": "PopupProbe"}], "actions": [
        {"menu": [0, "Andere", "FA"]}, {"host": {"RouteEntryStage": 1}},
        {"menu": [0, "Andere", "F"]}, {"popup": 0}]})");
    // Each command is its name, a comma and the ElementName "P". With Prompt::Keep the next one is
    // appended directly, so FA,P and F,P become FA,PF,P.
    EXPECT_EQ(state["host"]["CommandLine"], "FA,PF,P");
    // Two menu actions and one popup prepare the menu once each.
    EXPECT_EQ(state["elements"][0]["Openings"], 3);
    // Setting a host value records no event, so the popup is at index 2, right after the two
    // clicks.
    const Json& popup = state["events"][2];
    ASSERT_EQ(popup["popup"], 0);
    EXPECT_EQ(popup["items"][1]["visible"], false);
    EXPECT_EQ(popup["items"][2]["visible"], true);
}

TEST(ScriptRunnerTest, ACaptionPathThatVisibilityDoesNotDecideIsAnError) {
    const struct {
        int AndereShown;
        const char* Message;
    } cases[] = {
        {2, "scene.json: actions[0].menu: der Pfad ist mehrdeutig: 2 Einträge \"Andere\" unter "
            "\"(Menü)\", 2 davon sichtbar"},
        {0, "scene.json: actions[0].menu: der Pfad ist mehrdeutig: 2 Einträge \"Andere\" unter "
            "\"(Menü)\", keiner sichtbar"},
    };
    for (const auto& c : cases) {
        Json scene = Json::parse(R"({"elements": [{"class": "PopupProbe"}],
                                     "actions": [{"menu": [0, "Andere", "FA"]}]})");
        // The value goes in as an ordinary field. The menu action then runs PreparePopup, which
        // shows both entries or neither, and the path cannot be decided.
        scene["elements"][0]["AndereShown"] = c.AndereShown;
        try {
            RunProbeScene(scene.dump().c_str());
            ADD_FAILURE() << "an ambiguous path was taken";
        } catch (const SceneError& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
}

TEST(ScriptRunnerTest, ViewTableRepaintsAreEventsAndAMissingSlotIsAnError) {
    const Json state = RunProbeScene(R"({"elements": [{"class": "PopupProbe"}], "actions": [
        {"menu": [0, "Repaint"]}, {"host": {"ViewTable": 1}}, {"menu": [0, "Repaint"]}]})");
    // The delimiter json is needed because the text contains a closing parenthesis followed by a
    // quote, which would end a plain raw string. Setting ViewTable to 1 leaves only slot 0, so the
    // second repaint of slot 1 becomes an error event and RunScript still returns its state.
    EXPECT_EQ(state["events"], Json::parse(R"json([
        {"menu": [0, "Repaint"], "clicked": true}, {"repaintViewTable": 1},
        {"menu": [0, "Repaint"], "clicked": true},
        {"error": "ViewTable Index 1 liegt außerhalb von ViewTable (0..0)"}])json"));
}

// A control that draws as many ops as it is told, as a control gone wrong might.
class DrawProbe : public TElementControl {
public:
    DrawProbe(vcl::TComponent* owner, Host& host) : TElementControl(owner, host) {
        Width = 20;
        Height = 10;
    }

    std::int32_t Lines = 1;

    static const ElementClassDescription& Description() {
        static const ElementClassDescription description =
            DescribeElement<DrawProbe>("DrawProbe").Fields({{"Lines", &DrawProbe::Lines}});
        return description;
    }

protected:
    void DrawElement(vcl::TCanvas& canvas) override {
        for (std::int32_t i = 0; i < Lines; ++i) {
            // One op per pass, so Lines is the number of ops in a paint.
            canvas.MoveTo(i, 0);
        }
    }
};

TEST(ScriptRunnerTest, APaintOfTooManyOpsEndsTheRunNamingThePlace) {
    // The counts follow the constant, while the expected messages spell out 100000; a new limit
    // needs both changed.
    const std::string limit = std::to_string(kMaxOpsPerPaint);
    const std::string tooMany = std::to_string(kMaxOpsPerPaint + 1);
    const struct {
        std::string Document;
        // Budget for the whole log, summed over paints: in the last case the first painting takes
        // 3 of 5 lines, and the scripted one would bring the total to 6.
        std::size_t OpsLines;
        const char* Message; // null: the run ends normally
    } cases[] = {
        {R"({"elements": [{"class": "DrawProbe", "Lines": )" + limit + "}]}", OpsLog::kMaxLines,
         nullptr},
        {R"({"elements": [{"class": "DrawProbe", "Lines": )" + tooMany + "}]}", OpsLog::kMaxLines,
         "scene.json: erstes Zeichnen: Element 0 (DrawProbe): mehr als 100000 Zeichenbefehle bei "
         "einem Zeichnen, mehr zeichnet ein Skriptlauf nicht auf"},
        {R"({"elements": [{"class": "DrawProbe"}],
             "actions": [{"paint": 0}, {"set": [0, {"Lines": )" +
             tooMany + R"(}]}, {"paint": "all"}]})",
         OpsLog::kMaxLines,
         "scene.json: actions[2].paint: Element 0 (DrawProbe): mehr als 100000 Zeichenbefehle bei "
         "einem Zeichnen, mehr zeichnet ein Skriptlauf nicht auf"},
        {R"({"elements": [{"class": "DrawProbe", "Lines": 3}], "actions": [{"paint": 0}]})", 5,
         "scene.json: actions[0].paint: Element 0 (DrawProbe): mehr als 5 Zeilen mit "
         "Zeichenbefehlen, mehr fasst eine Ops-Datei nicht"},
    };
    ElementRegistry registry;
    registry.Add(DrawProbe::Description());
    for (const auto& c : cases) {
        const Scene scene{"scene.json", {}, Json::parse(c.Document)};
        const auto panel = BuildPanel(scene, registry);
        OpsLog ops(c.OpsLines);
        try {
            RunScript(scene, *panel, &ops);
            EXPECT_EQ(c.Message, nullptr) << c.Document;
        } catch (const SceneError& e) {
            // A null Message makes this comparison fail, so an unexpected error is reported too.
            EXPECT_STREQ(e.what(), c.Message) << c.Document;
        }
    }
}

} // namespace
} // namespace zolt::test
