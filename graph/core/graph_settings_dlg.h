// CGraphSettingsDlg: the modal dialog 158 "グラフ設定" in which the user edits the settings
// record of one graph, through the tab pages of the graph's family. It works on a private
// working copy: a page is stored into it when its tab is left, and OK copies it over the
// graph's record; Cancel drops it. Every field of a page is checked before the page is
// stored, so a refused field keeps its tab and OK writes nothing. Without a set-up call (no
// family) the dialog does not open. User-interface thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"

struct TyGraphSettings;
struct SpectrumGraphSettings;
class CSettingsPage;
class CTyDisplayPage;
class CTyPlotPage;
class CTyCursorPage;
class CFftDisplayPage;
class CFftPlotPage;
class CFftCursorPage;
class CFftAnalysisPage;

constexpr UINT kGraphSettingsDlgId = 158;
constexpr int kGraphSettingsTab = 1069;

class CGraphSettingsDlg : public CDialog {
public:
    explicit CGraphSettingsDlg(CWnd* parent = nullptr);
    ~CGraphSettingsDlg() override;

    // Family 0: the main T-Y view (graphKind 0), the T-Y pane (3) or the X-Y pane (4).
    void SetTySettings(TyGraphSettings* record, int graphKind, int initialTab, int monitoring);
    // Family 1: FFT-3D (2), FFT-2D (5), colour contour (6), transfer function (7),
    // coherence (8), cross spectrum (9); the data manager's state bits 0x20 and 0x80.
    void SetFftSettings(SpectrumGraphSettings* record, int graphKind, int initialTab, int monitoring,
                        int stateBit20, int parameterLock, int stateBit80);

    // -1 without a family; else IDOK (the record was written) or IDCANCEL.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnDestroy() override;

    int GetFamily() const { return family_; }
    int GetCurrentTab() const { return currentTab_; }
    // The page of a tab, null outside the family's tabs (for tests and the refreshes).
    CSettingsPage* GetPage(int tab) const;
    CTabCtrl* GetTabCtrl() { return &tab_; }

private:
    void AddPage(CSettingsPage* page, const char* caption);
    void ShowPage(int tab);
    // Checks and stores the current tab's page, then runs the refresh that depends on it.
    bool StoreCurrentPage();
    void OnTabChange();

    CTabCtrl tab_;
    std::unique_ptr<CTyDisplayPage> tyDisplay_;
    std::unique_ptr<CTyPlotPage> tyPlot_;
    std::unique_ptr<CTyCursorPage> tyCursor_;
    std::unique_ptr<CFftDisplayPage> fftDisplay_;
    std::unique_ptr<CFftPlotPage> fftPlot_;
    std::unique_ptr<CFftCursorPage> fftCursor_;
    std::unique_ptr<CFftAnalysisPage> fftAnalysis_;
    std::vector<CSettingsPage*> tabs_;
    int currentTab_ = 0;

    std::unique_ptr<TyGraphSettings> tyCopy_;
    TyGraphSettings* tyRecord_ = nullptr;
    std::unique_ptr<SpectrumGraphSettings> fftCopy_;
    SpectrumGraphSettings* fftRecord_ = nullptr;

    int initialTab_ = 0;
    int family_ = -1;
    int graphKind_ = -1;
    int monitoring_ = 0;
    int stateBit20_ = 0;
    int parameterLock_ = 0;
    int stateBit80_ = 0;
};
