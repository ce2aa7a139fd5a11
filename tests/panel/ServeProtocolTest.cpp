/*
 * Checks the message layer between a page and the panel: JSON text becomes a typed request or is
 * refused with a reason, an operator key is formatted and compared, and one page at a time holds
 * the seat that the key opens. A rate limiter driven by times the caller passes in, a menu lookup
 * by index path, and the encoding of tiles and refusals complete the set. The tests share no
 * objects, but within the seat and rate tests the order of calls matters, because each answer
 * depends on what the earlier calls left behind.
 */
#include <zolt/panel/ServeProtocol.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace zolt {
namespace {

TEST(ServeProtocolTest, ReadsEachRequestWithItsValues) {
    // A read gives a message or a problem text. The ASSERT has to come before the dereferences,
    // since a refused request leaves no message to look into; streaming Problem puts the reason
    // into the test log.
    const PageMessageRead down = ReadPageMessage(R"({"t":"down","x":12,"y":7,"button":"right"})");
    ASSERT_TRUE(down.Message) << down.Problem;
    EXPECT_EQ(down.Message->Request, PageRequest::MouseDown);
    EXPECT_EQ(down.Message->Point.X, 12);
    EXPECT_EQ(down.Message->Point.Y, 7);
    EXPECT_EQ(down.Message->Button, vcl::TMouseButton::mbRight);

    // A path holds zero-based indexes from the outer menu inward, so [2,0] means the first child
    // of the third item.
    const PageMessageRead pick = ReadPageMessage(R"({"t":"pick","path":[2,0]})");
    ASSERT_TRUE(pick.Message) << pick.Problem;
    EXPECT_EQ(pick.Message->Path, (std::vector<int>{2, 0}));

    // An empty path is a well-formed request. It is PickedItem, further down, that finds no item
    // for it.
    const PageMessageRead closed = ReadPageMessage(R"({"t":"pick","path":[]})");
    ASSERT_TRUE(closed.Message);
    EXPECT_TRUE(closed.Message->Path.empty());

    const PageMessageRead typed = ReadPageMessage(R"({"t":"type","text":"FHAE,10G1"})");
    ASSERT_TRUE(typed.Message);
    EXPECT_EQ(typed.Message->Text, "FHAE,10G1");

    // A null text still parses as an answer but leaves Text unset, so a cancelled prompt stays
    // distinct from one that was answered with text.
    const PageMessageRead cancelled = ReadPageMessage(R"({"t":"answer","text":null})");
    ASSERT_TRUE(cancelled.Message);
    EXPECT_EQ(cancelled.Message->Request, PageRequest::Answer);
    EXPECT_FALSE(cancelled.Message->Text);

    const PageMessageRead check =
        ReadPageMessage(R"({"t":"check","item":"ShowGleis","checked":true})");
    ASSERT_TRUE(check.Message);
    EXPECT_EQ(check.Message->Text, "ShowGleis");
    EXPECT_TRUE(check.Message->Checked);

    // Deduction turns each literal into a const char*, so the pairs have one common type and can
    // form a single list although the literals differ in length.
    for (const auto& [text, request] :
         {std::pair{R"({"t":"claim","key":"abc"})", PageRequest::Claim},
          std::pair{R"({"t":"release"})", PageRequest::Release},
          std::pair{R"({"t":"up","x":0,"y":0})", PageRequest::MouseUp},
          std::pair{R"({"t":"menu","x":1,"y":2})", PageRequest::ContextMenu},
          std::pair{R"({"t":"process"})", PageRequest::Process},
          std::pair{R"({"t":"cancel"})", PageRequest::Cancel}}) {
        const PageMessageRead read = ReadPageMessage(text);
        ASSERT_TRUE(read.Message) << text << ": " << read.Problem;
        EXPECT_EQ(read.Message->Request, request) << text;
    }
}

TEST(ServeProtocolTest, RefusesAnythingElse) {
    // One character more than kMaxPageText in otherwise well-formed JSON, so only a size limit can
    // be the ground for refusal.
    const std::string tooLong =
        R"({"t":"type","text":")" + std::string(kMaxPageText + 1, 'x') + "\"}";
    // The blanks stand between the value and the closing brace, where JSON permits them. The text
    // itself is one character long; it is the message as a whole that exceeds
    // kMaxPageMessageBytes.
    const std::string tooLarge =
        R"({"t":"type","text":"x")" + std::string(kMaxPageMessageBytes, ' ') + "}";
    for (const std::string& text : {
             // After plain garbage come near misses: an unknown extra member, a missing or unknown
             // button, coordinates that are negative, fractional, huge or quoted, a path with a
             // nested list or nine steps, a lone UTF-16 surrogate, and 1e400, which no double can
             // hold.
             std::string(""),
             std::string("rubbish"),
             std::string("\xff\xfe"),
             std::string(R"(["t","process"])"),
             std::string(R"({"t":"launch"})"),
             std::string(R"({"t":7})"),
             std::string(R"({"t":"process","extra":1})"),
             std::string(R"({"t":"down","x":1,"y":1})"),
             std::string(R"({"t":"down","x":1,"y":1,"button":"thumb"})"),
             std::string(R"({"t":"down","x":-1,"y":1,"button":"left"})"),
             std::string(R"({"t":"up","x":1.5,"y":1})"),
             std::string(R"({"t":"up","x":99999999,"y":1})"),
             std::string(R"({"t":"up","x":"1","y":1})"),
             std::string(R"({"t":"pick","path":[1,[2]]})"),
             std::string(R"({"t":"pick","path":[0,0,0,0,0,0,0,0,0]})"),
             std::string(R"({"t":"pick","path":[-1]})"),
             std::string(R"({"t":"type","text":"\ud800"})"),
             std::string(R"({"t":"type","text":"a")"),
             std::string(R"({"t":"check","item":"ShowGleis","checked":1})"),
             std::string(R"({"t":"claim","key":{"a":[[1]]}})"),
             std::string(R"({"t":"type","text":1e400})"),
             tooLong,
             tooLarge,
         }) {
        const PageMessageRead read = ReadPageMessage(text);
        EXPECT_FALSE(read.Message) << text;
        EXPECT_FALSE(read.Problem.empty()) << text;
    }
}

TEST(ServeProtocolTest, KeysMatchOnlyWhenEqual) {
    // Sixteen bytes give 32 lower-case hex digits, high half first: 0xab becomes "ab". The leading
    // 0x00 and 0x01 show that zeros are kept, as "0001".
    const std::uint8_t random[16] = {0x00, 0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd,
                                     0xef, 0xff, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    const std::string key = OperatorKeyFrom(std::span<const std::uint8_t, 16>(random));
    EXPECT_EQ(key, "000123456789abcdefff102030405060");
    EXPECT_TRUE(SameKey(key, key));
    // Near misses of the 32-digit key: one digit short, one too many, a change in only the first
    // or only the last digit, and the key written twice. A comparison that looks at a prefix or
    // stops early would let one of them through.
    for (const std::string& wrong : {std::string(), key.substr(0, 31), key + "0",
                                     std::string("100123456789abcdefff102030405060"),
                                     std::string("000123456789abcdefff102030405061"), key + key}) {
        EXPECT_FALSE(SameKey(wrong, key)) << wrong;
    }
    // No key matches an empty one.
    EXPECT_FALSE(SameKey("", ""));
}

TEST(ServeProtocolTest, OneOperatorAtATimeWhoCanHandOver) {
    OperatorSeat seat("geheim");
    EXPECT_EQ(seat.Take(1, "falsch"), OperatorSeat::Claim::WrongKey);
    EXPECT_TRUE(seat.Free());
    EXPECT_EQ(seat.Take(1, "geheim"), OperatorSeat::Claim::Granted);
    // The holder who claims again is told Held, while another page with the right key is told
    // Taken; neither answer moves the seat.
    EXPECT_EQ(seat.Take(1, "geheim"), OperatorSeat::Claim::Held);
    EXPECT_EQ(seat.Take(2, "geheim"), OperatorSeat::Claim::Taken);
    EXPECT_FALSE(seat.IsOperator(2));
    // Release succeeds for the holder alone. Page 2 cannot free the seat of page 1, so its own
    // claim is granted only after page 1 has let go.
    EXPECT_FALSE(seat.Release(2));
    EXPECT_TRUE(seat.Release(1));
    EXPECT_EQ(seat.Take(2, "geheim"), OperatorSeat::Claim::Granted);
    // A page that leaves frees the seat.
    seat.Left(2);
    EXPECT_TRUE(seat.Free());
    EXPECT_EQ(seat.Take(1, "geheim"), OperatorSeat::Claim::Granted);
}

TEST(ServeProtocolTest, TooManyWrongKeysCloseTheSeatToThatPage) {
    OperatorSeat seat("geheim");
    for (int i = 0; i < OperatorSeat::kMaxWrongKeys; ++i) {
        EXPECT_EQ(seat.Take(3, "falsch"), OperatorSeat::Claim::WrongKey);
    }
    // Wrong keys are counted per page: page 3 has used up its tries, so even the right key gets
    // Closed, while page 4 is still granted the seat.
    EXPECT_EQ(seat.Take(3, "geheim"), OperatorSeat::Claim::Closed);
    EXPECT_EQ(seat.Take(4, "geheim"), OperatorSeat::Claim::Granted);
}

TEST(ServeProtocolTest, AnEmptyKeyOpensTheSeatToNoPage) {
    OperatorSeat seat("");
    EXPECT_EQ(seat.Take(1, ""), OperatorSeat::Claim::Closed);
    EXPECT_TRUE(seat.Free());
}

TEST(ServeProtocolTest, RateAllowsABurstThenRefills) {
    // A burst of 3 messages, then 10 per second, with times in milliseconds. At 50 ms only half a
    // message has been earned back, so that call is dropped and counted.
    MessageRate rate(3, 10);
    EXPECT_TRUE(rate.Allow(0));
    EXPECT_TRUE(rate.Allow(0));
    EXPECT_TRUE(rate.Allow(0));
    EXPECT_FALSE(rate.Allow(50));
    EXPECT_EQ(rate.Dropped(), 1);
    // 100 ms bring one message back, never more than the burst.
    EXPECT_TRUE(rate.Allow(100));
    EXPECT_FALSE(rate.Allow(100));
    // The 99.9 seconds since the last call would earn 999 messages, but the stock is capped at the
    // burst of 3, so the fourth call at this instant fails.
    EXPECT_TRUE(rate.Allow(100'000));
    EXPECT_TRUE(rate.Allow(100'000));
    EXPECT_TRUE(rate.Allow(100'000));
    EXPECT_FALSE(rate.Allow(100'000));
    // A clock that goes back refills nothing.
    EXPECT_FALSE(rate.Allow(0));
}

TEST(ServeProtocolTest, PicksOnlyVisibleEnabledItems) {
    vcl::TComponent owner(nullptr);
    vcl::TMenuItem& root = *new vcl::TMenuItem(&owner);
    auto* first = new vcl::TMenuItem(&owner);
    first->Caption = "Auflösen";
    auto* separator = new vcl::TMenuItem(&owner);
    separator->Caption = "-";
    auto* hidden = new vcl::TMenuItem(&owner);
    hidden->Caption = "Versteckt";
    hidden->Visible = false;
    auto* greyed = new vcl::TMenuItem(&owner);
    greyed->Caption = "Grau";
    greyed->Enabled = false;
    auto* sub = new vcl::TMenuItem(&owner);
    sub->Caption = "Unten";
    for (vcl::TMenuItem* item : {first, separator, hidden, greyed}) {
        root.Add(item);
    }
    first->Add(sub);
    EXPECT_EQ(PickedItem(root, std::vector<int>{0}), first);
    EXPECT_EQ(PickedItem(root, std::vector<int>{0, 0}), sub);
    // In turn: no step at all, the separator, the hidden item, the greyed item, an index past the
    // four children, a second child that the first item lacks, and a step below the greyed item.
    for (const std::vector<int>& path : {std::vector<int>{}, {1}, {2}, {3}, {4}, {0, 1}, {3, 0}}) {
        EXPECT_EQ(PickedItem(root, path), nullptr) << path.size();
    }
}

TEST(ServeProtocolTest, TileCarriesItsPlaceAheadOfThePng) {
    // The place goes out as two 32-bit little-endian numbers: 0x0102 becomes 02 01 00 00 and 7
    // becomes 07 00 00 00. The expected string needs its explicit length of 4 + 4 + 3 = 11,
    // because otherwise it would end at the first zero byte.
    const std::string tile = TileMessage({0x0102, 7}, "PNG");
    EXPECT_EQ(tile, std::string("\x02\x01\x00\x00\x07\x00\x00\x00PNG", 11));
}

TEST(ServeProtocolTest, RefusalsSayWhyInGerman) {
    EXPECT_EQ(RefusedMessage(OperatorSeat::Claim::WrongKey)["reason"], "Falscher Schlüssel");
    EXPECT_EQ(RefusedMessage(OperatorSeat::Claim::Taken)["reason"],
              "Eine andere Seite bedient gerade");
}

} // namespace
} // namespace zolt
