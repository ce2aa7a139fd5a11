/*
 * Fetches the command line as UTF-8 strings, and ties the console's output code page to an
 * object's lifetime.
 */
#include <zolt/platform/win32/Win32Files.h>
#include <zolt/platform/win32/Win32Process.h>

// <shellapi.h> needs what <windows.h> declares first.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

namespace vcl {

std::vector<std::string> ProgramArguments() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> result;
    if (arguments == nullptr) {
        return result;
    }
    for (int i = 1; i < count; ++i) {
        result.push_back(Utf8FromWide(arguments[i]));
    }
    // The array and its strings are one block, so one call frees both, after the copies are made.
    LocalFree(arguments);
    return result;
}

Utf8Console::Utf8Console() : previous_(GetConsoleOutputCP()) {
    SetConsoleOutputCP(CP_UTF8);
}

Utf8Console::~Utf8Console() {
    // Zero means the query failed, so nothing is restored.
    if (previous_ != 0) {
        SetConsoleOutputCP(previous_);
    }
}

} // namespace vcl
