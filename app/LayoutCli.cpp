/*
 * Runs the command line of the converter from the raw arguments to the exit code. RunLayoutCli
 * parses the arguments; RunCommand answers help and version itself or passes the rest to the
 * handler found in the command table. The handler's CommandResult carries the status for the exit
 * code and the Changed text, which is needed if the report on the output stream is lost. The check
 * for that loss comes last, after the command has finished.
 */
#include <zolt/app/CliSupport.h>
#include <zolt/app/LayoutCli.h>
#include <zolt/platform/CommandLine.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace zolt {

namespace {

using vcl::Argument;
using vcl::ExitCode;
using vcl::ExitStatus;

// Used in the messages and the generated help. MainHelp also spells the name out in its literals,
// so a new name has to be entered there too.
const char* const kProgram = "zolt-layout";

// The commands of zolt-layout: the dispatch, the help and the error texts all come from here.
const std::array<vcl::Command<CommandHandler>, 6>& Commands() {
    // Built at the first call and then shared by reference, so a command found in it stays valid
    // for the whole run. An entry holds the name, the arguments, the one-line summary and the long
    // help, followed by the handler. The size 6 stands here and in the return type: a seventh
    // entry without raising it does not compile, and a size larger than the list would leave empty
    // entries at the end.
    static const std::array<vcl::Command<CommandHandler>, 6> commands{{
        {{"convert", "[--recursive] DATEI|ORDNER...",
          "Dateien von 07.08.11 auf 10.09.11 umsetzen (die alte Datei bleibt als .old erhalten)",
          "Setzt jede Anlagendatei der Version 07.08.11 auf die Version 10.09.11 um, genau wie "
          "das Fenster \"Zolt-Umsetzer\": Die ganze Datei wird zuerst geprüft, die alte Datei "
          "bleibt unter demselben Namen mit der Endung .old erhalten, die neue Datei erhält den "
          "ursprünglichen Namen. Der Name hält in jedem Augenblick die ganze alte oder die ganze "
          "neue Datei. Eine abgelehnte Datei bleibt unberührt; schlägt das Schreiben fehl, bleibt "
          "der Ordner, wie er war. Einer Verknüpfung (symbolischer Link) wird gefolgt: umgesetzt "
          "wird die Datei, auf die sie zeigt, die Verknüpfung bleibt. Überbleibsel eines "
          "abgebrochenen Laufs auf derselben Datei werden entfernt und genannt.\n\n"
          "Ein ORDNER steht für seine Dateien mit der Endung .dat (ohne versteckte), mit "
          "--recursive (-r) auch für die seiner Unterordner; Verknüpfungen in einem Ordner "
          "werden übergangen. Schon umgesetzte Dateien eines Ordners sind erledigt: eine Zeile, "
          "kein Fehler, sodass ein wiederholter Lauf mit 0 endet (eine ausdrücklich genannte "
          "schon umgesetzte Datei wird abgelehnt). Andere Dateien, die nicht umzusetzen sind, "
          "werden mit ihrem Grund genannt und bleiben, wie sie sind.\n\n"
          "Je Datei eine Zeile mit dem Ergebnis, darunter, warum und was aus der Datei wurde; "
          "Umgesetztes auf der Standardausgabe, Abgelehntes und Fehler auf der Fehlerausgabe. "
          "Nach mehreren Dateien folgt eine Zusammenfassung; auf einem Terminal zeigt eine "
          "Zeile den Fortschritt."},
         &Convert},
        {{"restore", "DATEI...", "die alte Datei (.old) wieder unter ihren Namen bringen",
          "Bringt die Sicherung DATEI mit der Endung .old, die convert angelegt hat, wieder unter "
          "den Namen DATEI. Die umgesetzte Datei bleibt unter demselben Namen mit der Endung .neu "
          "erhalten; gibt es diese schon, wird nichts verändert, denn überschrieben wird nichts. "
          "Der Name hält in jedem Augenblick eine ganze Datei (ohne zweite Namen, etwa auf FAT, "
          "fehlt er nur zwischen zwei Umbenennungen und kehrt zurück, wenn die zweite "
          "misslingt). Die Sicherung muss mit der Kennung der Version 07.08.11 beginnen; fehlt "
          "DATEI, etwa nach einem abgebrochenen Lauf, erhält die Sicherung einfach den Namen. "
          "Wie convert sperrt restore beide Dateien, sodass sich die beiden nie in die Quere "
          "kommen."},
         &Restore},
        {{"check", "DATEI...", "Dateien prüfen und zeigen, was convert täte", CheckHelp()}, &Check},
        {{"dump", "[--table NAME] [--nonzero] DATEI",
          "eine Datei beider Versionen als JSON ausgeben",
          "Gibt jedes Feld jeder Tabelle einer Anlagendatei beider Versionen als JSON aus; "
          "--table beschränkt die Ausgabe auf eine Tabelle (etwa HauptgleisTab, Tab07, "
          "GleisTab). --nonzero lässt Datensätze aus, deren Bytes alle 0 sind; die Datensätze "
          "einer Tabelle sind dann nach ihrer Nummer benannt."},
         &Dump},
        {{"diff", "[--alle] ALT NEU", "zeigen, was die Umsetzung an einer Datei geändert hat",
          "Vergleicht eine Anlagendatei der Version 07.08.11 (ALT, etwa X.old) mit einer der "
          "Version 10.09.11 (NEU, etwa X.dat), Tabelle für Tabelle und Datensatz für Datensatz. "
          "Die erste Zeile sagt, ob NEU Byte für Byte die Umsetzung von ALT ist, nicht genau, "
          "oder gar keine (die Dateien gehören nicht zusammen). Darunter je Tabelle und Regel "
          "der Umsetzung eine Zeile mit der Zahl der Werte und Datensätze, dann nur die Werte, "
          "die nicht von der Umsetzung kommen, und wo NEU von ihr abweicht (auch in Füllbytes "
          "und ungenutzten Zeichen). --alle zeigt stattdessen jeden Wert, der sich "
          "unterscheidet, mit der Regel, die ihn erklärt, und das Urteil am Ende. Rückgabewert "
          "0, wenn NEU genau die Umsetzung ist, sonst 1."},
         &Diff},
        {{"sample", "DATEI [--seed N]\n[--counts " + CountsArgument() + "]\n[--random] [--force]",
          "eine Anlagendatei von 07.08.11 zum Ausprobieren schreiben", SampleHelp()},
         &Sample},
    }};
    return commands;
}

// The Option mark is tested along with the text, so a file that is really called -h can be named
// after "--" without bringing up the help.
bool IsHelp(const Argument& arg) {
    return arg.Option && (arg.Text == "--help" || arg.Text == "-h");
}

std::string MainHelp() {
    return vcl::Wrapped("zolt-layout setzt Anlagendateien des Stellwerks von Version 07.08.11 "
                        "auf 10.09.11 um und zeigt, was sie enthalten.",
                        0) +
           "\nAufruf:\n" + vcl::CommandList(kProgram, Commands()) +
           "  zolt-layout BEFEHL --help        Hilfe zu einem Befehl\n"
           "  zolt-layout --version            die Version zeigen\n"
           "\n"
           "\"--\" beendet die Optionen: danach darf ein Dateiname mit \"-\" beginnen.\n\n";
}

// Flushes `out` and tells whether everything written to it arrived; when not, says so on
// `err` (a full disk, a closed stdout).
bool OutputArrived(std::ostream& out, std::ostream& err) {
    // Cleared first, since a flush need not set errno and a value left by an earlier call would
    // then name the wrong cause. If a write had already failed before, errno may stay 0 here, and
    // EIO is reported instead.
    errno = 0;
    out.flush();
    if (out.good()) {
        return true;
    }
    const int error = errno != 0 ? errno : EIO;
    err << kProgram << ": Schreiben der Ausgabe: " << vcl::ErrnoText(error) << "\n";
    return false;
}

// The checks run in a fixed order: no argument, help, version, lookup, help for one command, and
// last the handler. What comes before the handler works on the arguments alone, so a wrong command
// name or a request for help touches no layout file. A usage error found here names the program,
// one thrown by a handler names the command as well.
CommandResult RunCommand(const std::vector<Argument>& args, std::ostream& out, std::ostream& err,
                         const CliEnvironment& environment) {
    const auto usageError = [&](const std::string& message) {
        err << vcl::UsageErrorText(kProgram, message);
        return CommandResult{ExitStatus::Failure, {}};
    };
    // Has to come first, as the lines below read args[0].
    if (args.empty()) {
        return usageError("ein BEFEHL fehlt (" + vcl::CommandNames(Commands()) + ")");
    }
    const std::string& command = args[0].Text;
    if (IsHelp(args[0]) || command == "help") {
        if (command == "help" && args.size() > 1) {
            // "help NAME" is turned into "NAME --help" and sent through the same path, so an
            // unknown NAME gets the usual error. Words after NAME are dropped. The recursion ends
            // even for "help help": it becomes "help --help", then "--help --help", whose first
            // argument is no longer the word help, and the main help is printed.
            return RunCommand({args[1], {"--help", true}}, out, err, environment);
        }
        out << MainHelp() << vcl::kExitStatusHelp;
        return {};
    }
    if (args[0].Option && (command == "--version" || command == "-V")) {
        out << vcl::VersionText(kProgram);
        return {};
    }
    const auto* chosen = vcl::FindCommand(Commands(), command);
    if (chosen == nullptr) {
        return usageError("unbekannter Befehl \"" + command + "\" (" +
                          vcl::CommandNames(Commands()) + ")");
    }
    const std::vector<Argument> rest(args.begin() + 1, args.end());
    // Help is looked for anywhere behind the command and before the handler runs: "convert X.dat
    // --help" prints the help and converts nothing.
    if (std::any_of(rest.begin(), rest.end(), IsHelp)) {
        out << vcl::CommandHelp(kProgram, *chosen) << vcl::kExitStatusHelp;
        return {};
    }
    try {
        return chosen->Run(rest, out, err, environment);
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
        // An empty Changed means the command recorded no change, so losing the report is a plain
        // failure. Otherwise the text goes to err, which may still work when out does not: after
        // "restore X.dat" into a closed output, the line about X.dat appears there. Worse combines
        // the new status with the command's own instead of overwriting it.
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
