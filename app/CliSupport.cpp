/*
 * Holds the helpers the commands share: they turn arguments into file names and numbers, and
 * outcomes into exit statuses and report text. Bad input leaves as a UsageError, whereas the
 * outcome of a file is returned as a value, so one failed file need not end a command. Summary
 * gathers results through Add and words them in Text.
 */
#include <zolt/app/CliSupport.h>
#include <zolt/layout/Tables.h>

#include <charconv>
#include <string_view>

namespace zolt {

using vcl::ExitStatus;

std::string Named(const std::string& file) {
    return vcl::PrintablePath(file) + ": ";
}

std::vector<std::string> FileArguments(const std::vector<vcl::Argument>& args) {
    std::vector<std::string> files;
    for (const vcl::Argument& arg : args) {
        if (arg.Option) {
            throw UsageError("unbekannte Option " + arg.Text);
        }
        files.push_back(arg.Text);
    }
    return files;
}

void PrintLines(std::ostream& out, const std::string& first, const std::string& text) {
    std::size_t start = 0;
    // The text "a\nb" with the first part "x: " prints "x: a" and then "b" indented. Empty text
    // still prints one line, and a final line break adds a line of two blanks.
    for (;;) {
        const std::size_t end = text.find('\n', start);
        out << (start == 0 ? first : std::string("  "))
            << std::string_view(text).substr(start, end - start) << "\n";
        if (end == std::string::npos) {
            return;
        }
        start = end + 1;
    }
}

ExitStatus ExitStatusOf(RunResult result) {
    switch (result) {
    case RunResult::Converted:
        return ExitStatus::Ok;
    case RunResult::WrongVersion:
    case RunResult::AlreadyConverted:
    case RunResult::Damaged:
    case RunResult::BackupFailed:
    case RunResult::Busy:
        return ExitStatus::Refused;
    case RunResult::ConvertedUnconfirmed:
        return ExitStatus::Unconfirmed;
    case RunResult::NameMissing:
        return ExitStatus::NameMissing;
    // These results share the general failure status below; without a default label a compiler can
    // warn when a new RunResult is not handled.
    case RunResult::ReadFailed:
    case RunResult::CheckAborted:
    case RunResult::LockFailed:
    case RunResult::ChangedWhileRead:
    case RunResult::WriteFailed:
        break;
    }
    return ExitStatus::Failure;
}

std::string CountsText(const ElementCounts& counts) {
    std::string text;
    for (const CountedList& list : kCountedLists) {
        text += text.empty() ? "" : ", ";
        text += list.Name;
        text += " " + std::to_string(counts.*list.Count);
    }
    return text;
}

std::uint64_t ParseUnsigned(const std::string& text, const char* what) {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "12x" yields 12 but is refused
    // because end falls short. "-1", blanks, an empty text and values above 64 bits are refused
    // too.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        throw UsageError(std::string(what) + " muss eine Zahl ab 0 sein, nicht \"" + text + "\"");
    }
    return value;
}

void Summary::Add(const std::string& file, RunResult result) {
    if (result == RunResult::Converted || result == RunResult::ConvertedUnconfirmed) {
        converted_.push_back(file);
    } else if (result == RunResult::AlreadyConverted) {
        ++already_;
    } else {
        ++others_;
    }
}

std::string Summary::Text() const {
    std::string text = "Zusammenfassung: " + std::to_string(converted_.size()) + " umgesetzt";
    // Two converted files give "2 umgesetzt (a.dat, b.dat)"; with none the brackets are left out.
    for (std::size_t i = 0; i < converted_.size(); ++i) {
        text += (i == 0 ? " (" : ", ") + vcl::PrintablePath(converted_[i]);
    }
    text += converted_.empty() ? "" : ")";
    return text + ", " + std::to_string(already_) + " schon umgesetzt, " + std::to_string(others_) +
           " abgelehnt oder fehlgeschlagen\n";
}

} // namespace zolt
