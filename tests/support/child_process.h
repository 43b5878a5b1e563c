// Child processes for tests of what a killed copy leaves behind: one that reports a text and
// waits to be killed, and the id of a process that has ended.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace mvxtest {

// Forks a child that runs `work(fd)`, which writes what it reports into fd, and then waits to be
// killed; `report` gets what it wrote. -1 when the child could not be started. In a process
// with threads, `work` must keep to calls that are safe after fork.
template <class Work>
pid_t StartReportingChild(Work work, std::string& report) {
    int out[2];
    if (pipe(out) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        work(out[1]);
        close(out[1]);
        for (;;) pause();
    }
    close(out[1]);
    char text[1024];
    const ssize_t n = pid > 0 ? read(out[0], text, sizeof text) : 0;
    close(out[0]);
    report.assign(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    return pid;
}

inline void KillChild(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// The id of a process that has ended.
inline long EndedProcessId() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

}  // namespace mvxtest
