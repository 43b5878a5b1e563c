// From start to the still main window, and the memory it keeps then, against a plain Qt main
// window with the same menus, the same nine toolbars and an empty plot drawn in the program's
// faces (bench/plain_qt_window.cpp, a program of its own, handed the menus and toolbars as a
// list). Each start is a fresh process, so each is cold: ours is the program's start with the
// same probe, also a program of its own (bench/start_child.cpp), so that neither carries the
// benchmark library. The two alternate. The time runs from just before the fork to the last
// change of the window's pixels before a second without one, both windows polled alike
// (bench/start_probe.h): on the X display when there is one (xvfb-run gives one), off the
// screen otherwise. The resident size is read when that second is over.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/app_bench_setup.h"
#include "bench/goal.h"
#include "bench/start_probe.h"
#include "platform/gui/resources.h"
#include "platform/text.h"
#include "res/command_ids.h"
#include "res/resources.h"

namespace {

// The program folder ours starts from, handed to its child.
constexpr const char* kRootVariable = "MVX_START_ROOT";
constexpr int kChildTimeoutMs = 30000;

// A text of the list: UTF-8, its tab (before an accelerator) written as "\\t".
std::string Utf8(const std::string& cp932) {
    std::string text;
    for (const char c : plat::ToUtf8(cp932)) {
        if (c == '\t') {
            text += "\\t";
        } else {
            text += c;
        }
    }
    return text;
}

void ListMenuItems(std::ofstream& out, const std::vector<MenuItemTemplate>& items, int depth) {
    for (const MenuItemTemplate& item : items) {
        if (item.flags & MF_SEPARATOR) {
            out << "separator\t" << depth << '\n';
        } else if (item.flags & MF_POPUP) {
            out << "menu\t" << depth << '\t' << Utf8(item.text) << '\n';
            ListMenuItems(out, item.items, depth + 1);
        } else {
            out << "item\t" << depth << '\t' << Utf8(item.text) << '\n';
        }
    }
}

// The program's menus, toolbars and status texts as the plain window's list. The data bar has
// one button, added by the program at start.
bool WritePlainWindowList(const std::string& path) {
    RegisterProgramResources();
    std::ofstream out(path);
    if (const MenuTemplate* menu = plat::FindMenuTemplate(kIdMainMenu)) ListMenuItems(out, menu->items, 0);
    const UINT bars[] = {kIdMainToolBar,   kIdTimeToolBar, kIdFileToolBar,     kIdGroupToolBar,
                         kIdOutputToolBar, kIdViewToolBar, kIdViewEditToolBar, kIdScaleToolBar};
    for (const UINT id : bars) {
        const ToolBarTemplate* bar = plat::FindToolBarTemplate(id);
        if (bar == nullptr) continue;
        out << "bar\t" << id << '\n';
        for (std::size_t i = 0; i < bar->buttons.size(); ++i) {
            const UINT command = bar->buttons[i];
            const std::string tip = plat::LoadString(command);
            if (command == 0) {
                out << "gap\n";
            } else if (command == kCtlTimeSlider) {
                out << "slider\n";
            } else if (command == kCtlTimeText || command == kCtlTriggerText) {
                out << "label\t0.000000 s\n";
            } else if (tip.empty()) {
                out << "combo\n";
            } else {
                out << "button\t" << bar->buttonWidth << '\t' << bar->buttonHeight << '\t'
                    << (i < bar->labels.size() ? Utf8(bar->labels[i]) : std::string()) << '\t'
                    << Utf8(tip.substr(tip.find('\n') + 1)) << '\n';
            }
        }
    }
    out << "bar\tdata\nbutton\t16\t15\tP\tpeak\n";
    for (const char* indicator : {"Ready", "CAP", "NUM"}) out << "status\t" << indicator << '\n';
    return static_cast<bool>(out);
}

struct Start {
    double ms = 0;
    double residentMiB = 0;
    bool ok = false;
};

// A program built beside this one.
std::string ProgramBeside(const char* name) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    return self.substr(0, self.rfind('/') + 1) + name;
}

// Starts ours or the plain window; its time from before the fork.
Start RunChild(bool ours, const std::string& root) {
    int result[2];
    Start start;
    if (pipe(result) != 0) return start;
    const std::int64_t t0 = start_probe::NowNs();
    const pid_t pid = fork();
    if (pid == 0) {
        close(result[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        setenv(start_probe::kResultVariable, std::to_string(result[1]).c_str(), 1);
        setenv(kRootVariable, root.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        const char* display = std::getenv("DISPLAY");
        setenv("QT_QPA_PLATFORM", display != nullptr && *display != '\0' ? "xcb" : "offscreen", 1);
        if (chdir((root + "/data").c_str()) != 0) _exit(1);
        if (ours) {
            const std::string program = ProgramBeside("bench_start_child");
            char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
            execv(argv[0], argv);
        } else {
            const std::string program = ProgramBeside("bench_plain_qt_window"),
                              list = root + "/plain_window.txt";
            char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(list.c_str()), nullptr};
            execv(argv[0], argv);
        }
        _exit(1);
    }
    close(result[1]);
    char text[64] = {};
    std::size_t got = 0;
    // A child whose window does not stand still within the time is ended.
    pollfd ready{result[0], POLLIN, 0};
    while (got + 1 < sizeof text && poll(&ready, 1, kChildTimeoutMs) > 0) {
        const ssize_t n = read(result[0], text + got, sizeof text - 1 - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(result[0]);
    if (pid > 0) {
        if (got == 0) kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    long long painted = 0;
    long resident = 0;
    if (std::sscanf(text, "%lld %ld", &painted, &resident) == 2 && painted > t0) {
        start.ms = static_cast<double>(painted - t0) * 1e-6;
        start.residentMiB = resident / 1024.0;
        start.ok = true;
    }
    return start;
}

// The starts both goals read, made once: pairs of the two, each first in turn.
constexpr int kStartPairs = 10;

struct Starts {
    std::vector<double> oursMs, plainMs, oursMiB, plainMiB;
    bool ok = false;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

const Starts& MeasuredStarts() {
    static const Starts starts = [] {
        Starts s;
        BenchFolders folders;
        if (!folders.ok() || !WritePlainWindowList(folders.Root() + "/plain_window.txt")) return s;
        for (int k = 0; k < kStartPairs; ++k) {
            const bool oursFirst = k % 2 == 0;
            const Start a = RunChild(oursFirst, folders.Root());
            const Start b = RunChild(!oursFirst, folders.Root());
            const Start& o = oursFirst ? a : b;
            const Start& q = oursFirst ? b : a;
            if (!o.ok || !q.ok) return s;
            s.oursMs.push_back(o.ms);
            s.plainMs.push_back(q.ms);
            s.oursMiB.push_back(o.residentMiB);
            s.plainMiB.push_back(q.residentMiB);
        }
        s.ok = true;
        return s;
    }();
    return starts;
}

// Each goal from the medians of the starts; `mine` and `plain` pick the figure.
void ReportStarts(benchmark::State& state, const char* unit, const std::vector<double> Starts::*mine,
                  const std::vector<double> Starts::*plain, const std::string& goal, double limit) {
    const Starts* s = nullptr;
    for (auto _ : state) s = &MeasuredStarts();
    if (s == nullptr || !s->ok) {
        state.SkipWithError("a start did not report a still window");
        return;
    }
    const double ours = Median(s->*mine), reference = Median(s->*plain);
    state.counters[std::string("ours_") + unit] = ours;
    state.counters[std::string("plain_") + unit] = reference;
    const double ratio = reference > 0 ? ours / reference : 0.0;
    state.counters["ours/plain"] = ratio;
    ReportGoal(state, goal, ratio, limit);
}

void BM_AppStartToStillWindow(benchmark::State& state) {
    ReportStarts(state, "ms", &Starts::oursMs, &Starts::plainMs, "7a start to still window / plain Qt window",
                 1.5);
}
BENCHMARK(BM_AppStartToStillWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AppStartIdleMemory(benchmark::State& state) {
    ReportStarts(state, "MiB", &Starts::oursMiB, &Starts::plainMiB, "7b idle RSS / plain Qt window", 1.2);
}
BENCHMARK(BM_AppStartIdleMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
