#pragma once

#include <zolt/platform/NameSwap.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// The exit status of every command-line program of the project; each value means the same
// in all of them.
enum class ExitStatus : int {
    // Everything asked for was done.
    Ok = 0,
    // An input was read and refused as it is (a layout file of the wrong version, damaged,
    // busy or without a free backup name; a scene with an error); it was not changed.
    Refused = 1,
    // The command line is wrong, a file could not be read or written, or the work was
    // stopped (no display, not enough memory); the file was not changed.
    Failure = 2,
    // The work is done (a file converted, restored or written), but not confirmed on disk:
    // flushing the folder failed; or a step after the work failed (writing the report). Done
    // work is never undone for that.
    Unconfirmed = 3,
    // Writing a converted file failed and the old file could not take its name back: the
    // name is missing; the message says where the old and the new file are.
    NameMissing = 4,
};

// The status of several files: the worst of them. A missing name is worst, then a failure,
// an unconfirmed conversion, a refusal.
ExitStatus Worse(ExitStatus a, ExitStatus b);

// The status of a command whose work was to give a file its name: done, done but not
// confirmed on disk, not done, or the name missing.
ExitStatus StatusOf(const SwapOutcome& outcome);

// Whether the work asked for is done, confirmed on disk or not (Ok or Unconfirmed).
constexpr bool WorkDone(ExitStatus status) {
    return status == ExitStatus::Ok || status == ExitStatus::Unconfirmed;
}

constexpr int ExitCode(ExitStatus status) {
    return static_cast<int>(status);
}

// The paragraph on exit status that ends the --help text of every program.
extern const char* const kExitStatusHelp;

// "<program> <version>" for --version.
std::string VersionText(std::string_view program);

// The two lines of a usage error: the error itself, then where the help is.
std::string UsageErrorText(std::string_view program, std::string_view message);

// What the help and the error texts of a program say of one of its commands.
struct CommandText {
    const char* Name;
    // Its arguments as the help shows them after the name; "\n" continues on a new line.
    std::string Arguments;
    // What it does, one sentence for the list of commands.
    std::string Summary;
    // Its own help, below the line "Aufruf: PROGRAM NAME ARGUMENTS".
    std::string Help;
};

// One command of a program: its texts and what runs it. A program's commands are one array of
// these, from which its dispatch, its help and its error texts all come.
template <class Handler> struct Command : CommandText { Handler Run; };

// The line of the list of commands for `command`: "  PROGRAM NAME ARGUMENTS", the summary
// beside it from column 35 or, when the call is longer, below it, wrapped within 80 columns.
std::string CommandLine(std::string_view program, const CommandText& command);
// "Aufruf: PROGRAM NAME ARGUMENTS", an empty line and the command's help, each of its lines a
// paragraph wrapped within 80 columns, and an empty line.
std::string CommandHelp(std::string_view program, const CommandText& command);
// One entry of a list: `item`, and `text` beside it from column `column` or, when the item
// reaches that column or has several lines, below it; the text wrapped within 80 columns.
std::string ListEntry(std::string_view item, std::string_view text, std::size_t column);
// `text` wrapped at blanks within `width` columns (counted in characters, not bytes), each
// line after `indent` blanks.
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t width = 80);

// The list of commands, one CommandLine each.
template <class Commands> std::string CommandList(std::string_view program, const Commands& all) {
    std::string list;
    for (const CommandText& command : all) {
        list += CommandLine(program, command);
    }
    return list;
}

// "convert, check oder dump".
template <class Commands> std::string CommandNames(const Commands& all) {
    std::string names;
    std::size_t left = std::size(all);
    for (const CommandText& command : all) {
        --left;
        names += command.Name;
        names += left > 1 ? ", " : left == 1 ? " oder " : "";
    }
    return names;
}

// The command called `name`, or nullptr.
template <class Commands> auto FindCommand(const Commands& all, std::string_view name) {
    const auto* found = static_cast<decltype(&*std::begin(all))>(nullptr);
    for (const auto& command : all) {
        if (name == command.Name) {
            found = &command;
        }
    }
    return found;
}

// One command-line argument: an option starts with "-" and comes before any "--".
struct Argument {
    std::string Text;
    bool Option = false;
};

// The arguments with the first "--" taken out: it ends the options, so that a file name
// after it may start with "-".
std::vector<Argument> ParseArguments(const std::vector<std::string>& args);

} // namespace vcl
