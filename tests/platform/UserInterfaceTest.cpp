/*
 * Checks how error messages are given a full stop, how colours are written as hex text, and which
 * user interface the dialog helpers reach. The dialog tests put a ScriptedUserInterface behind
 * vcl::UI() with a ScopedUserInterface, load its InputAnswers beforehand, and then compare the
 * returned text and the number of recorded Queries. The interface in force is shared state, so a
 * scope has to end within its test.
 */
#include "tests/support/ScriptedUserInterface.h"

#include <zolt/platform/Exceptions.h>
#include <zolt/platform/Types.h>
#include <zolt/platform/UserInterface.h>

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace {

struct ErrorTextCase {
    std::string message;
    std::string shown;

    friend void PrintTo(const ErrorTextCase& c, std::ostream* os) {
        *os << '"' << c.message << '"';
    }
};

class StandardErrorTextTest : public testing::TestWithParam<ErrorTextCase> {};

// The last byte decides: '/' is 0x2F, one above '.' at 0x2E, so "x/" becomes "x/.", while '-'
// (0x2D) and ',' (0x2C) lie below it and end the text as they are. An empty message has no last
// byte and stays empty.
TEST_P(StandardErrorTextTest, AppendsFullStopOnlyAfterCharactersSortingAfterIt) {
    EXPECT_EQ(vcl::StandardErrorText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, StandardErrorTextTest,
    testing::Values(ErrorTextCase{"Kann Backup Datei nicht erzeugen",
                                  "Kann Backup Datei nicht erzeugen."},
                    ErrorTextCase{"x.", "x."}, ErrorTextCase{"x!", "x!"}, ErrorTextCase{"x-", "x-"},
                    ErrorTextCase{"", ""}, ErrorTextCase{"Fehler 7", "Fehler 7."},
                    ErrorTextCase{"x/", "x/."}, ErrorTextCase{"x,", "x,"},
                    // "ü" ends in a byte above 0x7f, which sorts after the full stop.
                    ErrorTextCase{"Menü", "Menü."}));

TEST(ColorTest, HexIsLowerCaseRrggbb) {
    EXPECT_EQ(vcl::clBlack.Hex(), "#000000");
    EXPECT_EQ(vcl::clOlive.Hex(), "#808000");
    EXPECT_EQ(vcl::Rgb(0x0A, 0xBC, 0xFF).Hex(), "#0abcff");
}

using zolt::test::ScriptedUserInterface;

TEST(UserInterfaceTest, HeadlessDefaultCancelsEveryDialog) {
    vcl::UserInterface& ui = vcl::UI();
    EXPECT_EQ(ui.InputQuery("c", "p", "d"), std::nullopt);
    EXPECT_EQ(ui.ExecuteOpenDialog({}), std::nullopt);
    EXPECT_EQ(vcl::InputBox("c", "p", "vorgabe"), "vorgabe");
}

// The inner answer is nullopt, a cancelled dialog, so InputBox falls back to its default "d". One
// query on each interface shows that the inner call did not reach the outer one as well.
TEST(UserInterfaceTest, ScopedInterfacesNestAndRestore) {
    vcl::UserInterface& headless = vcl::UI();
    EXPECT_FALSE(vcl::HasUserInterface());
    ScriptedUserInterface outer;
    outer.InputAnswers = {"aussen"};
    ScriptedUserInterface inner;
    inner.InputAnswers = {std::nullopt};
    {
        vcl::ScopedUserInterface outerScope(outer);
        EXPECT_EQ(&vcl::UI(), &outer);
        EXPECT_TRUE(vcl::HasUserInterface());
        EXPECT_EQ(vcl::InputBox("c", "p", "d"), "aussen");
        {
            vcl::ScopedUserInterface innerScope(inner);
            EXPECT_EQ(vcl::InputBox("c", "p", "d"), "d");
        }
        EXPECT_EQ(&vcl::UI(), &outer);
    }
    EXPECT_EQ(&vcl::UI(), &headless);
    EXPECT_FALSE(vcl::HasUserInterface());
    EXPECT_EQ(outer.Queries.size(), 1U);
    EXPECT_EQ(inner.Queries.size(), 1U);
}

// An empty string is an answer and nullopt is a cancel; only the cancel may bring back the
// default.
TEST(UserInterfaceTest, InputBoxReturnsAnEmptyAnswerAsGiven) {
    ScriptedUserInterface ui;
    ui.InputAnswers = {std::string{}};
    vcl::ScopedUserInterface scope(ui);
    EXPECT_EQ(vcl::InputBox("c", "p", "vorgabe"), "");
}

} // namespace
