/*
 * Checks that a layout held in memory comes out as JSON that a person can compare with the file,
 * and that its one-byte Windows-1252 strings arrive there as UTF-8. Most tests build a sample
 * file, read it with ReadLayout0707, dump the module and parse the text back. Reading comes first
 * because it fills the old tables and also Tab15, which lives in the new module and is therefore
 * handed to DumpLayout0707 separately. Parsing goes through ordered_json, so the order of keys in
 * the text can be checked too.
 */
#include "TestFiles.h"

#include <zolt/layout/Conversion.h>
#include <zolt/layout/Cp1252.h>
#include <zolt/layout/Dump.h>
#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/Sample.h>

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zolt {
namespace {

using Json = nlohmann::ordered_json;

// Bytes 0x80 to 0x9F are where Windows-1252 departs from Latin-1, so 0x80 becomes the euro sign.
// 0x81 has no character there and passes through as U+0081, and an embedded zero byte must not end
// the text.
TEST(Cp1252, DecodesToUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"Abc 1.", "Abc 1."},    {"\xE4\xF6\xFC\xDF", "äöüß"},
        {"\xC4\xD6\xDC", "ÄÖÜ"}, {"\x80", "€"},
        {"\x9F", "Ÿ"},           {"\x8A", "Š"},
        {"\x81", "\xC2\x81"},    {"\xA0", "\xC2\xA0"},
        {"\xFF", "ÿ"},           {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(Cp1252ToUtf8(in), out) << in;
    }
}

// Record 600 is the last valid number of the table, so an index shifted by one would miss the
// values set here.
TEST(Dump, NamesFieldsAndDecodesStrings) {
    test::Modules m;
    m.New->HauptgleisTab[600].Block = -7;
    m.New->HauptgleisTab[600].Hauptblock = 12;
    // Element 1 of an array of two-byte numbers at byte 4 lies at 4 + 1 * 2 = 6, which gives the
    // key i16_6.
    m.New->HauptgleisTab[600].Int16At4[1] = 300;
    // The stored length 9 is larger than the six characters set. The dump must show the raw
    // length, yet end the text at the X.
    m.New->HauptgleisTab[600].StringAt106 = {9, {'M', '\xFC', 'h', 'l', 'e', 'X'}};
    m.New->HauptgleisTab[600].ByteAt129[3] = 200;
    const auto dump = Json::parse(DumpLayout1009(*m.New, "HauptgleisTab"));
    ASSERT_EQ(dump["tables"].size(), 1u);
    const auto& table = dump["tables"]["HauptgleisTab"];
    // A fixed table is dumped as an object keyed by record number, from "1" to "600", so that the
    // keys agree with the indices used in the code.
    EXPECT_EQ(table.size(), 600u);
    EXPECT_TRUE(table.contains("1"));
    EXPECT_FALSE(table.contains("0"));
    const auto& record = table["600"];
    EXPECT_EQ(record["Block"], -7);
    EXPECT_EQ(record["Hauptblock"], 12);
    EXPECT_EQ(record["i16_6"], 300);
    EXPECT_EQ(record["s106"]["length"], 9);
    EXPECT_EQ(record["s106"]["text"], "MühleX");
    EXPECT_EQ(record["b132"], 200);
    // Each array element has a key of its own, so the sum comes to 67 keys. It changes whenever a
    // field is added, dropped or split.
    EXPECT_EQ(record.size(), 2u + 47 + 2 + 3 + 9 + 4);

    // A person reads the dump next to the file, so fields keep their byte order.
    std::vector<std::string> keys;
    // The default nlohmann::json would sort the keys by name. Only the ordered variant shows the
    // order in which they were written.
    for (const auto& item : record.items()) {
        keys.push_back(item.key());
    }
    // Stops the test before the iterator arithmetic below could run past the end of a short list.
    ASSERT_GE(keys.size(), 5u);
    EXPECT_EQ((std::vector<std::string>(keys.begin(), keys.begin() + 5)),
              (std::vector<std::string>{"Block", "Hauptblock", "i16_4", "i16_6", "i16_8"}));
    EXPECT_EQ(keys.back(), "b132");
}

TEST(Dump, WholeModuleHasEveryTableAndCounts) {
    test::Modules m;
    // The read fills both modules: the old tables go to Old and Tab15 goes to New.
    ReadLayout0707(MakeRandomSample0707(5, test::kSmallCounts), *m.Old, *m.New);
    const auto dump = Json::parse(DumpLayout0707(*m.Old, m.New->Tab15, std::nullopt));
    // The version is the file header without its leading length byte.
    EXPECT_EQ(dump["version"], "Ver. 1.2 vom 07.08.11 ");
    EXPECT_EQ(dump["tables"].size(), 16u);
    EXPECT_EQ(dump["counts"]["BahnUGTab"], test::kSmallCounts.BahnUGTab);
    EXPECT_EQ(dump["tables"]["GleisTab"].size(), std::size_t(test::kSmallCounts.GleisTab));
    EXPECT_EQ(dump["tables"]["Tab16"].size(), 2513u);
    // A table with a single record is dumped as that record itself, without a level of record
    // numbers.
    EXPECT_TRUE(dump["tables"]["Tab14"].is_object());
    EXPECT_EQ(dump["tables"]["Tab14"]["b212"], m.Old->Tab14.DroppedAt212[0]);
    // Counted lists are dumped as arrays from 0, so [1] is the second record in both places. The
    // string sits 2 bytes into the group at 68, hence s70.
    EXPECT_EQ(dump["tables"]["Tab07"][1]["s70"]["length"],
              m.Old->Tab07[1].GroupsAt68[0].StringAt2.Length);
    // nlohmann's dump() throws on a string that is not valid UTF-8, so this would expose bytes
    // left undecoded.
    EXPECT_NO_THROW((void)dump.dump());
}

// The byte offset a key names, or -1 for the named fields (Block, Melder, Hauptblock).
long OffsetOf(const std::string& key) {
    for (const char* prefix : {"i16_", "s", "b"}) {
        const std::string p(prefix);
        // The digit after the prefix separates an offset key from a name that merely starts with
        // the same letter. "s106" gives 106, while "Block" matches no prefix because the
        // comparison respects case.
        if (key.starts_with(p) && key.size() > p.size() && std::isdigit(key[p.size()])) {
            return std::stol(key.substr(p.size()));
        }
    }
    return -1;
}

// A person reads a dump next to the file, so every record lists its fields in byte order.
TEST(Dump, EveryRecordListsItsFieldsInByteOrder) {
    test::Modules m;
    ReadLayout0707(MakeRandomSample0707(6, test::kSmallCounts), *m.Old, *m.New);
    const auto old = Json::parse(DumpLayout0707(*m.Old, m.New->Tab15, std::nullopt));
    // The lists of New are filled by the conversion. Without it the new dump would have no record
    // 0 to look at below.
    ConvertLayout(*m.Old, *m.New);
    const auto neu = Json::parse(DumpLayout1009(*m.New, std::nullopt));
    for (const auto* dump : {&old, &neu}) {
        for (const auto& [name, table] : (*dump)["tables"].items()) {
            SCOPED_TRACE(std::string(dump == &old ? "07.08.11 " : "10.09.11 ") + name);
            // One record stands for its table, and where it lies depends on the form: element 0 of
            // a list, key "1" of a numbered table, or the table itself when it is a single record.
            const auto& record = table.is_array()      ? table[0]
                                 : table.contains("1") ? table["1"]
                                                       : table;
            std::vector<std::string> keys;
            // Starting at -1 lets a field at offset 0 pass the strict comparison. Named fields
            // give -1 as well and are skipped, so they do not reset the sequence.
            long previous = -1;
            for (const auto& item : record.items()) {
                keys.push_back(item.key());
                const long offset = OffsetOf(item.key());
                if (offset >= 0) {
                    EXPECT_GT(offset, previous) << item.key();
                    previous = offset;
                }
            }
            if (name == "Tab07") {
                // The groups at 68 interleave two numbers and a one-character string.
                const auto first = std::find(keys.begin(), keys.end(), "i16_68");
                // Also catches a missing key, because find then returns end() and the distance is
                // 0.
                ASSERT_GE(keys.end() - first, 6);
                EXPECT_EQ((std::vector<std::string>(first, first + 6)),
                          (std::vector<std::string>{"i16_68", "s70", "i16_72", "i16_74", "s76",
                                                    "i16_78"}));
                // Compared with New for both dumps, which holds for the old one because the
                // conversion carries this length over unchanged.
                EXPECT_EQ(record["s70"]["length"], m.New->Tab07[0].GroupsAt68[0].StringAt2.Length);
            }
        }
    }
}

// Names must match exactly, including case. An empty name is an unknown table, unlike nullopt,
// which selects the whole module, and ZNummerListe is a member of the module but not a table of
// the file.
TEST(Dump, UnknownTableListsTheValidNames) {
    test::Modules m;
    for (const char* name : {"", "gleistab", "Tab17", "ZNummerListe"}) {
        try {
            (void)DumpLayout1009(*m.New, std::string(name));
            // Reached only when the call did not throw. An exception of another type leaves the
            // loop and fails the test.
            ADD_FAILURE() << name;
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("HauptgleisTab"), std::string::npos) << what;
            EXPECT_NE(what.find("Tab16"), std::string::npos) << what;
        }
    }
}

} // namespace
} // namespace zolt

namespace zolt {
namespace {

// Characters of a UTF-8 text.
std::size_t Characters(const std::string& text) {
    // Continuation bytes have the bit pattern 10xxxxxx and are left out, so "Mühle" with its 6
    // bytes counts as 5.
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// What a person sees in the dump of the sample: names, words and consecutive numbers.
TEST(Sample, ReadsLikeARealLayout) {
    test::Modules m;
    ReadLayout0707(MakeSample0707(1, test::kSmallCounts), *m.Old, *m.New);
    const auto dump = Json::parse(DumpLayout0707(*m.Old, m.New->Tab15, std::nullopt));
    // Counts the non-empty texts, so that the checks in the loop cannot pass merely because there
    // was nothing to check.
    std::size_t texts = 0;
    // The lambda names the table by a reference of its own: clang 14, which clang-tidy is
    // built on, cannot capture a structured binding.
    for (const auto& item : dump["tables"].items()) {
        const std::string& name = item.key();
        const Json& table = item.value();
        const auto check = [&](const Json& record) {
            for (const auto& [key, value] : record.items()) {
                // A string field is an object with length and text. Numbers are plain values and
                // have nothing to check here.
                if (!value.is_object()) {
                    continue;
                }
                const std::string text = value["text"];
                // The stored length counts one byte per character, whereas an umlaut takes two
                // bytes in the UTF-8 text, so text.size() would be too large.
                EXPECT_EQ(value["length"], Characters(text)) << name << " " << key;
                for (const char c : text) {
                    // Bytes from 0x80 up belong to umlauts and the like. A blank, punctuation or a
                    // control character fails.
                    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || (c & 0x80))
                        << name << " " << key << " " << text;
                }
                texts += !text.empty();
            }
        };
        // The first value tells a numbered table from a single record: it is an object in the
        // former and a plain field in the latter.
        if (table.is_array() ||
            (table.is_object() && !table.empty() && table.begin()->is_object())) {
            for (const auto& record : table) {
                check(record);
            }
        } else {
            check(table);
        }
    }
    EXPECT_GT(texts, 50u);

    const auto& gleis = dump["tables"]["GleisTab"];
    ASSERT_EQ(gleis.size(), std::size_t(test::kSmallCounts.GleisTab));
    for (std::size_t i = 0; i < gleis.size(); ++i) {
        // The index runs from 0 but the values from 1, so record 0 has Block 1, Melder 101 and the
        // text "G1".
        EXPECT_EQ(gleis[i]["Block"], i + 1);
        EXPECT_EQ(gleis[i]["Melder"], i + 101);
        EXPECT_EQ(gleis[i]["s36"]["text"], "G" + std::to_string(i + 1));
    }
    EXPECT_EQ(m.Old->WeicheTab[2].Block, 2);
    EXPECT_EQ(m.Old->HauptgleisTab[4].Hauptblock, 2);
    EXPECT_EQ(m.Old->HauptgleisTab[9].Block, 0) << "the fixed tables use their first records";

    test::Modules other;
    ReadLayout0707(MakeSample0707(2, test::kSmallCounts), *other.Old, *other.New);
    EXPECT_EQ(other.Old->GleisTab[0].Block, 11) << "another seed, another layout";
}

} // namespace
} // namespace zolt
