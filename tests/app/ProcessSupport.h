#pragma once

// Starting the real programs as child processes (POSIX only).

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace apptest {

struct Child {
    pid_t Pid = -1;
    int Output = -1; // read end of its stdout and stderr
};

// Starts `argv` (argv[0] the program, looked up in PATH unless it is a path) with stdout and
// stderr into one pipe.
Child StartProgram(const std::vector<std::string>& argv);

// Waits for the child; its exit status (or -signal) and what it printed.
std::pair<int, std::string> Finish(Child& child);

// A folder in memory where the system has one (/dev/shm), so that flushing is free and a
// test's timing is the programs' own; else the system's temporary folder.
std::filesystem::path MemoryFolder();

} // namespace apptest
