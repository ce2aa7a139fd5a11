#include "CommandLine.h"

namespace vcl {

const char* const kExitStatusHelp =
    "Rückgabewert (bei zolt-layout und zolt-panel gleich):\n"
    "  0  erledigt\n"
    "  1  eine Datei wurde gelesen, aber abgelehnt, und nichts wurde verändert (Anlagendatei\n"
    "     falscher Version, beschädigt oder ohne freien Namen für die Sicherung .old;\n"
    "     Szenendatei mit einem Fehler)\n"
    "  2  falscher Aufruf, eine Datei war nicht lesbar (auch: Szene kein gültiges JSON) oder\n"
    "     nicht schreibbar, oder die Arbeit wurde abgebrochen (keine Anzeige, zu wenig\n"
    "     Speicher, eine Grenze erreicht); nichts wurde verändert\n"
    "  3  umgesetzt, aber der letzte Schritt schlug fehl; die Meldung sagt, wo die alten\n"
    "     Daten liegen\n";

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
