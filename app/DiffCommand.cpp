#include "CliSupport.h"
#include "ConversionMessages.h"
#include "layout/Diff.h"
#include "layout/LayoutFile.h"

namespace zolt {

using vcl::ExitStatus;

CommandResult Diff(const std::vector<vcl::Argument>& args, std::ostream& out, std::ostream& err,
                   const CliEnvironment& env) {
    const std::vector<std::string> files = FileArguments(args);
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
    const auto refuse = [&](int i, const char* version) {
        PrintLines(err, Named(files[i]),
                   std::string(kWrongVersionText) + "\n" +
                       (contents[i].size() < kHeaderSize
                            ? TooShortText(contents[i].size())
                            : std::string("diff erwartet hier eine Anlagendatei der Version ") +
                                  version + "."));
        return CommandResult{ExitStatus::Refused, {}};
    };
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
    for (const std::string& change : diff.Changes) {
        out << change << "\n";
    }
    const std::string neu = vcl::PrintablePath(files[1]);
    const std::string old = vcl::PrintablePath(files[0]);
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

} // namespace zolt
