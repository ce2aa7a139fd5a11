/*
 * Turns the command texts of a program into its help and error output, and file outcomes into one
 * exit status. CommandLine lays out the call of a command and hands it to ListEntry, which puts
 * the wrapped summary beside or below it; CommandHelp wraps the longer help of a single command.
 * Both rely on Wrapped for line breaks and on Columns for widths, which count characters because
 * the texts hold umlauts. The functions share no state and return strings, so printing is left to
 * the caller.
 */
#include <zolt/Version.h>
#include <zolt/platform/CommandLine.h>

namespace vcl {

// The numbers are the values of ExitStatus, and the order 4, 2, 3, 1 near the end is the ranking
// in Worse, so a change to either has to be made here as well.
const char* const kExitStatusHelp =
    "Rückgabewert (bei zolt-layout und zolt-panel gleich):\n"
    "  0  erledigt\n"
    "  1  eine Datei wurde gelesen, aber abgelehnt, und blieb, wie sie war\n"
    "     (Anlagendatei falscher Version, beschädigt, gerade in Arbeit oder ohne\n"
    "     freien Namen für die Sicherung .old; Szenendatei mit einem Fehler)\n"
    "  2  falscher Aufruf, eine Datei war nicht lesbar (auch: Szene kein gültiges\n"
    "     JSON) oder nicht schreibbar, oder die Arbeit wurde abgebrochen (keine\n"
    "     Anzeige, zu wenig Speicher, eine Grenze erreicht); die Datei blieb, wie sie\n"
    "     war\n"
    "  3  umgesetzt, wiederhergestellt oder geschrieben, aber nicht auf dem\n"
    "     Datenträger bestätigt (der Ordner ließ sich nicht sichern) oder die\n"
    "     Ausgabe danach nicht geschrieben; die Arbeit bleibt getan\n"
    "  4  ein Schritt schlug fehl und die Datei bekam ihren Namen nicht zurück: der\n"
    "     Name fehlt; die Meldung sagt, wo die alte und die neue Datei liegen\n"
    "Bei mehreren Dateien gilt der schlimmste Wert (4, 2, 3, 1); die Zusammenfassung\n"
    "am Ende nennt die umgesetzten Dateien.\n";

ExitStatus StatusOf(const SwapOutcome& outcome) {
    switch (outcome.Result) {
    case SwapResult::Done:
        return ExitStatus::Ok;
    case SwapResult::Unconfirmed:
        return ExitStatus::Unconfirmed;
    case SwapResult::Undone:
        // Undone shares the return after the switch, so a value outside the enumerators also
        // counts as a failure.
        break;
    case SwapResult::NameMissing:
        return ExitStatus::NameMissing;
    }
    return ExitStatus::Failure;
}

ExitStatus Worse(ExitStatus a, ExitStatus b) {
    // The exit codes cannot be compared directly, because Failure (2) is worse than Unconfirmed
    // (3). For that pair the ranks are 3 and 2, so Failure wins.
    const auto rank = [](ExitStatus status) {
        switch (status) {
        case ExitStatus::Ok:
            return 0;
        case ExitStatus::Refused:
            return 1;
        case ExitStatus::Unconfirmed:
            return 2;
        case ExitStatus::Failure:
            return 3;
        case ExitStatus::NameMissing:
            return 4;
        }
        return 4;
    };
    return rank(a) >= rank(b) ? a : b;
}

namespace {

// Characters of UTF-8 text: every byte but the continuation bytes.
std::size_t Columns(std::string_view text) {
    std::size_t columns = 0;
    for (const char c : text) {
        // The comparison adds 0 or 1. "ü" is the bytes C3 BC; BC is a continuation byte, so the
        // pair counts as one column.
        columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return columns;
}

constexpr std::size_t kSummaryColumn = 35;

} // namespace

// Fills lines greedily. A word wider than the space left after the indent is not split but gets a
// line of its own that runs past the width. Empty text gives an empty string, and a newline counts
// as an ordinary character, so callers split paragraphs first.
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t width) {
    std::string wrapped;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        end = end == std::string_view::npos ? text.size() : end;
        const std::string_view word = text.substr(start, end - start);
        // With indent 35 and width 80, a line of 40 columns still takes a word of 4 (35 + 40 + 1 +
        // 4 = 80), while a word of 5 starts the next line.
        if (!line.empty() && indent + Columns(line) + 1 + Columns(word) > width) {
            wrapped += std::string(indent, ' ') + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + std::string(word);
        start = end + 1;
    }
    if (!line.empty()) {
        wrapped += std::string(indent, ' ') + line + "\n";
    }
    return wrapped;
}

std::string CommandLine(std::string_view program, const CommandText& command) {
    const std::string call = "  " + std::string(program) + " " + command.Name;
    // Continuation lines of the arguments line up under the first argument.
    const std::size_t under = Columns(call) + 1;
    std::string lines = call;
    std::string_view arguments = command.Arguments;
    for (bool first = true; !arguments.empty(); first = false) {
        const std::size_t end = arguments.find('\n');
        lines +=
            (first ? " " : "\n" + std::string(under, ' ')) + std::string(arguments.substr(0, end));
        // The last piece has to be caught here: npos + 1 wraps to 0, and the loop would take the
        // same piece forever.
        arguments = end == std::string_view::npos ? "" : arguments.substr(end + 1);
    }
    return ListEntry(lines, command.Summary, kSummaryColumn);
}

std::string ListEntry(std::string_view item, std::string_view text, std::size_t column) {
    const std::string wrapped = Wrapped(text, column);
    // The comparison is strict so that at least one blank separates item and text: at column 35,
    // an item of 34 columns fits and one of 35 does not.
    if (item.find('\n') == std::string_view::npos && Columns(item) < column) {
        // The item and its padding replace the indent of the first wrapped line. The text must
        // hold a word, since substr throws on a string shorter than column.
        return std::string(item) + std::string(column - Columns(item), ' ') +
               wrapped.substr(column);
    }
    return std::string(item) + "\n" + wrapped;
}

std::string CommandHelp(std::string_view program, const CommandText& command) {
    std::string call = "Aufruf: " + std::string(program) + " " + command.Name;
    std::string arguments = command.Arguments;
    const std::string indent = "\n" + std::string(Columns(call) + 1, ' ');
    // The step skips the inserted text, which itself begins with a newline and would otherwise be
    // found again.
    for (std::size_t at = 0; (at = arguments.find('\n', at)) != std::string::npos;
         at += indent.size()) {
        arguments.replace(at, 1, indent);
    }
    std::string help;
    std::string_view paragraphs = command.Help;
    while (!paragraphs.empty()) {
        const std::size_t end = paragraphs.find('\n');
        const std::string_view paragraph = paragraphs.substr(0, end);
        help += paragraph.empty() ? "\n" : Wrapped(paragraph, 0);
        paragraphs = end == std::string_view::npos ? "" : paragraphs.substr(end + 1);
    }
    return call + (arguments.empty() ? "" : " ") + arguments + "\n\n" + help + "\n";
}

std::string VersionText(std::string_view program) {
    return std::string(program) + " " ZOLT_VERSION_STR "\n";
}

std::string UsageErrorText(std::string_view program, std::string_view message) {
    return std::string(program) + ": " + std::string(message) + "\nMit »" + std::string(program) +
           " --help« erhalten Sie mehr Informationen.\n";
}

std::vector<Argument> ParseArguments(const std::vector<std::string>& args) {
    std::vector<Argument> result;
    bool ended = false;
    for (const std::string& arg : args) {
        if (arg == "--" && !ended) {
            ended = true;
            continue;
        }
        // A lone "-" is no option. For "-v", "--", "-a", "--" the result is the option "-v" and
        // the plain arguments "-a" and "--".
        result.push_back({arg, !ended && arg.size() > 1 && arg[0] == '-'});
    }
    return result;
}

} // namespace vcl
