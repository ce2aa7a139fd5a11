/*
 * Judges whether one layout file is the exact conversion of another and prints what differs. The
 * arguments yield two file names, both files are read whole and their headers checked, and
 * DiffLayouts then turns the two byte blocks into one LayoutDiff. Both forms of the report, the
 * short one and the full one of --alle, print from that result. The exit status repeats the
 * verdict, so a caller can use it without reading the text.
 */
#include <zolt/app/CliSupport.h>
#include <zolt/app/ConversionMessages.h>
#include <zolt/layout/Diff.h>
#include <zolt/layout/LayoutFile.h>

#include <algorithm>

namespace zolt {

using vcl::ExitStatus;

namespace {

// Lines of each list the default output shows, so that it fits one screen.
constexpr std::size_t kShownLines = 12;

} // namespace

CommandResult Diff(const std::vector<vcl::Argument>& args, std::ostream& out, std::ostream& err,
                   const CliEnvironment& env) {
    bool all = false;
    std::vector<std::string> files;
    for (const vcl::Argument& arg : args) {
        if (arg.Option && arg.Text == "--alle") {
            all = true;
        } else if (arg.Option) {
            throw UsageError("unbekannte Option " + arg.Text);
        } else {
            files.push_back(arg.Text);
        }
    }
    // The position decides the role from here on: index 0 is the old file and index 1 the new one,
    // in contents as in files.
    if (files.size() != 2) {
        throw UsageError("diff braucht zwei Dateien: ALT (07.08.11) und NEU (10.09.11)");
    }
    std::vector<std::byte> contents[2];
    for (int i = 0; i < 2; ++i) {
        if (const vcl::FileStatus read = vcl::ReadRegularFile(*env.Files, files[i], contents[i]);
            !read.Ok()) {
            PrintLines(err, Named(files[i]), Unreadable(read).UserText());
            return {ExitStatus::Failure, {}};
        }
    }
    // The text depends on the length: a file shorter than kHeaderSize cannot hold a header, so its
    // size is reported, while for a longer one the version expected in its position is named.
    const auto refuse = [&](int i, const char* version) {
        PrintLines(err, Named(files[i]),
                   std::string(kWrongVersionText) + "\n" +
                       (contents[i].size() < kHeaderSize
                            ? TooShortText(contents[i].size())
                            : std::string("diff erwartet hier eine Anlagendatei der Version ") +
                                  version + "."));
        return CommandResult{ExitStatus::Refused, {}};
    };
    // The headers are tested before the comparison and in order, so two names given the wrong way
    // round end here: a 10.09.11 file in first place is refused with 07.08.11 as the expected
    // version.
    if (!HasHeader0707(contents[0])) {
        return refuse(0, "07.08.11");
    }
    if (!HasHeader1009(contents[1])) {
        return refuse(1, "10.09.11");
    }
    LayoutDiff diff;
    try {
        diff = DiffLayouts(contents[0], contents[1]);
    } catch (const LayoutFormatError& e) {
        err << "zolt-layout diff: " << e.what() << "\n";
        return {ExitStatus::Refused, {}};
    }
    const std::string neu = vcl::PrintablePath(files[1]);
    const std::string old = vcl::PrintablePath(files[0]);
    if (all) {
        for (const std::string& change : diff.Changes) {
            out << change << "\n";
        }
        if (diff.ExactConversion) {
            out << neu << " ist genau die Umsetzung von " << old << ".\n";
            return {};
        }
        out << neu << " ist nicht genau die Umsetzung von " << old << ":\n";
        for (const std::string& deviation : diff.Deviations) {
            out << "  " << deviation << "\n";
        }
        return {ExitStatus::Refused, {}};
    }
    // A person reads the verdict first, then what the conversion did by table and rule, then
    // only what it did not do; --alle lists every value.
    if (diff.ExactConversion) {
        out << neu << " ist genau die Umsetzung von " << old << ".\n";
    } else if (diff.Unrelated()) {
        out << neu << " ist keine Umsetzung von " << old << ": " << diff.RecordsInUseDeviating
            << " der " << diff.RecordsInUse
            << " benutzten Datensätze weichen von der Umsetzung ab; die Dateien gehören wohl "
               "nicht zusammen.\n";
    } else {
        out << neu << " ist nicht genau die Umsetzung von " << old << " (Abweichungen unten).\n";
    }
    // The summary is printed whole, whatever its length; the limit applies to the two lists below.
    for (const RuleCount& rule : diff.Summary) {
        out << rule.Table << ": " << rule.Values << (rule.Values == 1 ? " Wert" : " Werte")
            << " in " << rule.Records << (rule.Records == 1 ? " Datensatz" : " Datensätzen") << ": "
            << rule.Rule << "\n";
    }
    const auto listed = [&](const char* heading, const std::vector<std::string>& lines) {
        if (lines.empty()) {
            return;
        }
        out << heading << "\n";
        // With 15 lines, 12 are printed and a last line counts the other 3; with exactly 12 there
        // is no such line.
        const std::size_t shown = std::min(lines.size(), kShownLines);
        for (std::size_t i = 0; i < shown; ++i) {
            out << "  " << lines[i] << "\n";
        }
        if (lines.size() > shown) {
            out << "  … und " << lines.size() - shown << " weitere (--alle zeigt alle Werte)\n";
        }
    };
    listed("Nicht von der Umsetzung:", diff.Unexplained);
    listed("Abweichungen von der Umsetzung:", diff.Deviations);
    // The same status as with --alle: a deviating file and an unrelated one both give Refused.
    return {diff.ExactConversion ? ExitStatus::Ok : ExitStatus::Refused, {}};
}

} // namespace zolt
