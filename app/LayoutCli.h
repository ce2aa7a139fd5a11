#pragma once

#include "platform/Files.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace zolt {

// Exit codes of zolt-layout.
inline constexpr int kExitOk = 0;
// A file was read but refused (wrong version, damaged, backup impossible) and left as it was.
inline constexpr int kExitRefused = 1;
// Usage error, a file that could not be read or written, or a run stopped by an error such
// as lack of memory.
inline constexpr int kExitFailure = 2;
// The new file is complete under the name and the old bytes under .old, but the last step
// (making the folder durable) failed and could not be undone.
inline constexpr int kExitUnconfirmed = 3;

struct CliEnvironment {
    vcl::FileServices* Files = &vcl::SystemFiles();
    // Progress of long conversions goes to `err` only when it is a terminal, and only for
    // files larger than the threshold.
    bool ErrIsTerminal = false;
    std::uint64_t ProgressThreshold = std::uint64_t{4} << 20;
};

// zolt-layout with its arguments (without the program name). Results go to `out`,
// messages about refused files and usage errors to `err`. Returns the exit code.
int RunLayoutCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const CliEnvironment& environment = {});

} // namespace zolt
