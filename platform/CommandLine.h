#pragma once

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
    // A layout file was converted, but a step after that failed (making the folder durable,
    // writing the report) and could not be undone.
    Unconfirmed = 3,
    // Writing a converted file failed and the old file could not take its name back: the
    // name is missing; the message says where the old and the new file are.
    NameMissing = 4,
};

// The status of several files: the worst of them. A missing name is worst, then a failure,
// an unconfirmed conversion, a refusal.
ExitStatus Worse(ExitStatus a, ExitStatus b);

constexpr int ExitCode(ExitStatus status) {
    return static_cast<int>(status);
}

// The paragraph on exit status that ends the --help text of every program.
extern const char* const kExitStatusHelp;

// "<program> <version>" for --version.
std::string VersionText(std::string_view program);

// The two lines of a usage error: the error itself, then where the help is.
std::string UsageErrorText(std::string_view program, std::string_view message);

// One command-line argument: an option starts with "-" and comes before any "--".
struct Argument {
    std::string Text;
    bool Option = false;
};

// The arguments with the first "--" taken out: it ends the options, so that a file name
// after it may start with "-".
std::vector<Argument> ParseArguments(const std::vector<std::string>& args);

} // namespace vcl
