/*
 * Hands the arguments after the program name to RunPanelCli and returns its result as the exit
 * code.
 */
#include <zolt/panel/qt/Cli.h>
#include <zolt/panel/serve/Serve.h>

#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return zolt::RunPanelCli(args, std::cout, std::cerr, ::isatty(STDOUT_FILENO) != 0,
                             vcl::SystemFiles(), &zolt::AddServing);
}
