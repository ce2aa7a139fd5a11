/*
 * Runs a program as a child process and collects its output. StartProgram passes the pipe's read
 * end on in Child, and Finish reads it to end of file before it reaps the process, so a child that
 * prints more than the pipe holds cannot block against a waiting parent. Finish closes the
 * descriptor and reaps the pid, so call it once per Child.
 */
#include "ProcessSupport.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace apptest {

Child StartProgram(const std::vector<std::string>& argv) {
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    // posix_spawnp wants mutable char pointers. They point into this copy, which must not change
    // once they are taken.
    std::vector<std::string> arguments = argv;
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    Child child;
    EXPECT_EQ(::posix_spawnp(&child.Pid, arguments[0].c_str(), &actions, nullptr, pointers.data(),
                             environ),
              0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    child.Output = pipeEnds[0];
    return child;
}

std::pair<int, std::string> Finish(Child& child) {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(child.Output, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(child.Output);
    int status = 0;
    ::waitpid(child.Pid, &status, 0);
    // Exit code 3 gives 3; death by SIGKILL gives -9.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), text};
}

std::filesystem::path MemoryFolder() {
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error)
               ? std::filesystem::path("/dev/shm")
               : std::filesystem::temp_directory_path();
}

} // namespace apptest
