// The read-out panel of the main T-Y graph: the sample a cursor time picks, the texts of
// hidden cursors, RMS rows and digital rows, empty slots, the cursor and delta rows, the
// monitor mode, the RMS computed once per cursor position, and the engineering-unit dialog.
#include "graph/timeseries/ty_readout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/timeseries/main_ty_graph.h"
#include "graph/timeseries/ty_fixture.h"
#include "graph/timeseries/ty_graph_services.h"
#include "manager/fake_app_services.h"
#include "platform/recording_dc.h"

namespace {

using tytest::Analog;
using tytest::Digital;
using tytest::TyDataManager;

// The text drawn at the cell's top-left corner, or "(none)".
std::string TextAt(const CRecordingDC& dc, const RECT& cell) {
    for (const auto& call : dc.calls()) {
        if (call.op == "TextOut" && call.points[0].x == cell.left && call.points[0].y == cell.top)
            return call.text;
    }
    return "(none)";
}

struct Readout : ::testing::Test {
    Readout() {
        dm.AddChannels({Analog(0, 100), Digital(1, 100), Analog(2, 100)});
        for (int i = 0; i < 100; ++i) {
            dm.Values(0)[i] = static_cast<float>(i);
            dm.Words(1)[i] = static_cast<std::uint16_t>(0xA0 + i);
            dm.Values(2)[i] = i % 2 ? 2.0f : -2.0f;
        }
        dm.NameChannel(0, "accel", "G", 3);
        dm.NameChannel(1, "dio", "bit");
        dm.NameChannel(2, "strain", "V", 2);
        // Row 1 names a channel without data.
        TYGroup& group = dm.AddGroup({{0}, {7}, {1}, {2}});
        group.yChan[3].lineFlag = 0;  // running RMS
        dm.SetDataLength(100.0);
        app.rmsDetectCount = 10;
        dm.SetAppServices(&app);
        graph.SetRect(RECT{0, 0, 800, 600});
        graph.SetCharSize(SIZE{6, 12});
        Cursor(0).position = 10.0;
        Cursor(1).position = 30.0;
        CRecordingDC lay;
        graph.Draw(&lay, 0);
    }
    TyCursorSettings& Cursor(int i) { return graph.settings().cursors[i]; }
    const RECT& RowCell(int slot, int cell) { return graph.layout().rowCells[6 * slot + cell]; }
    void Draw(int monitor = 0) {
        dc.ClearCalls();
        graph.readout().DrawReadout(&dc, monitor, 0);
    }
    std::string Value(int slot) { return TextAt(dc, RowCell(slot, 2)); }

    FakeAppServices app;
    TyDataManager dm;
    CMainTyGraph graph{0, nullptr};
    CRecordingDC dc;
};

TEST_F(Readout, TheCursorTimePicksTheRoundedSample) {
    struct Case {
        double position;
        const char* value;
    };
    // A fraction of exactly one half is not rounded up.
    for (const Case& c : {Case{10.5, "    10.000"}, Case{10.6, "    11.000"}, Case{0.0, "     0.000"},
                          Case{99.0, "    99.000"}, Case{99.6, "        - "}, Case{-1.0, "        - "}}) {
        SCOPED_TRACE(c.position);
        Cursor(0).position = c.position;
        Draw();
        EXPECT_EQ(Value(0), c.value);
    }
}

TEST_F(Readout, RowsShowLabelsUnitsAndTheirValueForm) {
    Cursor(0).position = 20.0;
    Draw();
    EXPECT_EQ(TextAt(dc, graph.layout().title), std::string("group") + std::string(22, ' '));
    EXPECT_EQ(TextAt(dc, RowCell(0, 1)), "ch0 accel" + std::string(14, ' '));
    EXPECT_EQ(TextAt(dc, RowCell(0, 3)), "      10");
    EXPECT_EQ(TextAt(dc, RowCell(0, 4)), "G" + std::string(9, ' '));
    EXPECT_EQ(TextAt(dc, RowCell(0, 5)), "     -10");
    // The row without data leaves its slot empty; the next row keeps its own slot.
    for (int cell = 1; cell < 6; ++cell) EXPECT_EQ(TextAt(dc, RowCell(1, cell)), "(none)");
    EXPECT_EQ(Value(2), "    0x00b4");
    EXPECT_EQ(TextAt(dc, RowCell(3, 4)), "Vr" + std::string(8, ' '));
    EXPECT_EQ(Value(3), "      2.00");  // the RMS of a +-2 square wave

    Cursor(0).hidden = 1;
    Draw();
    EXPECT_EQ(Value(0), "        - ");
    EXPECT_EQ(Value(2), "        - ");
}

TEST_F(Readout, CursorAndDeltaRows) {
    const TyLayout& layout = graph.layout();
    Draw();
    EXPECT_EQ(TextAt(dc, layout.cursorCells[1]), "10.000ms" + std::string(18, ' '));
    EXPECT_EQ(TextAt(dc, layout.cursorCells[3]), "30.000ms" + std::string(18, ' '));
    EXPECT_EQ(TextAt(dc, layout.deltaCells[1]), "20.000ms : 50.00Hz" + std::string(8, ' '));
    EXPECT_EQ(TextAt(dc, layout.deltaCells[3]), "20.000G" + std::string(19, ' '));

    Cursor(1).position = 10.0;  // equal cursors: no division
    Draw();
    EXPECT_EQ(TextAt(dc, layout.deltaCells[1]), "0.000ms : 0.00Hz" + std::string(10, ' '));

    // A digital selected channel has no value difference: its words are no floats.
    dm.GetTYGroup(0)->refIndexA = 2;
    Draw();
    EXPECT_EQ(TextAt(dc, layout.deltaCells[3]), "- bit" + std::string(21, ' '));
    dm.GetTYGroup(0)->refIndexA = 3;
    Cursor(1).position = 500.0;  // beyond the samples
    Draw();
    EXPECT_EQ(TextAt(dc, layout.deltaCells[3]), "- Vr" + std::string(22, ' '));
}

TEST_F(Readout, MonitorModeDrawsNoCursorRows) {
    Draw(1);
    EXPECT_EQ(TextAt(dc, graph.layout().cursorCells[1]), "(none)");
    EXPECT_EQ(TextAt(dc, graph.layout().deltaCells[1]), "(none)");
    EXPECT_EQ(TextAt(dc, RowCell(0, 1)), "ch0 accel" + std::string(14, ' '));
}

TEST_F(Readout, TheRunningRmsIsComputedOncePerCursorPosition) {
    Draw();
    const int first = graph.readout().RmsComputations();
    EXPECT_EQ(first, 1);  // one RMS row
    Draw();
    Draw();
    EXPECT_EQ(graph.readout().RmsComputations(), first);
    Cursor(0).position = 11.0;
    Draw();
    EXPECT_EQ(graph.readout().RmsComputations(), first + 1);
}

struct FakeEuDialog : CTyCursorEuLink {
    void SetCursorMarker(int graphId, int index, const CursorPen&, int channel, const char* name,
                         const char* unit) override {
        markers.push_back(std::to_string(index) + ":" + std::to_string(channel) + ":" + name + ":" + unit);
    }
    void SetCursorValue(int graphId, int index, double value) override { values.push_back(value); }
    std::vector<std::string> markers;
    std::vector<double> values;
};

TEST_F(Readout, TheOpenEngineeringUnitDialogGetsTheCursors) {
    FakeEuDialog dialog;
    SetTyCursorEuLink(&dialog);
    Draw();
    graph.readout().SendCursorMarkers();
    EXPECT_TRUE(dialog.values.empty());  // the dialog's state bit is clear
    EXPECT_TRUE(dialog.markers.empty());
    dm.SetStateFlags(dm.GetStateFlags() | kStateCursorEuDialog);
    Draw();
    graph.readout().SendCursorMarkers();
    EXPECT_EQ(dialog.values, (std::vector<double>{10.0, 30.0}));
    EXPECT_EQ(dialog.markers, (std::vector<std::string>{"0:0:accel:G", "1:0:accel:G"}));
    dialog.values.clear();
    dm.GetTYGroup(0)->refIndexA = 2;  // digital: no values
    Draw();
    EXPECT_TRUE(dialog.values.empty());
    SetTyCursorEuLink(nullptr);
}

}  // namespace
