// What a started window reports to the start benchmark (bench/app_start.cpp): the monotonic
// time of the last change of its pixels before they stood still for a second, and its resident
// size then, with the polls' own freed pictures handed back first. The child writes both as one line to the
// descriptor named in MVX_START_FD and ends at once, without tearing anything down. Qt and POSIX only, so
// that the plain window's program carries nothing of ours, and both are polled by this same code.
#pragma once

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace start_probe {

inline constexpr const char* kResultVariable = "MVX_START_FD";
// How often the pixels are read, and how long they stand unchanged before the start counts
// as done.
inline constexpr int kPollMs = 16;
inline constexpr std::int64_t kStillNs = 1000000000;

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

// Reads the pixels of every shown window from the first turn of the event loop on: on a
// display as its server holds them, off the screen as the window's backing store holds them.
// The start is done at the last poll that saw them change, once they have not changed since
// for a second.
class StillWindowProbe : public QObject {
public:
    StillWindowProbe() {
        poll_.setInterval(kPollMs);
        connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
        poll_.start();
    }

private:
    static std::vector<QImage> Pictures() {
        std::vector<QImage> pictures;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || widget->windowType() != Qt::Window ||
                widget->windowHandle() == nullptr)
                continue;
            QScreen* screen = widget->windowHandle()->screen();
            if (screen == nullptr) continue;
            // Only the part on the screen: a server refuses to read beyond its edges.
            const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
            const QRect shown = QRect(origin, widget->size()) & screen->geometry();
            if (shown.isEmpty()) continue;
            const QRect local = shown.translated(-origin);
            pictures.push_back(
                screen->grabWindow(widget->winId(), local.x(), local.y(), local.width(), local.height())
                    .toImage());
        }
        return pictures;
    }
    void Poll() {
        std::vector<QImage> now = Pictures();
        const std::int64_t at = NowNs();
        if (now != last_) {
            last_ = std::move(now);
            changedNs_ = at;
        } else if (changedNs_ != 0 && at - changedNs_ >= kStillNs) {
            // The polls' own pictures, freed, are not the window's memory.
            now.clear();
            last_.clear();
            malloc_trim(0);
            Report(changedNs_, ResidentKiB());
        }
    }
    static void Report(std::int64_t changedNs, long residentKiB) {
        char text[64];
        const int n =
            std::snprintf(text, sizeof text, "%lld %ld\n", static_cast<long long>(changedNs), residentKiB);
        if (const char* fd = std::getenv(kResultVariable)) (void)!write(std::atoi(fd), text, n);
        _exit(0);
    }
    QTimer poll_;
    std::vector<QImage> last_;
    std::int64_t changedNs_ = 0;
};

}  // namespace start_probe
