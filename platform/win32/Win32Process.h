#pragma once

// What a Windows program needs from its process beyond files: its arguments as UTF-8 and a
// console that shows UTF-8.

#include <string>
#include <vector>

namespace vcl {

// The program's arguments without its own name, as UTF-8: the system keeps them as UTF-16,
// and main's char arguments would lose every character outside the ANSI code page.
std::vector<std::string> ProgramArguments();

// While it lives, the console shows what the program writes as UTF-8; it gets its own code
// page back afterwards.
class Utf8Console {
public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    unsigned previous_;
};

} // namespace vcl
