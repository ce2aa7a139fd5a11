#include "app/LayoutCli.h"
#include "platform/CommandLine.h"

#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    zolt::CliEnvironment environment;
    environment.ErrIsTerminal = ::isatty(STDERR_FILENO) == 1;
    int code = zolt::RunLayoutCli(args, std::cout, std::cerr, environment);
    std::cout.flush();
    return std::cout.good() ? code : vcl::ExitCode(vcl::ExitStatus::Failure);
}
