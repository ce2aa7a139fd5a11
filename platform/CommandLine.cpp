#include "CommandLine.h"

namespace vcl {

const char* const kExitStatusHelp =
    "Rückgabewert (bei zolt-layout und zolt-panel gleich):\n"
    "  0  erledigt\n"
    "  1  eine Datei wurde gelesen, aber abgelehnt, und blieb, wie sie war (Anlagendatei\n"
    "     falscher Version, beschädigt, gerade in Arbeit oder ohne freien Namen für die\n"
    "     Sicherung .old; Szenendatei mit einem Fehler)\n"
    "  2  falscher Aufruf, eine Datei war nicht lesbar (auch: Szene kein gültiges JSON) oder\n"
    "     nicht schreibbar, oder die Arbeit wurde abgebrochen (keine Anzeige, zu wenig\n"
    "     Speicher, eine Grenze erreicht); die Datei blieb, wie sie war\n"
    "  3  umgesetzt, aber ein Schritt danach schlug fehl (der Ordner wurde nicht gesichert\n"
    "     oder die Ausgabe nicht geschrieben); die Meldung sagt, wo die alten Daten liegen\n"
    "  4  das Schreiben schlug fehl und die alte Datei bekam ihren Namen nicht zurück: der\n"
    "     Name fehlt; die Meldung sagt, wo die alte und die neue Datei liegen\n"
    "Bei mehreren Dateien gilt der schlimmste Wert (4, 2, 3, 1); die Zusammenfassung am\n"
    "Ende nennt die umgesetzten Dateien.\n";

ExitStatus Worse(ExitStatus a, ExitStatus b) {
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

std::string VersionText(std::string_view program) {
    return std::string(program) + " " ZOLT_VERSION "\n";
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
        result.push_back({arg, !ended && arg.size() > 1 && arg[0] == '-'});
    }
    return result;
}

} // namespace vcl
