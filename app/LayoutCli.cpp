#include "LayoutCli.h"

#include "ConversionRun.h"
#include "layout/Dump.h"
#include "layout/LayoutFile.h"
#include "layout/Sample.h"
#include "platform/Exceptions.h"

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

const char* const kMainHelp =
    "zolt-layout converts and inspects layout files of the signal-box simulation.\n"
    "\n"
    "Usage:\n"
    "  zolt-layout convert FILE...      convert files of 07.08.11 to 10.09.11 (backup: .old)\n"
    "  zolt-layout check FILE...        validate files and show what convert would do\n"
    "  zolt-layout dump FILE [--table NAME]\n"
    "                                   print a file of either version as JSON\n"
    "  zolt-layout sample OUT.dat [--seed N] [--counts C6,C7,C8,C9,C10,C12,C13] [--force]\n"
    "                                   write a patterned file of 07.08.11\n"
    "  zolt-layout COMMAND --help       help on one command\n"
    "\n"
    "Exit status: 0 success, 1 a file was refused and left unchanged, 2 usage error, a file\n"
    "could not be read or written, or the run stopped (e.g. not enough memory), 3 a file was\n"
    "converted but the last step failed (the message says where the old bytes are).\n";

const char* const kConvertHelp =
    "Usage: zolt-layout convert FILE...\n"
    "\n"
    "Converts each layout file of version 07.08.11 to version 10.09.11, exactly as the\n"
    "converter window does: the whole file is checked first, the old file is kept under\n"
    "the same name with the extension .old, and the new file takes the original name.\n"
    "The name holds the complete old or the complete new file at every moment. A file that\n"
    "is refused stays untouched; if writing fails, the folder is left as it was. A symbolic\n"
    "link is followed: the file it leads to is converted, the link stays. Leftovers of an\n"
    "interrupted run on the same file are removed and reported.\n"
    "One line per file. Exit status: 0 all converted, 1 a file was refused (read, but not\n"
    "convertible), 2 a file could not be read or written or the run stopped, 3 a file was\n"
    "converted but the last step failed (the message says where the old bytes are).\n";

const char* const kCheckHelp =
    "Usage: zolt-layout check FILE...\n"
    "\n"
    "Reads and validates each file without changing anything, and prints its version,\n"
    "the seven element counts and whether convert would convert it (and if not, why):\n"
    "also an existing .old, a folder it cannot write to, and leftovers it would remove.\n"
    "Exit status as convert would give it: 0 convertible, 1 a file would be refused\n"
    "(wrong version, already converted, damaged, .old exists), 2 usage error, a file that\n"
    "cannot be read or is not a regular file, or a folder that cannot be written.\n";

const char* const kDumpHelp =
    "Usage: zolt-layout dump FILE [--table NAME]\n"
    "\n"
    "Prints every field of every table of a layout file of either version as JSON;\n"
    "--table limits the output to one table (e.g. HauptgleisTab, Tab07, GleisTab).\n"
    "Exit status: 0 printed, 1 unknown version or damaged file, 2 usage error or the file\n"
    "could not be read.\n";

const char* const kSampleHelp =
    "Usage: zolt-layout sample OUT.dat [--seed N] [--counts C6,C7,C8,C9,C10,C12,C13] [--force]\n"
    "\n"
    "Writes a layout file of version 07.08.11 whose fields hold a pattern derived from the\n"
    "seed (default 1). --counts gives the element counts of Tab06, Tab07, Tab08, BahnUGTab,\n"
    "GleisTab, Tab12 and Tab13 (default 2,2,2,2,2,2,2). An existing file is only replaced\n"
    "with --force. Exit status: 0 written, 1 file exists, 2 usage or I/O error.\n";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool IsHelp(std::string_view arg) {
    return arg == "--help" || arg == "-h";
}

void RejectOptions(const std::vector<std::string>& files) {
    for (const auto& f : files)
        if (f.size() > 1 && f[0] == '-')
            throw UsageError("unknown option " + f);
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
int ExitCodeOf(RunResult result) {
    switch (result) {
    case RunResult::Converted:
        return kExitOk;
    case RunResult::WrongVersion:
    case RunResult::Damaged:
    case RunResult::BackupFailed:
    case RunResult::Busy:
        return kExitRefused;
    case RunResult::ConvertedUnconfirmed:
        return kExitUnconfirmed;
    case RunResult::ReadFailed:
    case RunResult::CheckAborted:
    case RunResult::WriteFailed:
        break;
    }
    return kExitFailure;
}

// The exit status of several files: the worst of them, a failure before an unconfirmed
// conversion before a refusal.
int Worse(int a, int b) {
    const auto rank = [](int code) {
        return code == kExitFailure ? 3 : code == kExitUnconfirmed ? 2 : code;
    };
    return rank(a) >= rank(b) ? a : b;
}

void PrintNotes(std::ostream& out, const ConversionOutcome& outcome) {
    for (const std::string& note : outcome.Notes)
        out << "  " << note << "\n";
}

int Convert(const std::vector<std::string>& files, std::ostream& out, std::ostream& err,
            const CliEnvironment& env) {
    if (files.empty())
        throw UsageError("convert needs at least one FILE");
    RejectOptions(files);
    auto old = std::make_unique<TzoltAllg0>();
    auto neu = std::make_unique<TzoltAllg>();
    int exitCode = kExitOk;
    for (const auto& file : files) {
        bool large = false;
        ProgressCallback progress;
        if (env.ErrIsTerminal)
            progress = [&](RunStage stage, std::uint64_t bytes) {
                if (stage == RunStage::Checking)
                    large = bytes > env.ProgressThreshold;
                if (large)
                    err << file << ": " << StageText(stage) << " (" << bytes / 1000000 << " MB)\n"
                        << std::flush;
            };
        const ConversionOutcome outcome = RunConversion(file, *env.Files, *old, *neu, progress);
        std::ostream& to = outcome.Result == RunResult::Converted ? out : err;
        to << file << ": ";
        switch (outcome.Result) {
        case RunResult::BackupFailed:
        case RunResult::WriteFailed:
            // The window shows these in its standard error box, which ends them with a stop.
            to << vcl::StandardErrorText(outcome.Message);
            break;
        default:
            to << outcome.Message;
            if (!outcome.Detail.empty())
                to << " (" << outcome.Detail << ")";
            break;
        }
        to << "\n";
        PrintNotes(to, outcome);
        exitCode = Worse(exitCode, ExitCodeOf(outcome.Result));
    }
    return exitCode;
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

int Check(const std::vector<std::string>& files, std::ostream& out, const CliEnvironment& env) {
    if (files.empty())
        throw UsageError("check needs at least one FILE");
    RejectOptions(files);
    int exitCode = kExitOk;
    for (const auto& file : files) {
        const ConversionCheck check = CheckConversion(file, *env.Files);
        const ConversionOutcome& verdict = check.Verdict;
        exitCode = Worse(exitCode, ExitCodeOf(verdict.Result));
        if (verdict.Result == RunResult::ReadFailed) {
            out << file << ": nicht lesbar: " << verdict.Detail << "\n"
                << "  umsetzbar: nein (" << kWrongVersionText << ")\n";
            PrintNotes(out, verdict);
            continue;
        }
        out << file << ": Version " << VersionText(check.Version) << ", " << check.Size
            << " Bytes\n";
        PrintNotes(out, verdict);
        if (check.CountsKnown) {
            out << "  Anzahlen: " << CountsText(check.Counts) << "\n";
            const std::uint64_t expected = check.Version == FileVersion::V0707
                                               ? FileSize0707(check.Counts)
                                               : FileSize1009(check.Counts);
            if (check.Size > expected)
                out << "  " << check.Size - expected << " Bytes nach Tab16 werden ignoriert\n";
        }
        if (!check.Leftovers.empty()) {
            out << "  Überbleibsel eines abgebrochenen Laufs, die convert entfernt:";
            for (const std::string& leftover : check.Leftovers)
                out << " " << vcl::NameOf(leftover);
            out << "\n";
        }
        if (verdict.Result == RunResult::Converted)
            out << "  umsetzbar: ja, neue Größe " << FileSize1009(check.Counts) << " Bytes\n";
        else
            out << "  umsetzbar: nein ("
                << (verdict.Detail.empty() ? verdict.Message : verdict.Detail) << ")\n";
    }
    return exitCode;
}

int Dump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         const CliEnvironment& env) {
    std::optional<std::string> file;
    std::optional<std::string> table;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--table") {
            if (i + 1 >= args.size())
                throw UsageError("--table needs a NAME");
            table = args[++i];
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            throw UsageError("unknown option " + args[i]);
        } else if (file) {
            throw UsageError("dump takes one FILE");
        } else {
            file = args[i];
        }
    }
    if (!file)
        throw UsageError("dump needs a FILE");
    std::vector<std::byte> content;
    vcl::FileStatus read = vcl::ReadRegularFile(*env.Files, *file, content);
    if (!read.Ok()) {
        err << *file << ": " << read.Message << "\n";
        return kExitFailure;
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
            err << *file << ": " << kWrongVersionText << "\n";
            return kExitRefused;
        }
    } catch (const LayoutFormatError& e) {
        err << *file << ": " << e.what() << "\n";
        return kExitRefused;
    } catch (const std::invalid_argument& e) {
        throw UsageError(e.what());
    }
    out << dump << "\n";
    return kExitOk;
}

std::uint64_t ParseUnsigned(const std::string& text, const char* what) {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw UsageError(std::string(what) + " must be a non-negative number, not \"" + text +
                         "\"");
    return value;
}

ElementCounts ParseCounts(const std::string& text) {
    ElementCounts counts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < kCountedLists.size(); ++i) {
        std::size_t comma = text.find(',', start);
        bool last = i + 1 == kCountedLists.size();
        if (last != (comma == std::string::npos))
            throw UsageError("--counts needs exactly seven numbers separated by commas");
        std::string part = text.substr(start, last ? std::string::npos : comma - start);
        std::uint64_t value = ParseUnsigned(part, "each count");
        if (value > 0x7FFFFFFF)
            throw UsageError("count " + part + " is larger than 2147483647");
        counts.*kCountedLists[i].Count = static_cast<std::int32_t>(value);
        start = comma + 1;
    }
    return counts;
}

int Sample(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const CliEnvironment& env) {
    std::optional<std::string> file;
    std::uint64_t seed = 1;
    ElementCounts counts;
    for (const CountedList& list : kCountedLists)
        counts.*list.Count = 2;
    bool force = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--seed" || arg == "--counts") {
            if (i + 1 >= args.size())
                throw UsageError(arg + " needs a value");
            const std::string& value = args[++i];
            if (arg == "--seed")
                seed = ParseUnsigned(value, "--seed");
            else
                counts = ParseCounts(value);
        } else if (arg == "--force") {
            force = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option " + arg);
        } else if (file) {
            throw UsageError("sample takes one OUT file");
        } else {
            file = arg;
        }
    }
    if (!file)
        throw UsageError("sample needs an OUT file");
    if (!force && env.Files->Exists(*file)) {
        err << *file << ": Datei existiert bereits (--force ersetzt sie)\n";
        return kExitRefused;
    }
    std::vector<std::byte> content = MakeSample0707(seed, counts);
    bool taken = false;
    std::string leftover;
    vcl::FileStatus written = PutNewFile(*env.Files, *file, content, force, taken, leftover);
    if (!written.Ok()) {
        err << *file << ": " << written.Message << "\n";
        return written.Errno == EEXIST ? kExitRefused : kExitFailure;
    }
    out << *file << ": " << content.size() << " Bytes geschrieben\n";
    return kExitOk;
}

} // namespace

int RunLayoutCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const CliEnvironment& environment) {
    if (args.empty()) {
        err << kMainHelp;
        return kExitFailure;
    }
    const std::string& command = args[0];
    if (IsHelp(command) || command == "help") {
        if (command == "help" && args.size() > 1)
            return RunLayoutCli({args[1], "--help"}, out, err, environment);
        out << kMainHelp;
        return kExitOk;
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
    for (const auto& c : commands)
        if (command == c.Name)
            chosen = &c;
    if (chosen == nullptr) {
        err << "zolt-layout: unknown command \"" << command << "\"\n\n" << kMainHelp;
        return kExitFailure;
    }
    std::vector<std::string> rest(args.begin() + 1, args.end());
    for (const auto& arg : rest)
        if (IsHelp(arg)) {
            out << chosen->Help;
            return kExitOk;
        }
    try {
        if (command == "convert")
            return Convert(rest, out, err, environment);
        if (command == "check")
            return Check(rest, out, environment);
        if (command == "dump")
            return Dump(rest, out, err, environment);
        return Sample(rest, out, err, environment);
    } catch (const UsageError& e) {
        err << "zolt-layout " << command << ": " << e.what() << "\n\n" << chosen->Help;
        return kExitFailure;
    } catch (const std::exception& e) {
        // Whatever stopped the command (lack of memory, say) is reported, not a crash.
        err << "zolt-layout " << command << ": Abbruch: " << FailureText(e) << "\n";
        return kExitFailure;
    }
}

} // namespace zolt
