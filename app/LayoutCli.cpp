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
    "could not be read or written, or the run stopped (e.g. not enough memory).\n";

const char* const kConvertHelp =
    "Usage: zolt-layout convert FILE...\n"
    "\n"
    "Converts each layout file of version 07.08.11 to version 10.09.11, exactly as the\n"
    "converter window does: the whole file is checked first, the old file is kept under\n"
    "the same name with the extension .old, and the new file takes the original name.\n"
    "A file that is refused stays untouched; if writing fails, the old file is moved back.\n"
    "One line per file. Exit status: 0 all converted, 1 a file was refused (read, but not\n"
    "convertible), 2 a file could not be read or written or the run stopped.\n";

const char* const kCheckHelp =
    "Usage: zolt-layout check FILE...\n"
    "\n"
    "Reads and validates each file without changing anything, and prints its version,\n"
    "the seven element counts and whether convert would convert it (and if not, why).\n"
    "Exit status: 0 every file is valid, 1 a file is invalid or would be refused, 2 usage\n"
    "error or a file could not be read.\n";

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
        ConversionOutcome outcome = RunConversion(file, *env.Files, *old, *neu, progress);
        switch (outcome.Result) {
        case RunResult::Converted:
            out << file << ": " << outcome.Message << "\n";
            break;
        case RunResult::WrongVersion:
        case RunResult::Damaged:
            err << file << ": " << outcome.Message << "\n";
            exitCode = std::max(exitCode, kExitRefused);
            break;
        case RunResult::ReadFailed:
            err << file << ": " << outcome.Message << " (" << outcome.Detail << ")\n";
            exitCode = kExitFailure;
            break;
        case RunResult::CheckAborted:
            err << file << ": " << outcome.Message << "\n";
            exitCode = kExitFailure;
            break;
        case RunResult::BackupFailed:
            err << file << ": " << vcl::StandardErrorText(outcome.Message) << "\n";
            exitCode = std::max(exitCode, kExitRefused);
            break;
        case RunResult::WriteFailed:
            err << file << ": " << vcl::StandardErrorText(outcome.Message) << "\n";
            exitCode = kExitFailure;
            break;
        }
    }
    return exitCode;
}

int Check(const std::vector<std::string>& files, std::ostream& out, const CliEnvironment& env) {
    if (files.empty())
        throw UsageError("check needs at least one FILE");
    RejectOptions(files);
    auto old = std::make_unique<TzoltAllg0>();
    auto neu = std::make_unique<TzoltAllg>();
    int exitCode = kExitOk;
    for (const auto& file : files) {
        std::vector<std::byte> content;
        vcl::FileStatus read = env.Files->ReadWholeFile(file, content);
        if (!read.Ok()) {
            out << file << ": nicht lesbar: " << read.Message << "\n"
                << "  umsetzbar: nein (" << kWrongVersionText << ")\n";
            exitCode = kExitFailure;
            continue;
        }
        bool is0707 = HasHeader0707(content);
        bool is1009 = HasHeader1009(content);
        out << file << ": Version "
            << (is0707   ? "07.08.11"
                : is1009 ? "10.09.11"
                         : "unbekannt")
            << ", " << content.size() << " Bytes\n";
        if (!is0707 && !is1009) {
            out << "  umsetzbar: nein (" << kWrongVersionText << ")\n";
            exitCode = std::max(exitCode, kExitRefused);
            continue;
        }
        neu->Clear();
        old->Clear();
        ElementCounts counts;
        try {
            counts = is0707 ? ReadLayout0707(content, *old, *neu) : ReadLayout1009(content, *neu);
        } catch (const LayoutFormatError& e) {
            out << "  umsetzbar: nein (" << e.what() << ")\n";
            exitCode = std::max(exitCode, kExitRefused);
            continue;
        }
        out << "  Anzahlen: " << CountsText(counts) << "\n";
        std::uint64_t expected = is0707 ? FileSize0707(counts) : FileSize1009(counts);
        if (content.size() > expected)
            out << "  " << content.size() - expected << " Bytes nach Tab16 werden ignoriert\n";
        if (is1009) {
            out << "  umsetzbar: nein (bereits Version 10.09.11)\n";
        } else if (env.Files->Exists(BackupName(file))) {
            out << "  umsetzbar: nein (" << BackupName(file) << " existiert bereits)\n";
            exitCode = std::max(exitCode, kExitRefused);
        } else {
            out << "  umsetzbar: ja, neue Größe " << FileSize1009(counts) << " Bytes\n";
        }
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
    vcl::FileStatus read = env.Files->ReadWholeFile(*file, content);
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
