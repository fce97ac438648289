#pragma once
// Runs the real game binary for a test, without a shell.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace app_test {

// Starts the game with the arguments and returns its process; with `output`, what it prints
// goes to that file.
inline pid_t StartQuillory(std::vector<std::string> args,
                           const std::filesystem::path& output = {}) {
    args.insert(args.begin(), QUILLORY_EXE);
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (!output.empty()) {
            int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
            }
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Runs the game with the arguments and returns its exit status; with `output`, what it prints
// goes to that file.
inline int RunQuillory(std::vector<std::string> args, const std::filesystem::path& output = {}) {
    pid_t pid = StartQuillory(std::move(args), output);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace app_test
