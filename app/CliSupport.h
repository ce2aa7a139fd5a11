#pragma once

// What the commands of zolt-layout share: how they report, count and fail.

#include <zolt/app/ConversionRun.h>
#include <zolt/app/LayoutCli.h>
#include <zolt/platform/CommandLine.h>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zolt {

// A command line the command cannot take; said in one line with where the help is.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a command did: its exit status and, where it changed files, its report of them, which
// goes to stderr when stdout loses it.
struct CommandResult {
    vcl::ExitStatus Status = vcl::ExitStatus::Ok;
    std::string Changed;
};

using CommandHandler = CommandResult (*)(const std::vector<vcl::Argument>& args, std::ostream& out,
                                         std::ostream& err, const CliEnvironment& env);

// A file's name at the start of its lines.
std::string Named(const std::string& file);

// The arguments as file names; an option is a usage error.
std::vector<std::string> FileArguments(const std::vector<vcl::Argument>& args);

// `text` line by line, the first after `first`, the others indented by two blanks.
void PrintLines(std::ostream& out, const std::string& first, const std::string& text);

// The exit status of one file's outcome.
vcl::ExitStatus ExitStatusOf(RunResult result);

// "Tab06 2, Tab07 1, ...": the element counts by list.
std::string CountsText(const ElementCounts& counts);

// The value of a numeric option; a usage error names `what` when it is none.
std::uint64_t ParseUnsigned(const std::string& text, const char* what);

// What became of several files, in one line: how many were converted (and which), already
// converted, and refused or failed.
class Summary {
public:
    void Add(const std::string& file, RunResult result);
    bool AnyConverted() const { return !converted_.empty(); }
    std::string Text() const;

private:
    std::vector<std::string> converted_;
    std::size_t already_ = 0;
    std::size_t others_ = 0;
};

// The commands, one file each.
CommandResult Convert(const std::vector<vcl::Argument>& args, std::ostream& out, std::ostream& err,
                      const CliEnvironment& env);
CommandResult Check(const std::vector<vcl::Argument>& args, std::ostream& out, std::ostream& err,
                    const CliEnvironment& env);
CommandResult Dump(const std::vector<vcl::Argument>& args, std::ostream& out, std::ostream& err,
                   const CliEnvironment& env);
CommandResult Diff(const std::vector<vcl::Argument>& args, std::ostream& out, std::ostream& err,
                   const CliEnvironment& env);
CommandResult Restore(const std::vector<vcl::Argument>& args, std::ostream& out, std::ostream& err,
                      const CliEnvironment& env);
CommandResult Sample(const std::vector<vcl::Argument>& args, std::ostream& out, std::ostream& err,
                     const CliEnvironment& env);

// The help texts of the commands that name the counted lists.
std::string CountsArgument();
std::string SampleHelp();
std::string CheckHelp();

} // namespace zolt
