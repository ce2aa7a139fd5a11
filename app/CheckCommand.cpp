/*
 * Runs the check command: each file goes through CheckConversion, and its verdict is printed with
 * version, size, counts, leftovers and the reason convert would refuse it. A file that fails does
 * not stop the loop; its status is merged into the exit code and the next file follows. The
 * arguments are validated before the first file is touched, so a usage error prints no partial
 * report.
 */
#include <zolt/app/CliSupport.h>
#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/Tables.h>

namespace zolt {

namespace {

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

} // namespace

std::string CheckHelp() {
    return "Liest und prüft jede Datei, ohne etwas zu ändern, und zeigt ihre Version, die Anzahlen "
           "der Einträge ihrer Listen und ob convert sie umsetzen würde, und wenn nicht, mit "
           "derselben Begründung wie convert: auch eine schon vorhandene .old, einen Ordner ohne "
           "Schreibrecht, einen anderen Lauf, der sie gerade umsetzt, und Überbleibsel, die "
           "convert entfernen würde. Der Rückgabewert ist der, den convert gäbe.";
}

CommandResult Check(const std::vector<vcl::Argument>& args, std::ostream& out, std::ostream&,
                    const CliEnvironment& env) {
    const std::vector<std::string> files = FileArguments(args);
    if (files.empty()) {
        throw UsageError("check braucht mindestens eine DATEI");
    }
    vcl::ExitStatus exitCode = vcl::ExitStatus::Ok;
    for (const auto& file : files) {
        const ConversionCheck check = CheckConversion(file, *env.Files);
        const ConversionOutcome& verdict = check.Verdict;
        // The worst status of the files seen so far is kept, so a later good file cannot hide an
        // earlier refusal.
        exitCode = vcl::Worse(exitCode, ExitStatusOf(verdict.Result));
        // No version or size is printed for an unreadable file; its notes and the reason still
        // follow below.
        if (verdict.Result == RunResult::ReadFailed) {
            out << Named(file) << "nicht lesbar\n";
        } else {
            out << Named(file) << "Version " << VersionText(check.Version) << ", " << check.Size
                << " Bytes\n";
        }
        for (const std::string& note : verdict.Notes) {
            out << "  " << note << "\n";
        }
        // The counts are known only once the header was recognised and the counts passed their
        // check, so a damaged file skips this part. An already converted file has them too, hence
        // the two size formulas.
        if (check.CountsKnown) {
            out << "  Anzahlen: " << CountsText(check.Counts) << "\n";
            const std::uint64_t expected = check.Version == FileVersion::V0707
                                               ? FileSize0707(check.Counts)
                                               : FileSize1009(check.Counts);
            // The comparison also keeps the unsigned subtraction from wrapping: 1050 bytes with
            // 1000 expected reports 50, while an exact size reports nothing.
            if (check.Size > expected) {
                out << "  " << check.Size - expected << " Bytes nach " << kTables0707.back().Name
                    << " werden ignoriert\n";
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
            // CheckConversion gives this verdict only after the counts were checked, so the new
            // size can be computed from them.
            out << "  umsetzbar: ja, neue Größe " << FileSize1009(check.Counts) << " Bytes\n";
        } else {
            // The reason convert would give, word for word.
            out << "  umsetzbar: nein (" << verdict.Message << ")\n";
            if (!verdict.Detail.empty()) {
                out << "  " << verdict.Detail << "\n";
            }
        }
    }
    return {exitCode, {}};
}

} // namespace zolt
