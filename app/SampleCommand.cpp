/*
 * Writes a generated layout file of version 07.08.11 for trying things out. Sample gathers the
 * options, has the content made in memory from a seed and one count per list, and hands it to
 * WriteWholeFile. The parsing of --counts, the default counts and the help texts all walk through
 * kCountedLists, so their number and order agree with each other.
 */
#include <zolt/app/CliSupport.h>
#include <zolt/layout/Sample.h>
#include <zolt/layout/Tables.h>
#include <zolt/platform/SafeFileWriter.h>

#include <cerrno>
#include <optional>

namespace zolt {

namespace {

using vcl::ExitStatus;

// A count in words, as the help and its messages say how many lists there are.
std::string NumberWord(std::size_t n) {
    static const char* const kWords[] = {"null",  "eine",   "zwei", "drei", "vier", "fünf",
                                         "sechs", "sieben", "acht", "neun", "zehn"};
    // The index is the number itself: 10 gives "zehn", while 11 lies past the table and is written
    // in digits.
    return n < std::size(kWords) ? kWords[n] : std::to_string(n);
}

// "C6": the count of the list that is table 6 of the file.
std::string CountName(const CountedList& list) {
    for (std::size_t i = 0; i < kTables0707.size(); ++i) {
        // The names are compared as text through string_view. The position gives the number: index
        // 5 becomes C6. A list whose name matches no table gets a bare C.
        if (std::string_view(kTables0707[i].Name) == list.Name) {
            return "C" + std::to_string(i + 1);
        }
    }
    return "C";
}

// "Tab06, Tab07, ... und Tab13".
std::string ListNames() {
    std::string names;
    for (std::size_t i = 0; i < kCountedLists.size(); ++i) {
        names += i == 0 ? "" : i + 1 == kCountedLists.size() ? " und " : ", ";
        names += kCountedLists[i].Name;
    }
    return names;
}

ElementCounts ParseCounts(const std::string& text) {
    ElementCounts counts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < kCountedLists.size(); ++i) {
        std::size_t comma = text.find(',', start);
        bool last = i + 1 == kCountedLists.size();
        // A comma must follow each number but the last. If there were three lists, "1,2" would
        // fail at the second number because no comma follows, and "1,2,3,4" at the third because
        // one does.
        if (last != (comma == std::string::npos)) {
            throw UsageError("--counts braucht genau " + NumberWord(kCountedLists.size()) +
                             " Zahlen, durch Kommas getrennt");
        }
        std::string part = text.substr(start, last ? std::string::npos : comma - start);
        std::uint64_t value = ParseUnsigned(part, "jede Anzahl");
        // Checked before the cast to a signed 32-bit number: 2147483647 still passes, 2147483648
        // is refused.
        if (value > 0x7FFFFFFF) {
            throw UsageError("die Anzahl " + part + " ist größer als 2147483647");
        }
        // Count is a pointer to member, so the order of kCountedLists decides which field a number
        // lands in.
        counts.*kCountedLists[i].Count = static_cast<std::int32_t>(value);
        // After the last number comma is npos and the sum wraps to 0, but the loop then ends and
        // start is not used again.
        start = comma + 1;
    }
    return counts;
}

} // namespace

std::string CountsArgument() {
    std::string names;
    for (const CountedList& list : kCountedLists) {
        names += (names.empty() ? "" : ",") + CountName(list);
    }
    return names;
}

std::string SampleHelp() {
    std::string defaults;
    for (std::size_t i = 0; i < kCountedLists.size(); ++i) {
        // The 2 has to match the default that Sample sets before it reads the options.
        defaults += i == 0 ? "2" : ",2";
    }
    return "Schreibt eine Anlagendatei der Version 07.08.11 zum Ausprobieren. Ihre Einträge sehen "
           "aus wie die einer echten Anlage: fortlaufende Block- und Meldernummern, Namen wie W1 "
           "und 12B, lesbare Texte; --seed (Vorgabe 1) wählt eine andere, ebenso gebaute Anlage. "
           "--random füllt stattdessen jedes Byte mit Zufallswerten aus dem Startwert, auch "
           "überlange Texte und Füllbytes, wie sie die Tests brauchen. --counts gibt die Anzahlen "
           "der Einträge von " +
           ListNames() + " (Vorgabe " + defaults +
           "). Eine vorhandene Datei wird nur mit --force ersetzt.";
}

CommandResult Sample(const std::vector<vcl::Argument>& args, std::ostream& out, std::ostream& err,
                     const CliEnvironment& env) {
    std::optional<std::string> file;
    std::uint64_t seed = 1;
    ElementCounts counts;
    for (const CountedList& list : kCountedLists) {
        counts.*list.Count = 2;
    }
    bool force = false;
    bool random = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i].Text;
        if (args[i].Option && (arg == "--seed" || arg == "--counts")) {
            if (i + 1 >= args.size()) {
                throw UsageError(arg + " braucht einen Wert");
            }
            const std::string& value = args[++i].Text;
            if (arg == "--seed") {
                seed = ParseUnsigned(value, "--seed");
            } else {
                counts = ParseCounts(value);
            }
        } else if (args[i].Option && arg == "--force") {
            force = true;
        } else if (args[i].Option && arg == "--random") {
            random = true;
        } else if (args[i].Option) {
            throw UsageError("unbekannte Option " + arg);
        } else if (file) {
            throw UsageError("sample nimmt nur eine DATEI");
        } else {
            file = arg;
        }
    }
    if (!file) {
        throw UsageError("sample braucht den Namen der neuen DATEI");
    }
    // Asked early, so that no content is made for a file that will not be written. The name may
    // still be taken afterwards: Keep tells the writer not to replace it, and an EEXIST from there
    // gives the same Refused further down.
    if (!force && env.Files->Exists(*file)) {
        err << Named(*file) << "Datei existiert bereits (--force ersetzt sie)\n";
        return {ExitStatus::Refused, {}};
    }
    std::vector<std::byte> content =
        random ? MakeRandomSample0707(seed, counts) : MakeSample0707(seed, counts);
    const vcl::SwapOutcome written = vcl::WriteWholeFile(
        *env.Files, *file, content,
        force ? vcl::SafeFileWriter::Existing::Replace : vcl::SafeFileWriter::Existing::Keep);
    if (!written.NameHoldsNew()) {
        PrintLines(err, Named(*file), vcl::WriteOutcomeText(written, *file));
        return {written.Failure.Errno == EEXIST ? ExitStatus::Refused : vcl::StatusOf(written), {}};
    }
    std::string report = std::to_string(content.size()) + " Bytes geschrieben";
    if (written.Result == vcl::SwapResult::Unconfirmed) {
        report += "\n" + vcl::UnconfirmedText(written.Failure);
    }
    // After an unconfirmed write the name holds the new file, yet the report goes to err with the
    // reason. Both cases fill Changed, so that RunLayoutCli can repeat the report if the output
    // fails.
    PrintLines(written.Result == vcl::SwapResult::Done ? out : err, Named(*file), report);
    return {vcl::StatusOf(written), Named(*file) + report + "\n"};
}

} // namespace zolt
