/*
 * Hands the command line, the standard streams and whether standard error is a terminal to
 * RunLayoutCli, whose result becomes the exit status; outside Windows the program name is dropped
 * first.
 */
#include <zolt/app/LayoutCli.h>

#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#ifdef _WIN32
#include <zolt/platform/win32/Win32Process.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    const vcl::Utf8Console console;
    std::vector<std::string> args = vcl::ProgramArguments();
#else
    std::vector<std::string> args(argv + 1, argv + argc);
#endif
    zolt::CliEnvironment environment;
    environment.ErrIsTerminal = ::isatty(STDERR_FILENO) != 0;
    return zolt::RunLayoutCli(args, std::cout, std::cerr, environment);
}
