#include "platform/UserInterface.h"

#include "platform/Exceptions.h"
#include "platform/Types.h"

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

// Answers the input box with a fixed reply and counts the questions.
class ScriptedUserInterface : public vcl::UserInterface {
public:
    explicit ScriptedUserInterface(std::optional<std::string> reply) : reply_(std::move(reply)) {}
    int questions = 0;
    void ShowMessage(const std::string&) override {}
    void ShowError(const std::string&) override {}
    std::optional<std::string> InputQuery(const std::string&, const std::string&,
                                          const std::string&) override {
        ++questions;
        return reply_;
    }
    std::optional<std::string> ExecuteOpenDialog(const vcl::OpenDialogRequest&) override {
        return reply_;
    }
    void SetCursor(vcl::TCursor) override {}
    void PresentPopup(vcl::TPopupMenu&, vcl::TPoint) override {}

private:
    std::optional<std::string> reply_;
};

TEST(UserInterfaceTest, HeadlessDefaultCancelsEveryDialog) {
    vcl::UserInterface& ui = vcl::UI();
    EXPECT_EQ(ui.InputQuery("c", "p", "d"), std::nullopt);
    EXPECT_EQ(ui.ExecuteOpenDialog({}), std::nullopt);
    EXPECT_EQ(vcl::InputBox("c", "p", "vorgabe"), "vorgabe");
}

TEST(UserInterfaceTest, ScopedInterfacesNestAndRestore) {
    vcl::UserInterface& headless = vcl::UI();
    ScriptedUserInterface outer("aussen");
    ScriptedUserInterface inner(std::nullopt);
    {
        vcl::ScopedUserInterface outerScope(outer);
        EXPECT_EQ(&vcl::UI(), &outer);
        EXPECT_EQ(vcl::InputBox("c", "p", "d"), "aussen");
        {
            vcl::ScopedUserInterface innerScope(inner);
            EXPECT_EQ(vcl::InputBox("c", "p", "d"), "d");
        }
        EXPECT_EQ(&vcl::UI(), &outer);
    }
    EXPECT_EQ(&vcl::UI(), &headless);
    EXPECT_EQ(outer.questions, 1);
    EXPECT_EQ(inner.questions, 1);
}

TEST(UserInterfaceTest, InputBoxReturnsAnEmptyAnswerAsGiven) {
    ScriptedUserInterface ui(std::string{});
    vcl::ScopedUserInterface scope(ui);
    EXPECT_EQ(vcl::InputBox("c", "p", "vorgabe"), "");
}

} // namespace
