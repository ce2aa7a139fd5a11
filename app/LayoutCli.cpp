#include "LayoutCli.h"

#include "ConversionRun.h"
#include "layout/Dump.h"
#include "layout/LayoutFile.h"
#include "layout/Sample.h"
#include "platform/CommandLine.h"
#include "platform/Exceptions.h"
#include "platform/SafeFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string_view>

namespace zolt {

namespace {

using vcl::ExitCode;
using vcl::ExitStatus;

const char* const kProgram = "zolt-layout";

const char* const kMainHelp =
    "zolt-layout setzt Anlagendateien des Stellwerks von Version 07.08.11 auf 10.09.11 um\n"
    "und zeigt, was sie enthalten.\n"
    "\n"
    "Aufruf:\n"
    "  zolt-layout convert DATEI...     Dateien von 07.08.11 auf 10.09.11 umsetzen\n"
    "                                   (die alte Datei bleibt als .old erhalten)\n"
    "  zolt-layout check DATEI...       Dateien prüfen und zeigen, was convert täte\n"
    "  zolt-layout dump DATEI [--table NAME]\n"
    "                                   eine Datei beider Versionen als JSON ausgeben\n"
    "  zolt-layout sample NEU.dat [--seed N] [--counts C6,C7,C8,C9,C10,C12,C13]\n"
    "                     [--random] [--force]\n"
    "                                   eine Anlagendatei von 07.08.11 zum Ausprobieren\n"
    "                                   schreiben\n"
    "  zolt-layout BEFEHL --help        Hilfe zu einem Befehl\n"
    "  zolt-layout --version            die Version zeigen\n"
    "\n"
    "\"--\" beendet die Optionen: danach darf ein Dateiname mit \"-\" beginnen.\n"
    "\n";

const char* const kConvertHelp =
    "Aufruf: zolt-layout convert [--] DATEI...\n"
    "\n"
    "Setzt jede Anlagendatei der Version 07.08.11 auf die Version 10.09.11 um, genau wie\n"
    "das Fenster \"Zolt-Umsetzer\": Die ganze Datei wird zuerst geprüft, die alte Datei\n"
    "bleibt unter demselben Namen mit der Endung .old erhalten, die neue Datei erhält den\n"
    "ursprünglichen Namen. Der Name hält in jedem Augenblick die ganze alte oder die ganze\n"
    "neue Datei. Eine abgelehnte Datei bleibt unberührt; schlägt das Schreiben fehl, bleibt\n"
    "der Ordner, wie er war. Einer Verknüpfung (symbolischer Link) wird gefolgt: umgesetzt\n"
    "wird die Datei, auf die sie zeigt, die Verknüpfung bleibt. Überbleibsel eines\n"
    "abgebrochenen Laufs auf derselben Datei werden entfernt und genannt.\n"
    "Je Datei eine Zeile mit dem Ergebnis, darunter, warum und was aus der Datei wurde;\n"
    "Umgesetztes auf der Standardausgabe, Abgelehntes und Fehler auf der Fehlerausgabe.\n"
    "\n";

const char* const kCheckHelp =
    "Aufruf: zolt-layout check [--] DATEI...\n"
    "\n"
    "Liest und prüft jede Datei, ohne etwas zu ändern, und zeigt ihre Version, die sieben\n"
    "Anzahlen der Einträge und ob convert sie umsetzen würde (wenn nicht, warum): auch eine\n"
    "schon vorhandene .old, einen Ordner ohne Schreibrecht und Überbleibsel, die convert\n"
    "entfernen würde. Der Rückgabewert ist der, den convert gäbe.\n"
    "\n";

const char* const kDumpHelp =
    "Aufruf: zolt-layout dump [--table NAME] [--] DATEI\n"
    "\n"
    "Gibt jedes Feld jeder Tabelle einer Anlagendatei beider Versionen als JSON aus;\n"
    "--table beschränkt die Ausgabe auf eine Tabelle (etwa HauptgleisTab, Tab07, GleisTab).\n"
    "\n";

const char* const kSampleHelp =
    "Aufruf: zolt-layout sample [--seed N] [--counts C6,C7,C8,C9,C10,C12,C13] [--random]\n"
    "                           [--force] [--] NEU.dat\n"
    "\n"
    "Schreibt eine Anlagendatei der Version 07.08.11 zum Ausprobieren. Ihre Einträge sehen\n"
    "aus wie die einer echten Anlage: fortlaufende Block- und Meldernummern, Namen wie W1\n"
    "und 12B, lesbare Texte; --seed (Vorgabe 1) wählt eine andere, ebenso gebaute Anlage.\n"
    "--random füllt stattdessen jedes Byte mit Zufallswerten aus dem Startwert, auch\n"
    "überlange Texte und Füllbytes, wie sie die Tests brauchen. --counts gibt die Anzahlen\n"
    "der Einträge von Tab06, Tab07, Tab08, BahnUGTab, GleisTab, Tab12 und Tab13 (Vorgabe\n"
    "2,2,2,2,2,2,2). Eine vorhandene Datei wird nur mit --force ersetzt.\n"
    "\n";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using vcl::Argument;

bool IsHelp(const Argument& arg) {
    return arg.Option && (arg.Text == "--help" || arg.Text == "-h");
}

std::vector<std::string> FileArguments(const std::vector<Argument>& args) {
    std::vector<std::string> files;
    for (const Argument& arg : args) {
        if (arg.Option) {
            throw UsageError("unbekannte Option " + arg.Text);
        }
        files.push_back(arg.Text);
    }
    return files;
}

// The help texts and the messages of --counts name the seven counted lists.
static_assert(kCountedListCount == 7);

std::string CountsText(const ElementCounts& counts) {
    std::string text;
    for (const CountedList& list : kCountedLists) {
        text += text.empty() ? "" : ", ";
        text += list.Name;
        text += " " + std::to_string(counts.*list.Count);
    }
    return text;
}

const char* StageText(RunStage stage) {
    switch (stage) {
    case RunStage::Reading:
        return "lesen";
    case RunStage::Checking:
        return "prüfen";
    case RunStage::Backup:
        return "Sicherung anlegen";
    case RunStage::Converting:
        return "umsetzen";
    case RunStage::Writing:
        return "schreiben";
    case RunStage::Done:
        return "fertig";
    }
    return "";
}

// The exit status of one file's outcome.
ExitStatus ExitStatusOf(RunResult result) {
    switch (result) {
    case RunResult::Converted:
        return ExitStatus::Ok;
    case RunResult::WrongVersion:
    case RunResult::AlreadyConverted:
    case RunResult::Damaged:
    case RunResult::BackupFailed:
    case RunResult::Busy:
        return ExitStatus::Refused;
    case RunResult::ConvertedUnconfirmed:
        return ExitStatus::Unconfirmed;
    case RunResult::NameMissing:
        return ExitStatus::NameMissing;
    case RunResult::ReadFailed:
    case RunResult::CheckAborted:
    case RunResult::LockFailed:
    case RunResult::ChangedWhileRead:
    case RunResult::WriteFailed:
        break;
    }
    return ExitStatus::Failure;
}

// A file's name at the start of its lines.
std::string Named(const std::string& file) {
    return vcl::PrintablePath(file) + ": ";
}

// What became of several files, in one line: how many were converted (and which), already
// converted, and refused or failed.
class Summary {
public:
    void Add(const std::string& file, RunResult result) {
        if (result == RunResult::Converted || result == RunResult::ConvertedUnconfirmed) {
            converted_.push_back(file);
        } else if (result == RunResult::AlreadyConverted) {
            ++already_;
        } else {
            ++others_;
        }
    }
    bool AnyConverted() const { return !converted_.empty(); }
    std::string Text() const {
        std::string text = "Zusammenfassung: " + std::to_string(converted_.size()) + " umgesetzt";
        for (std::size_t i = 0; i < converted_.size(); ++i) {
            text += (i == 0 ? " (" : ", ") + vcl::PrintablePath(converted_[i]);
        }
        text += converted_.empty() ? "" : ")";
        return text + ", " + std::to_string(already_) + " schon umgesetzt, " +
               std::to_string(others_) + " abgelehnt oder fehlgeschlagen\n";
    }

private:
    std::vector<std::string> converted_;
    std::size_t already_ = 0;
    std::size_t others_ = 0;
};

// What a command did: its exit status and, where it changed files, its report of them, which
// goes to stderr when stdout loses it.
struct CommandResult {
    ExitStatus Status = ExitStatus::Ok;
    std::string Changed;
};

// Flushes `out` and tells whether everything written to it arrived; when not, says so on
// `err` (a full disk, a closed stdout).
bool OutputArrived(std::ostream& out, std::ostream& err) {
    errno = 0;
    out.flush();
    if (out.good()) {
        return true;
    }
    const int error = errno != 0 ? errno : EIO;
    err << kProgram << ": Schreiben der Ausgabe: " << vcl::ErrnoText(error) << "\n";
    return false;
}

// `text` line by line, the first after `first`, the others indented.
void PrintLines(std::ostream& out, const std::string& first, const std::string& text) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        out << (start == 0 ? first : std::string("  "))
            << std::string_view(text).substr(start, end - start) << "\n";
        if (end == std::string::npos) {
            return;
        }
        start = end + 1;
    }
}

void PrintNotes(std::ostream& out, const ConversionOutcome& outcome) {
    for (const std::string& note : outcome.Notes) {
        out << "  " << note << "\n";
    }
}

CommandResult Convert(const std::vector<Argument>& args, std::ostream& out, std::ostream& err,
                      const CliEnvironment& env) {
    const std::vector<std::string> files = FileArguments(args);
    if (files.empty()) {
        throw UsageError("convert braucht mindestens eine DATEI");
    }
    auto old = std::make_unique<TzoltAllg0>();
    auto neu = std::make_unique<TzoltAllg>();
    ExitStatus exitCode = ExitStatus::Ok;
    Summary summary;
    for (const auto& file : files) {
        bool large = false;
        ProgressCallback progress;
        if (env.ErrIsTerminal) {
            progress = [&](RunStage stage, std::uint64_t bytes) {
                if (stage == RunStage::Checking) {
                    large = bytes > env.ProgressThreshold;
                }
                if (large) {
                    err << Named(file) << StageText(stage) << " (" << bytes / 1000000 << " MB)\n"
                        << std::flush;
                }
            };
        }
        const ConversionOutcome outcome = RunConversion(file, *env.Files, *old, *neu, progress);
        // The lines the window shows, the first after the file's name, the others indented.
        std::ostream& to = outcome.Result == RunResult::Converted ? out : err;
        PrintLines(to, Named(file), outcome.UserText());
        exitCode = vcl::Worse(exitCode, ExitStatusOf(outcome.Result));
        summary.Add(file, outcome.Result);
    }
    if (files.size() > 1) {
        out << summary.Text();
    }
    return {exitCode, summary.AnyConverted() ? summary.Text() : std::string()};
}

const char* VersionText(FileVersion version) {
    switch (version) {
    case FileVersion::V0707:
        return "07.08.11";
    case FileVersion::V1009:
        return "10.09.11";
    case FileVersion::Unknown:
        break;
    }
    return "unbekannt";
}

ExitStatus Check(const std::vector<Argument>& args, std::ostream& out, const CliEnvironment& env) {
    const std::vector<std::string> files = FileArguments(args);
    if (files.empty()) {
        throw UsageError("check braucht mindestens eine DATEI");
    }
    ExitStatus exitCode = ExitStatus::Ok;
    for (const auto& file : files) {
        const ConversionCheck check = CheckConversion(file, *env.Files);
        const ConversionOutcome& verdict = check.Verdict;
        exitCode = vcl::Worse(exitCode, ExitStatusOf(verdict.Result));
        if (verdict.Result == RunResult::ReadFailed) {
            out << Named(file) << "nicht lesbar: " << verdict.Detail << "\n"
                << "  umsetzbar: nein (" << kWrongVersionText << ")\n";
            PrintNotes(out, verdict);
            continue;
        }
        out << Named(file) << "Version " << VersionText(check.Version) << ", " << check.Size
            << " Bytes\n";
        PrintNotes(out, verdict);
        if (check.CountsKnown) {
            out << "  Anzahlen: " << CountsText(check.Counts) << "\n";
            const std::uint64_t expected = check.Version == FileVersion::V0707
                                               ? FileSize0707(check.Counts)
                                               : FileSize1009(check.Counts);
            if (check.Size > expected) {
                out << "  " << check.Size - expected << " Bytes nach Tab16 werden ignoriert\n";
            }
        }
        if (!check.Leftovers.empty()) {
            out << "  Überbleibsel eines abgebrochenen Laufs, die convert entfernt:";
            for (const std::string& leftover : check.Leftovers) {
                out << " " << vcl::PrintablePath(vcl::NameOf(leftover));
            }
            out << "\n";
        }
        if (verdict.Result == RunResult::Converted) {
            out << "  umsetzbar: ja, neue Größe " << FileSize1009(check.Counts) << " Bytes\n";
        } else {
            out << "  umsetzbar: nein (" << verdict.Message << ")\n";
            if (!verdict.Detail.empty()) {
                out << "  " << verdict.Detail << "\n";
            }
        }
    }
    return exitCode;
}

ExitStatus Dump(const std::vector<Argument>& args, std::ostream& out, std::ostream& err,
                const CliEnvironment& env) {
    std::optional<std::string> file;
    std::optional<std::string> table;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].Option && args[i].Text == "--table") {
            if (i + 1 >= args.size()) {
                throw UsageError("--table braucht einen NAMEN");
            }
            table = args[++i].Text;
        } else if (args[i].Option) {
            throw UsageError("unbekannte Option " + args[i].Text);
        } else if (file) {
            throw UsageError("dump nimmt nur eine DATEI");
        } else {
            file = args[i].Text;
        }
    }
    if (!file) {
        throw UsageError("dump braucht eine DATEI");
    }
    std::vector<std::byte> content;
    vcl::FileStatus read = vcl::ReadRegularFile(*env.Files, *file, content);
    if (!read.Ok()) {
        err << Named(*file) << read.Message << "\n";
        return ExitStatus::Failure;
    }
    auto old = std::make_unique<TzoltAllg0>();
    auto neu = std::make_unique<TzoltAllg>();
    std::string dump;
    try {
        if (HasHeader0707(content)) {
            ReadLayout0707(content, *old, *neu);
            dump = DumpLayout0707(*old, neu->Tab15, table);
        } else if (HasHeader1009(content)) {
            ReadLayout1009(content, *neu);
            dump = DumpLayout1009(*neu, table);
        } else {
            err << Named(*file) << kWrongVersionText << "\n";
            return ExitStatus::Refused;
        }
    } catch (const LayoutFormatError& e) {
        err << Named(*file) << e.what() << "\n";
        return ExitStatus::Refused;
    } catch (const std::invalid_argument& e) {
        throw UsageError(e.what());
    }
    out << dump << "\n";
    return ExitStatus::Ok;
}

std::uint64_t ParseUnsigned(const std::string& text, const char* what) {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        throw UsageError(std::string(what) + " muss eine Zahl ab 0 sein, nicht \"" + text + "\"");
    }
    return value;
}

ElementCounts ParseCounts(const std::string& text) {
    ElementCounts counts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < kCountedLists.size(); ++i) {
        std::size_t comma = text.find(',', start);
        bool last = i + 1 == kCountedLists.size();
        if (last != (comma == std::string::npos)) {
            throw UsageError("--counts braucht genau sieben Zahlen, durch Kommas getrennt");
        }
        std::string part = text.substr(start, last ? std::string::npos : comma - start);
        std::uint64_t value = ParseUnsigned(part, "jede Anzahl");
        if (value > 0x7FFFFFFF) {
            throw UsageError("die Anzahl " + part + " ist größer als 2147483647");
        }
        counts.*kCountedLists[i].Count = static_cast<std::int32_t>(value);
        start = comma + 1;
    }
    return counts;
}

CommandResult Sample(const std::vector<Argument>& args, std::ostream& out, std::ostream& err,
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
            throw UsageError("sample nimmt nur eine Datei NEU.dat");
        } else {
            file = arg;
        }
    }
    if (!file) {
        throw UsageError("sample braucht den Namen der neuen Datei (NEU.dat)");
    }
    if (!force && env.Files->Exists(*file)) {
        err << Named(*file) << "Datei existiert bereits (--force ersetzt sie)\n";
        return {ExitStatus::Refused, {}};
    }
    std::vector<std::byte> content =
        random ? MakeRandomSample0707(seed, counts) : MakeSample0707(seed, counts);
    bool named = false;
    const vcl::FileStatus written = vcl::WriteWholeFile(
        *env.Files, *file, content,
        force ? vcl::SafeFileWriter::Existing::Replace : vcl::SafeFileWriter::Existing::Keep,
        named);
    if (!written.Ok()) {
        err << Named(*file) << written.Message << "\n";
        if (named) {
            return {ExitStatus::Unconfirmed, {}};
        }
        return {written.Errno == EEXIST ? ExitStatus::Refused : ExitStatus::Failure, {}};
    }
    const std::string report =
        Named(*file) + std::to_string(content.size()) + " Bytes geschrieben\n";
    out << report;
    return {ExitStatus::Ok, report};
}

CommandResult RunCommand(const std::vector<Argument>& args, std::ostream& out, std::ostream& err,
                         const CliEnvironment& environment) {
    const auto usageError = [&](const std::string& message) {
        err << vcl::UsageErrorText(kProgram, message);
        return CommandResult{ExitStatus::Failure, {}};
    };
    if (args.empty()) {
        return usageError("ein BEFEHL fehlt (convert, check, dump oder sample)");
    }
    const std::string& command = args[0].Text;
    if (IsHelp(args[0]) || command == "help") {
        if (command == "help" && args.size() > 1) {
            return RunCommand({args[1], {"--help", true}}, out, err, environment);
        }
        out << kMainHelp << vcl::kExitStatusHelp;
        return {};
    }
    if (args[0].Option && (command == "--version" || command == "-V")) {
        out << vcl::VersionText(kProgram);
        return {};
    }
    struct Command {
        const char* Name;
        const char* Help;
    };
    static const Command commands[] = {{"convert", kConvertHelp},
                                       {"check", kCheckHelp},
                                       {"dump", kDumpHelp},
                                       {"sample", kSampleHelp}};
    const Command* chosen = nullptr;
    for (const auto& c : commands) {
        if (command == c.Name) {
            chosen = &c;
        }
    }
    if (chosen == nullptr) {
        return usageError("unbekannter Befehl \"" + command +
                          "\" (convert, check, dump oder sample)");
    }
    const std::vector<Argument> rest(args.begin() + 1, args.end());
    if (std::any_of(rest.begin(), rest.end(), IsHelp)) {
        out << chosen->Help << vcl::kExitStatusHelp;
        return {};
    }
    try {
        if (command == "convert") {
            return Convert(rest, out, err, environment);
        }
        if (command == "check") {
            return {Check(rest, out, environment), {}};
        }
        if (command == "dump") {
            return {Dump(rest, out, err, environment), {}};
        }
        return Sample(rest, out, err, environment);
    } catch (const UsageError& e) {
        err << vcl::UsageErrorText(std::string(kProgram) + " " + command, e.what());
        return {ExitStatus::Failure, {}};
    } catch (const std::exception& e) {
        // Whatever stopped the command (lack of memory, say) is reported, not a crash.
        err << kProgram << " " << command << ": Abbruch: " << FailureText(e) << "\n";
        return {ExitStatus::Failure, {}};
    }
}

} // namespace

int RunLayoutCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                 const CliEnvironment& environment) {
    CommandResult result = RunCommand(vcl::ParseArguments(arguments), out, err, environment);
    // The files are as the command left them, whatever becomes of its report: a change that
    // happened is never reported as nothing changed.
    if (!OutputArrived(out, err)) {
        if (result.Changed.empty()) {
            result.Status = vcl::Worse(result.Status, ExitStatus::Failure);
        } else {
            err << result.Changed;
            result.Status = vcl::Worse(result.Status, ExitStatus::Unconfirmed);
        }
    }
    return ExitCode(result.Status);
}

} // namespace zolt
