// The four pages of the correlation panes in the graph settings dialog: 表示, ﾌﾟﾛｯﾄ, ｶｰｿﾙ and
// FFTﾊﾟﾗﾒｰﾀ, on a working copy of the pane's record. graphKind is 10 (auto) or 11 (cross). The
// pages check nothing; only the averaging count is limited. User-interface thread.
#pragma once

#include "graph/core/settings_page.h"
#include "graph/crosschannel/corr_settings.h"
#include "graph/crosschannel/corr_settings_page_ids.h"

class CGraphSettingsDlg;

class CCorrDisplayPage : public CSettingsPage {
public:
    CCorrDisplayPage() : CSettingsPage(kCorrDisplayPageId) {}
    void Setup(CorrGraphSettings* record, int graphKind, int monitoring);
    BOOL OnInitDialog() override;
    void Store() override;

private:
    CorrGraphSettings* record_ = nullptr;
    int graphKind_ = 0;
    int monitoring_ = 0;
};

class CCorrPlotPage : public CSettingsPage {
public:
    CCorrPlotPage() : CSettingsPage(kCorrPlotPageId) {}
    void Setup(CorrGraphSettings* record, int graphKind);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Store() override;

private:
    CorrGraphSettings* record_ = nullptr;
    int graphKind_ = 0;
};

class CCorrCursorPage : public CSettingsPage {
public:
    CCorrCursorPage() : CSettingsPage(kCorrCursorPageId) {}
    void Setup(CorrGraphSettings* record, int graphKind);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Store() override;

private:
    CorrGraphSettings* record_ = nullptr;
    int graphKind_ = 0;
};

class CCorrAnalysisPage : public CSettingsPage {
public:
    CCorrAnalysisPage() : CSettingsPage(kCorrAnalysisPageId) {}
    void Setup(CorrGraphSettings* record, int graphKind, int monitoring, int parameterLock);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Store() override;

private:
    bool Cross() const;
    // The count edit as a number, limited to 2 .. 999.
    int ReadCount() const;
    void FollowAveragingSwitch();

    CorrGraphSettings* record_ = nullptr;
    int graphKind_ = 0;
    int monitoring_ = 0;
    int parameterLock_ = 0;
};

// The pages on a copy of `record`, opened on `initialTab` (3 the analysis page); OK writes the
// copy back.
void SetCorrelationSettings(CGraphSettingsDlg& dialog, CorrGraphSettings* record, int graphKind,
                            int initialTab, int monitoring, int parameterLock);

// Makes the four pages' templates (486 "ｶｰｿﾙ", 487 "表示", 488 "FFTﾊﾟﾗﾒｰﾀ", 489 "ﾌﾟﾛｯﾄ")
// findable by the dialog; the family does it when it registers.
void RegisterCorrSettingsTemplates();
