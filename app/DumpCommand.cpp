/*
 * Prints a layout file of either version as JSON. The header found in the file, not an option,
 * selects the reader and the matching dump function; the table name and the flag from the
 * arguments are passed on to that function. The text is collected in a string and written at the
 * end, so an error while reading or dumping leaves no half-finished JSON on the output.
 */
#include <zolt/app/CliSupport.h>
#include <zolt/app/ConversionMessages.h>
#include <zolt/layout/Dump.h>
#include <zolt/layout/LayoutFile.h>

#include <memory>
#include <optional>

namespace zolt {

using vcl::ExitStatus;

CommandResult Dump(const std::vector<vcl::Argument>& args, std::ostream& out, std::ostream& err,
                   const CliEnvironment& env) {
    std::optional<std::string> file;
    std::optional<std::string> table;
    bool nonZero = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].Option && args[i].Text == "--table") {
            if (i + 1 >= args.size()) {
                throw UsageError("--table braucht einen NAMEN");
            }
            // The index moves past the value here, so the loop does not take the table name for
            // the DATEI. The value is used even if it looks like an option.
            table = args[++i].Text;
        } else if (args[i].Option && args[i].Text == "--nonzero") {
            nonZero = true;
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
    if (const vcl::FileStatus read = vcl::ReadRegularFile(*env.Files, *file, content); !read.Ok()) {
        PrintLines(err, Named(*file), Unreadable(read).UserText());
        return {ExitStatus::Failure, {}};
    }
    auto old = std::make_unique<TzoltAllg0>();
    auto neu = std::make_unique<TzoltAllg>();
    std::string dump;
    try {
        if (HasHeader0707(content)) {
            // An old file is read with both structures, because its dump takes Tab15 from the new
            // one.
            ReadLayout0707(content, *old, *neu);
            dump = DumpLayout0707(*old, neu->Tab15, table, nonZero);
        } else if (HasHeader1009(content)) {
            ReadLayout1009(content, *neu);
            dump = DumpLayout1009(*neu, table, nonZero);
        } else {
            PrintLines(err, Named(*file),
                       std::string(kWrongVersionText) + "\n" +
                           (content.size() < kHeaderSize
                                ? TooShortText(content.size())
                                : "dump liest Anlagendateien der Versionen 07.08.11 und "
                                  "10.09.11; diese Datei beginnt mit keiner ihrer Kennungen."));
            return {ExitStatus::Refused, {}};
        }
    } catch (const LayoutFormatError& e) {
        err << Named(*file) << e.what() << "\n";
        return {ExitStatus::Refused, {}};
    } catch (const std::invalid_argument& e) {
        // An invalid_argument counts as a mistake in the command line, not in the file: RunCommand
        // reports it and returns Failure, where a format error gives Refused.
        throw UsageError(e.what());
    }
    out << dump << "\n";
    return {};
}

} // namespace zolt
