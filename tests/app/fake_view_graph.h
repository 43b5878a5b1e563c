// A view of the view set that records every notice it gets, by the way it came (forwarded
// message, sent, broadcast, posted data event).
#pragma once

#include <string>
#include <vector>

#include "graph/core/view_graph.h"

struct SeenNotice {
    std::string way;
    UINT code = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool operator==(const SeenNotice&) const = default;
};

class FakeViewGraph : public CViewGraph {
public:
    FakeViewGraph(std::vector<SeenNotice>* log, int viewType = 0, const char* name = "fake", BYTE flags = 0)
        : CViewGraph(name, viewType, 0, 0, flags, nullptr), log_(log) {}
    int OnMessage(const DisplayNotice& n) override {
        Log("forward", n);
        return 0;
    }
    void OnDataEvent(const DisplayNotice& n) override { Log("post", n); }
    intptr_t HandleNoticeAll(const DisplayNotice& n) override {
        Log("broadcast", n);
        return 0;
    }
    intptr_t HandleNotice(const DisplayNotice& n) override {
        Log("send", n);
        // The time position comes as the address of the time.
        if (n.code == 9) times.push_back(*reinterpret_cast<const double*>(n.wParam));
        return answer;
    }
    // What the time slider reads.
    double GetTimePosition() override { return timePosition; }
    double GetTimeStep() override { return timeStep; }
    bool GetAnalysisRange(double* start, double* end, int* frameCount) override {
        *start = rangeStart;
        *end = rangeEnd;
        *frameCount = frames;
        return hasRange;
    }
    bool IsDragging() override { return dragging; }

    intptr_t answer = 0;
    std::vector<double> times;
    double timePosition = 0.0, timeStep = 1.0;
    bool hasRange = false;
    double rangeStart = 0.0, rangeEnd = 0.0;
    int frames = 0;
    bool dragging = false;

private:
    void Log(const char* way, const DisplayNotice& n) {
        if (log_) log_->push_back({way, n.code, n.wParam, n.lParam});
    }
    std::vector<SeenNotice>* log_;
};
