/*
 * Starts programs with posix_spawnp and collects their exit status, either in the caller or on a
 * detached thread. It also tells whether a process id is still in use and reads such an id from
 * text.
 */
#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <climits>
#include <thread>

#include "platform/text.h"

extern char** environ;

namespace plat {

namespace {
int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A signal that interrupts the wait only restarts it; other errors give -1, as does a
        // process that did not exit normally.
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

bool StartProcess(const std::vector<std::string>& args, bool wait, int* exitCode) {
    if (args.empty() || args[0].empty()) return false;
    std::vector<std::string> utf8;
    utf8.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string converted = ToUtf8(args[i]);
        if (i == 0) {
            // Done after the conversion: in CP932 the second byte of a character can equal a
            // backslash, in UTF-8 it cannot.
            for (char& c : converted)
                if (c == '\\') c = '/';
        }
        utf8.push_back(std::move(converted));
    }
    std::vector<char*> argv;
    // These point into the strings of utf8, which must not change until the spawn is done.
    for (std::string& a : utf8) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    if (wait) {
        int code = WaitFor(pid);
        if (exitCode) *exitCode = code;
    } else {
        // Nobody waits for it: reap it when it ends so that it leaves no zombie behind.
        std::thread([pid] { WaitFor(pid); }).detach();
    }
    return true;
}

bool ProcessEnded(long pid) {
    // Signal 0 only asks whether the process exists; 0 and negative ids would name groups.
    if (pid <= 0 || pid > INT_MAX) return false;
    // A failure other than ESRCH, such as EPERM, means that the process exists.
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

long ParseProcessId(std::string_view digits) {
    // INT_MAX, 2147483647, has ten digits, so longer text cannot fit, and ten digits cannot
    // overflow id.
    if (digits.empty() || digits.size() > 10 || digits[0] == '0') return 0;
    long long id = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        id = id * 10 + (c - '0');
    }
    return id <= INT_MAX ? static_cast<long>(id) : 0;
}

}  // namespace plat
