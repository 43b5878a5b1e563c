// What a started window reports to the start benchmark (bench/app_start.cpp): the monotonic
// time at which the first paint that showed its plot ended, and its resident size after it has
// stood idle. The child writes both as one line to the descriptor named in MVX_START_FD and
// ends at once, without tearing anything down. Qt and POSIX only, so that the plain window's
// program carries nothing of ours.
#pragma once

#include <time.h>
#include <unistd.h>

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

namespace start_probe {

inline constexpr const char* kResultVariable = "MVX_START_FD";
// How long the window stands idle before its resident size is read.
inline constexpr int kIdleMs = 400;

inline std::int64_t NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

inline long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// Watches every paint; once `shown` says a paint showed the plot, the time is taken when that
// paint is done.
class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(std::function<bool(QWidget*)> shown) : shown_(std::move(shown)) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && object->isWidgetType() &&
            shown_(static_cast<QWidget*>(object))) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                const std::int64_t at = NowNs();
                QTimer::singleShot(kIdleMs, [at] { Report(at, ResidentKiB()); });
            });
        }
        return false;
    }

private:
    static void Report(std::int64_t paintedNs, long residentKiB) {
        char text[64];
        const int n =
            std::snprintf(text, sizeof text, "%lld %ld\n", static_cast<long long>(paintedNs), residentKiB);
        if (const char* fd = std::getenv(kResultVariable)) (void)!write(std::atoi(fd), text, n);
        _exit(0);
    }
    std::function<bool(QWidget*)> shown_;
    bool seen_ = false;
};

}  // namespace start_probe
