#pragma once

#include <zolt/platform/Files.h>

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace zolt {

struct CliEnvironment {
    vcl::FileServices* Files = &vcl::SystemFiles();
    // Progress of long conversions goes to `err` only when it is a terminal, and only for
    // files larger than the threshold.
    bool ErrIsTerminal = false;
    std::uint64_t ProgressThreshold = std::uint64_t{4} << 20;
};

// zolt-layout with its arguments (without the program name). Results go to `out`,
// messages about refused files and usage errors to `err`. Returns the exit code, one of
// vcl::ExitStatus.
int RunLayoutCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const CliEnvironment& environment = {});

} // namespace zolt
