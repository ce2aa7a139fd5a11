#include <zolt/layout/Conversion.h>
#include <zolt/layout/Diff.h>
#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/TableBytes.h>
#include <zolt/layout/zoltAllg.h>
#include <zolt/layout/zoltAllg0.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace zolt {

namespace {

// Where a value of a converted record comes from.
struct Rule {
    enum class Kind { Kept, Moved, Fixed, Computed } What = Kind::Computed;
    const Slot* From = nullptr; // Kept and Moved: the old value it is
    std::string Value;          // Fixed: the value every converted record has
};

// The probes write into every byte j of the first record of each old table a value that tells
// j: the low seven bits in one probe, the high ones in the other, with the top bit set so that
// a copied byte never looks like a byte the conversion set.
std::byte ProbeByte(std::size_t offset, int probe) {
    const std::size_t bits = probe == 0 ? offset & 0x7F : (offset >> 7) & 0x7F;
    return static_cast<std::byte>(0x80 | bits);
}

// The new module after converting an old module whose first records hold `probe` (or zeros).
std::unique_ptr<TzoltAllg> ConvertProbe(std::optional<int> probe) {
    auto old = std::make_unique<TzoltAllg0>();
    auto neu = std::make_unique<TzoltAllg>();
    old->Clear();
    neu->Clear();
    const auto fill = [&](auto& table) {
        const auto first = std::as_writable_bytes(RecordsOf(table).first(1));
        for (std::size_t j = 0; j < first.size(); ++j) {
            first[j] = probe ? ProbeByte(j, *probe) : std::byte{0};
        }
    };
    ForEachTableIn(*old, [&](auto tag, auto& table) {
        if constexpr (decltype(tag)::Form == TableForm::Counted) {
            table.resize(1, {});
        }
        fill(table);
    });
    // Tab15 is carried past the old module: the reader puts it into the new one.
    fill(neu->Tab15);
    ConvertLayout(*old, *neu);
    return neu;
}

// The old slot of the same name, or null.
const Slot* SameKey(const std::vector<Slot>& slots, const std::string& key) {
    for (const Slot& slot : slots) {
        if (slot.Key == key) {
            return &slot;
        }
    }
    return nullptr;
}

// True when both values are plain values of one kind and width with the same bytes, so that
// their dumps are equal too: most values of a conversion, compared without dumping them.
bool SameBytes(const Slot& a, const std::byte* aRecord, const Slot& b, const std::byte* bRecord) {
    const FieldInfo& fa = *a.Field;
    const FieldInfo& fb = *b.Field;
    return fa.Kind != FieldKind::Group && fa.Kind == fb.Kind && fa.Width() == fb.Width() &&
           std::equal(aRecord + a.Offset, aRecord + a.Offset + fa.Width(), bRecord + b.Offset);
}

// The rule of every value of every new table, in the order of SlotsOf.
struct TableRules {
    std::vector<Slot> OldSlots;
    std::vector<Slot> NewSlots;
    std::vector<Rule> Rules;
    std::vector<const Slot*> SameKeys; // the old slot of each new slot's name, or null
};

std::array<TableRules, kTableCount> LearnRules() {
    const auto zero = ConvertProbe(std::nullopt);
    const auto low = ConvertProbe(0);
    const auto high = ConvertProbe(1);
    const ModuleBytes z = BytesOf(*zero, *zero);
    const ModuleBytes a = BytesOf(*low, *low);
    const ModuleBytes b = BytesOf(*high, *high);
    std::array<TableRules, kTableCount> all;
    for (std::size_t t = 0; t < kTableCount; ++t) {
        TableRules& rules = all[t];
        rules.OldSlots = SlotsOf(kTables0707[t].Record);
        rules.NewSlots = SlotsOf(kTables1009[t].Record);
        for (const Slot& slot : rules.NewSlots) {
            const std::size_t width = slot.Field->Width();
            Rule rule;
            if (std::equal(z[t].Data + slot.Offset, z[t].Data + slot.Offset + width,
                           a[t].Data + slot.Offset) &&
                std::equal(z[t].Data + slot.Offset, z[t].Data + slot.Offset + width,
                           b[t].Data + slot.Offset)) {
                rule.What = Rule::Kind::Fixed;
                rule.Value = DumpField(*slot.Field, z[t].Data + slot.Offset).dump();
            } else {
                // A string is told by its first character: its length byte may be cut to its
                // capacity.
                const std::size_t at =
                    slot.Offset + (slot.Field->Kind == FieldKind::String && width > 1 ? 1 : 0);
                const auto lowByte = std::to_integer<std::size_t>(a[t].Data[at]);
                const auto highByte = std::to_integer<std::size_t>(b[t].Data[at]);
                if ((lowByte & 0x80) != 0 && (highByte & 0x80) != 0) {
                    const std::size_t from = (lowByte & 0x7F) | ((highByte & 0x7F) << 7);
                    for (const Slot& old : rules.OldSlots) {
                        if (from >= old.Offset && from < old.Offset + old.Field->Width() &&
                            old.Field->Kind == slot.Field->Kind) {
                            rule.From = &old;
                            rule.What =
                                old.Offset == slot.Offset ? Rule::Kind::Kept : Rule::Kind::Moved;
                        }
                    }
                }
            }
            rules.Rules.push_back(rule);
            rules.SameKeys.push_back(SameKey(rules.OldSlots, slot.Key));
        }
    }
    return all;
}

// The new slot that carries an old slot's value, or null when the conversion drops it.
const Slot* TakenBy(const TableRules& rules, const Slot* old) {
    for (std::size_t s = 0; s < rules.NewSlots.size(); ++s) {
        if (old != nullptr && rules.Rules[s].From == old) {
            return &rules.NewSlots[s];
        }
    }
    return nullptr;
}

std::string RuleText(const Rule& rule, const Slot* sameKey, const TableRules& rules, bool grown) {
    const std::string grew = grown ? "Datensatz vergrößert: " : "";
    switch (rule.What) {
    case Rule::Kind::Kept:
        return "übernommen";
    case Rule::Kind::Moved:
        return grew + "Feld verschoben, der Wert kommt aus " + rule.From->Key;
    case Rule::Kind::Fixed:
        if (sameKey == nullptr) {
            return "neues Feld, fester Wert " + rule.Value;
        }
        if (const Slot* taken = TakenBy(rules, sameKey)) {
            return grew + "Feld eingefügt, fester Wert " + rule.Value +
                   "; der alte Wert steht nun in " + taken->Key;
        }
        return "fester Wert " + rule.Value + ", der alte Wert entfällt";
    case Rule::Kind::Computed:
        break;
    }
    return "von der Umsetzung gesetzt";
}

// The kind of a rule without the field it names, for counting.
std::string RuleGroup(const Rule& rule, const Slot* sameKey, const TableRules& rules, bool grown) {
    switch (rule.What) {
    case Rule::Kind::Kept:
        return "übernommen";
    case Rule::Kind::Moved:
        return grown ? "Datensatz vergrößert, Werte verschoben" : "Werte verschoben";
    case Rule::Kind::Fixed:
        if (sameKey == nullptr) {
            return "Felder neu, fester Wert " + rule.Value;
        }
        if (TakenBy(rules, sameKey) != nullptr) {
            return "Felder eingefügt, fester Wert " + rule.Value + ", der alte Wert verschoben";
        }
        return "fester Wert " + rule.Value + ", der alte Wert entfällt";
    case Rule::Kind::Computed:
        break;
    }
    return "von der Umsetzung gesetzt";
}

std::string RecordName(const TableInfo& table, std::size_t record) {
    if (table.Form == TableForm::Single) {
        return table.Name;
    }
    const std::size_t first = table.Form == TableForm::Numbered ? 1 : 0;
    return std::string(table.Name) + "[" + std::to_string(record + first) + "]";
}

// The byte ranges within a record where two records differ: "12-15, 40".
std::string DifferingBytes(const std::byte* expected, const std::byte* found, std::size_t size) {
    std::string ranges;
    for (std::size_t i = 0; i < size;) {
        if (expected[i] == found[i]) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end + 1 < size && expected[end + 1] != found[end + 1]) {
            ++end;
        }
        ranges += (ranges.empty() ? "" : ", ") + std::to_string(i) +
                  (end > i ? "-" + std::to_string(end) : std::string());
        i = end + 1;
    }
    return ranges;
}

} // namespace

LayoutDiff DiffLayouts(std::span<const std::byte> old, std::span<const std::byte> neu) {
    auto oldTables = std::make_unique<TzoltAllg0>();
    auto expected = std::make_unique<TzoltAllg>();
    auto found = std::make_unique<TzoltAllg>();
    ReadLayout0707(old, *oldTables, *expected);
    const ModuleBytes oldBytes =
        BytesOf(*oldTables, CarriedTables<const Tab15Record>{expected->Tab15});
    ReadLayout1009(neu, *found);
    // Tab15 is carried as it is; the old module's view of it above points into `expected`,
    // which the conversion leaves untouched there.
    ConvertLayout(*oldTables, *expected);
    const std::vector<std::byte> expectedFile = WriteLayout1009(*expected);

    LayoutDiff diff;
    diff.ExactConversion =
        std::equal(expectedFile.begin(), expectedFile.end(), neu.begin(), neu.end());
    // The rules are the conversion's, the same for every pair of files: learned once.
    static const std::array<TableRules, kTableCount> rules = LearnRules();
    const ModuleBytes expectedBytes = BytesOf(*expected, *expected);
    const ModuleBytes foundBytes = BytesOf(*found, *found);
    bool tablesDiffer = false;
    for (std::size_t t = 0; t < kTableCount; ++t) {
        const TableInfo& oldTable = kTables0707[t];
        const TableInfo& table = kTables1009[t];
        const TableRules& tableRules = rules[t];
        if (table.Form == TableForm::Counted && oldBytes[t].Records != foundBytes[t].Records) {
            diff.Changes.push_back("Anzahl " + std::string(table.Name) + ": " +
                                   std::to_string(oldBytes[t].Records) + " → " +
                                   std::to_string(foundBytes[t].Records));
        }
        if (table.Form == TableForm::Counted && oldBytes[t].Records != foundBytes[t].Records) {
            diff.Unexplained.push_back(diff.Changes.back());
        }
        // Counts a value the conversion produced under its rule group, telling records apart.
        const std::size_t firstOfTable = diff.Summary.size();
        std::vector<std::size_t> lastRecord;
        const auto count = [&](const std::string& group, std::size_t record) {
            for (std::size_t i = firstOfTable; i < diff.Summary.size(); ++i) {
                RuleCount& counted = diff.Summary[i];
                if (counted.Rule == group) {
                    counted.Values += 1;
                    counted.Records += lastRecord[i - firstOfTable] == record ? 0 : 1;
                    lastRecord[i - firstOfTable] = record;
                    return;
                }
            }
            diff.Summary.push_back({table.Name, group, 1, 1});
            lastRecord.push_back(record);
        };
        const std::size_t records = std::min(oldBytes[t].Records, foundBytes[t].Records);
        for (std::size_t r = 0; r < records; ++r) {
            const std::byte* oldRecord = oldBytes[t].Data + r * oldTable.Record.Size;
            const std::byte* newRecord = foundBytes[t].Data + r * table.Record.Size;
            // A record the old file did not use gets only the conversion's fixed values; they
            // are said where a record is in use.
            const bool unused = std::all_of(oldRecord, oldRecord + oldTable.Record.Size,
                                            [](std::byte b) { return b == std::byte{0}; });
            for (std::size_t s = 0; s < tableRules.NewSlots.size(); ++s) {
                const Slot& slot = tableRules.NewSlots[s];
                const Rule& rule = tableRules.Rules[s];
                // Compared by name, as two dumps side by side show them.
                const Slot* sameKey = tableRules.SameKeys[s];
                if (sameKey != nullptr && SameBytes(*sameKey, oldRecord, slot, newRecord)) {
                    continue;
                }
                const auto now = DumpField(*slot.Field, newRecord + slot.Offset);
                const std::string was =
                    sameKey != nullptr
                        ? DumpField(*sameKey->Field, oldRecord + sameKey->Offset).dump()
                        : "–";
                if (was == now.dump() ||
                    (unused && rule.What == Rule::Kind::Fixed && now.dump() == rule.Value)) {
                    continue;
                }
                std::optional<nlohmann::ordered_json> wanted;
                if (r < expectedBytes[t].Records) {
                    wanted = DumpField(*slot.Field,
                                       expectedBytes[t].Data + r * table.Record.Size + slot.Offset);
                }
                // A value the conversion sets for one record only (the flag of Tab16) is no
                // rule of the record type.
                const bool grown = table.Record.Size > oldTable.Record.Size;
                const Rule applied = rule.What == Rule::Kind::Kept && wanted == now ? Rule{} : rule;
                const std::string why = RuleText(applied, sameKey, tableRules, grown);
                std::string line = RecordName(table, r) + " " + slot.Key + ": " + was + " → " +
                                   now.dump() + " (" + why + ")";
                if (wanted == now) {
                    count(RuleGroup(applied, sameKey, tableRules, grown), r);
                } else {
                    if (wanted) {
                        line += " – nicht wie umgesetzt: " + wanted->dump();
                    }
                    diff.Unexplained.push_back(line);
                }
                diff.Changes.push_back(std::move(line));
            }
        }
        if (diff.ExactConversion) {
            continue;
        }
        const std::size_t size = table.Record.Size;
        for (std::size_t r = 0; r < std::min(expectedBytes[t].Records, foundBytes[t].Records);
             ++r) {
            const std::byte* wanted = expectedBytes[t].Data + r * size;
            const std::byte* got = foundBytes[t].Data + r * size;
            const std::byte* was = oldBytes[t].Data + r * oldTable.Record.Size;
            const bool inUse = std::any_of(was, was + oldTable.Record.Size,
                                           [](std::byte b) { return b != std::byte{0}; });
            diff.RecordsInUse += inUse ? 1 : 0;
            if (!std::equal(wanted, wanted + size, got)) {
                diff.RecordsInUseDeviating += inUse ? 1 : 0;
                tablesDiffer = true;
                diff.Deviations.push_back(RecordName(table, r) + ": Bytes " +
                                          DifferingBytes(wanted, got, size) +
                                          " weichen von der Umsetzung ab");
            }
        }
        if (expectedBytes[t].Records != foundBytes[t].Records) {
            tablesDiffer = true;
            diff.Deviations.push_back("Anzahl " + std::string(table.Name) + ": umgesetzt " +
                                      std::to_string(expectedBytes[t].Records) + ", gefunden " +
                                      std::to_string(foundBytes[t].Records));
        }
    }
    if (!diff.ExactConversion && !tablesDiffer) {
        diff.Deviations.push_back(expectedFile.size() == neu.size()
                                      ? "Bytes außerhalb der Tabellen weichen von der Umsetzung ab"
                                      : "Die Datei ist " + std::to_string(neu.size()) +
                                            " Bytes lang, umgesetzt " +
                                            std::to_string(expectedFile.size()));
    }
    return diff;
}

} // namespace zolt
