// The real program window with a RO-1 condition: the RO-1 fixture written through the condition
// file and a data manager, with one data file of its channels, and opened as a user opens it.
#pragma once

#include <string>
#include <vector>

#include "../condition/gx_condition_fixture.h"
#include "app/cond_list_dlg.h"
#include "condition/test_cond_dlg.h"
#include "manager/data_file_fixture.h"
#include "res/road_dialogs.h"
#include "road_fixture.h"

class Ro1FrameTest : public RoadTest {
protected:
    CLxDataManager& Dm() { return app.dataManagers[0]; }

    // The RO-1 fixture as "GX.MXC" in the data folder, with one data file of its channels.
    void WriteRo1Condition() {
        GxMeasCond block;
        AfterInfo after;
        gxtest::Build(block, after);
        CViewSet views;
        app.InitViewSet(&views);
        CLxDataManager dm;
        dm.SetViewSet(&views);
        dm.SetDataFolder(dataDir.path().c_str());
        // A condition in memory, whose records then become the RO-1 fixture's.
        ASSERT_EQ(dm.CreateCondition("MXC", "GX"), 0);
        dm.SetHardware(0);
        CopyMeasCondGx(static_cast<GxMeasCond*>(dm.GetFileMeasCond()), &block);
        ASSERT_EQ(LoadGxBlock(*dm.GetMeasCond(), block), 0);
        CopyAfterInfo(dm.GetAfterInfo(), &after);
        ASSERT_EQ(dm.SaveConditionAs(dataDir.File("GX.MXC").c_str()), 0) << dm.GetErrorInfo()->detail;
        std::vector<mvxtest::ColumnSpec> columns;
        for (int c = 0; c < block.numOfMchannel; ++c)
            columns.push_back({block.pMchanInfo[c].chanIndex, block.pMchanInfo[c].signal});
        mvxtest::WriteCountFile(dataDir.File("GX_0000_M000.MXD"), 0, 0, 1000.0, 100, columns);
    }
    // Chooses the condition `code` in the condition list and presses `button` there; `editor`
    // answers the test-condition editor that may open.
    void FromConditionList(const std::string& code, int button,
                           plat::ScopedDialogResponder::Answer editor = {}) {
        plat::ScopedDialogResponder dialogs;
        if (editor) dialogs.On(kTestCondDlgId, editor);
        dialogs.On(kIdConditionListDlg, [code, button](CDialog& d) {
            auto& dialog = dynamic_cast<CConditionListDlg&>(d);
            for (int row = 0; row < dialog.GetRowCount(); ++row)
                if (dialog.entries[static_cast<std::size_t>(row)].first == code) dialog.SelectRow(row);
            plat::PressDialogButton(d, button);
        });
        if (button == IDOK) {
            Command(kCmdOpenTestCondition);
        } else {
            CConditionListDlg conditions("MXC");
            conditions.DoModal();
        }
    }
    void OpenRo1() {
        WriteRo1Condition();
        plat::ScopedMessageBoxResponder boxes;
        FromConditionList("GX", IDOK);
        for (const auto& box : boxes.boxes()) ADD_FAILURE() << box.text;
        ASSERT_NE(State() & kStateConditionOpen, 0);
        ASSERT_EQ(Dm().GetHardware(), 0);
    }
};
