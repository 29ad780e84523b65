// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a test program so that nothing it starts outlives it:
//
//   run_in_group <program> [<argument>...]
//
// The program runs in a process group of its own. Once it has ended, the group is told to end (SIGTERM), and what is
// still there after a grace time is killed, as is every process that has come to this one meanwhile: this runner is
// a subreaper, so the programs that the test's programs started and left behind (a server that a bus daemon started,
// whose daemon has ended) become its children instead of the init process's. That also keeps them in this runner's
// process tree, which ctest kills as a whole when the test runs out of time. A signal that ends the runner (SIGTERM,
// SIGINT, SIGHUP) goes to the group first. The exit status is the program's (128 + the signal that ended it).
#include <sys/prctl.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {

pid_t gGroup = 0;

extern "C" void forwardToGroup(int signal) {
    if (gGroup > 0)
        kill(-gGroup, signal);
}

// Reaps every child that has ended; false once there is no child left.
bool reapEnded() {
    for (;;) {
        const pid_t ended = waitpid(-1, nullptr, WNOHANG);
        if (ended > 0)
            continue;
        return !(ended < 0 && errno == ECHILD);
    }
}

// Kills the children that are left, whatever their group, until none is: a killed child's own children come here.
void killRemaining() {
    while (reapEnded()) {
        std::ifstream children("/proc/self/task/" + std::to_string(getpid()) + "/children");
        for (pid_t child; children >> child;)
            kill(child, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Tells the group to end and gives it a grace time, then kills what is left.
void endGroup() {
    kill(-gGroup, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (reapEnded() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(-gGroup, SIGKILL);
    killRemaining();
}

int exitStatus(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program> [<argument>...]\n", argv[0]);
        return 2;
    }
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
        std::perror("run_in_group: PR_SET_CHILD_SUBREAPER");
    const pid_t child = fork();
    if (child < 0) {
        std::perror("run_in_group: fork");
        return 2;
    }
    if (child == 0) {
        setpgid(0, 0);
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    setpgid(child, child); // also here, so that the group exists before a signal may be forwarded to it
    gGroup = child;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, forwardToGroup);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    endGroup();
    return exitStatus(status);
}
