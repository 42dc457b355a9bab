// The program as a process: how it ends.
#include "xwindows.hpp"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

struct running {
    pid_t pid = -1;
    int stderrfd = -1;
};

// Starts the program with the environment minus the variables in `unset`.
running start(const std::vector<std::string>& unset)
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        // For DISPLAY=:0 the name is DISPLAY. An entry without '=' is compared whole, because
        // substr then runs to its end.
        const std::string name = entry.substr(0, entry.find('='));
        if (std::find(unset.begin(), unset.end(), name) == unset.end())
            environment.push_back(entry);
    }
    // These are raw pointers into the strings above, so they are taken only once the vector has
    // stopped growing; a later push_back could move the strings.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    int pipefd[2];
    if (pipe(pipefd) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the order they are added: the pipe must become stderr before its
    // original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipefd[0]);
    posix_spawn_file_actions_addclose(&actions, pipefd[1]);
    std::string path = CUBRELWENGUI_PATH;
    char* argv[] = {path.data(), nullptr};
    running program;
    // posix_spawn returns the error number itself, 0 meaning success.
    const int failed = posix_spawn(&program.pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or the read loop in finish would never see the end of
    // the stream.
    close(pipefd[1]);
    if (failed != 0) {
        close(pipefd[0]);
        throw std::runtime_error("cannot start " + path);
    }
    // The read end now belongs to the caller; finish closes it.
    program.stderrfd = pipefd[0];
    return program;
}

struct ended {
    bool exited = false;  // false: still running at the deadline, then killed
    int status = -1;
    std::string stderrtext;
};

// Polls until the program ends or the limit passes, then drains its stderr. It reaps the process
// and closes the descriptor, so it may be called once per program.
ended finish(running& program, std::chrono::seconds limit)
{
    ended result;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (waitpid(program.pid, &status, WNOHANG) == program.pid) {
            result.exited = WIFEXITED(status);
            // WEXITSTATUS has a meaning only after a normal exit. Death by a signal leaves exited
            // false and status -1, as a timeout does.
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(program.pid, SIGKILL);
            // SIGKILL cannot be ignored, so this blocking wait returns and leaves no zombie.
            waitpid(program.pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(20ms);
    }
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(program.stderrfd, buffer, sizeof buffer)) > 0)
        result.stderrtext.append(buffer, static_cast<std::size_t>(n));
    close(program.stderrfd);
    return result;
}

TEST(Startup, WithoutADisplayItExitsWithStatusOneAndSaysWhyOnOneLine)
{
    running program = start({"DISPLAY"});
    const ended result = finish(program, 30s);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.status, 1);
    const std::string& message = result.stderrtext;
    ASSERT_FALSE(message.empty());
    // The first newline must also be the last character: a message of 40 characters needs it at
    // index 39.
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    EXPECT_EQ(message.rfind("cubrelwengui: ", 0), 0u) << message;
    EXPECT_NE(message.find("display"), std::string::npos) << message;
}

TEST(Startup, ClosingTheWindowEndsTheProcessWithStatusZero)
{
    // Taken before the start, so that the window of an instance already running is not mistaken
    // for the new one.
    const std::vector<unsigned long> before = xwindows::toplevels("Cubrelwengui");
    running program = start({});
    unsigned long window = 0;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (window == 0 && std::chrono::steady_clock::now() < deadline) {
        for (const unsigned long w : xwindows::toplevels("Cubrelwengui"))
            if (std::find(before.begin(), before.end(), w) == before.end() &&
                xwindows::windowname(w) == "Three(front,right,rear) images to vox")
                window = w;
        if (window == 0)
            std::this_thread::sleep_for(50ms);
    }
    if (window == 0) {
        // A zero limit still polls once before killing, so a program that has already ended
        // reports its own status.
        const ended result = finish(program, 0s);
        FAIL() << "no window appeared; stderr: " << result.stderrtext;
    }
    // Still running: only closing the window ends it.
    std::this_thread::sleep_for(200ms);
    int status = 0;
    // With WNOHANG, 0 means the child is still running. Nothing is reaped, which leaves finish
    // able to wait for it.
    ASSERT_EQ(waitpid(program.pid, &status, WNOHANG), 0);

    xwindows::askclose(window);
    const ended result = finish(program, 30s);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.stderrtext.find("cubrelwengui:"), std::string::npos) << result.stderrtext;
}

} // namespace
