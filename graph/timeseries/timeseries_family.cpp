/*
 * Describes the time-series graphs to the graph registry: two views made by the factories here and
 * two panes made by CreateTyGraph and CreateXyGraph. Registration puts the dialog templates and
 * the long-paper printer in place first, then adds the descriptors, and last the hook that fills
 * the settings dialog for the T-Y family. Fields a descriptor does not set keep the defaults of
 * GraphKindDescriptor.
 */
#include "graph/timeseries/timeseries_family.h"

#include <new>

#include "data/util/error_codes.h"
#include "graph/core/graph_family.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/long_print_dlg.h"
#include "graph/timeseries/bar_graph.h"
#include "graph/timeseries/bar_settings_dialog.h"
#include "graph/timeseries/main_ty_graph.h"
#include "graph/timeseries/ty_graph.h"
#include "graph/timeseries/ty_graph_services.h"
#include "graph/timeseries/ty_print_job.h"
#include "graph/timeseries/ty_settings_pages.h"
#include "graph/timeseries/xy_graph.h"
#include "manager/view_types.h"
#include "platform/gui/dialog_template.h"

namespace {

// The nothrow new gives null when memory runs out, so whoever calls through createView has to test
// the result.
CViewGraph* NewMainTy(const char*, int, BYTE flags, CWnd* hostView) {
    return new (std::nothrow) CMainTyGraph(flags, hostView);
}

CViewGraph* NewBar(const char*, int, BYTE flags, CWnd* hostView) {
    return new (std::nothrow) CBarGraph(flags, hostView);
}

bool SetUpTyPages(CGraphSettingsDlg& dialog, const GraphSettingsRequest& request) {
    TyGraphSettings* record = RecordOf<TyGraphSettings>(request.blocks);
    // Without a TyGraphSettings among the request's blocks the dialog gets no pages from here, and
    // false tells the caller so.
    if (!record) return false;
    // The T-Y family has no parameter tab: both commands open the display page.
    SetTySettings(dialog, record, request.graphKind, 0, request.monitoring);
    return true;
}

// Notices 38 and 39 of the T-Y graphs: the long-paper print job. A failed document has already
// been reported to the user by the print itself.
class LongPaperPrinter : public CTyLongPaperPrinter {
public:
    void PrintWithDialog(const TyGraphSettings& settings, const char* title) override {
        RunTyLongPaperPrint(&settings, title);
    }
    // The batch print lists a print that failed, so the record says so.
    void PrintWithScales(const TyGraphSettings& settings, double xScale, double yScale, const char* title,
                         GraphErrorRecord* error) override {
        // Only kFailed writes the record; with another outcome the caller's code stays as it was,
        // and `error` may be null.
        if (PrintTyLongPaper(&settings, title, xScale, yScale) == PrintOutcome::kFailed && error)
            error->code = kErrorLongPaperPrint;
    }
};

// Registered by address, so it needs static storage: the pointer is still used long after the
// registration has returned.
LongPaperPrinter g_longPaperPrinter;

}  // namespace

void RegisterTimeSeriesFamily(GraphFamilyRegistry& registry) {
    RegisterTySettingsTemplates();
    plat::RegisterDialogTemplates(&GetBarGraphDlgTemplate(), 1);
    // A printer someone set already (a test's) stays.
    if (GetTyLongPaperPrinter() == nullptr) SetTyLongPaperPrinter(&g_longPaperPrinter);

    constexpr SliderRule kGraphTime{SliderStep::kGraph};

    GraphKindDescriptor mainTy;
    mainTy.kind = kViewMainTy;
    mainTy.view = true;
    mainTy.family = CViewGraph::kFamilyTy;
    mainTy.createView = NewMainTy;
    mainTy.longPaperMode = kLongPrintTy;
    mainTy.slider = kGraphTime;
    mainTy.displayGroup = DisplayGroupKind::kTy;
    mainTy.refreshAfterXSteps = true;
    mainTy.notCopied = true;
    registry.Add(mainTy);

    GraphKindDescriptor bar;
    // The bar view names no family, so the settings hook added for kFamilyTy is not tied to it;
    // its settings run through runOwnSettings instead.
    bar.kind = kViewBarGraph;
    bar.view = true;
    bar.createView = NewBar;
    bar.runOwnSettings = RunBarGraphSettings;
    bar.slider = {SliderStep::kSamplePeriod};
    bar.monitorOnly = true;
    bar.notCopied = true;
    registry.Add(bar);

    GraphKindDescriptor ty;
    ty.kind = kAnalysisTy;
    ty.comboText = "TY";
    ty.family = CViewGraph::kFamilyTy;
    ty.createPane = CreateTyGraph;
    ty.longPaperMode = kLongPrintTy;
    ty.slider = kGraphTime;
    ty.displayGroup = DisplayGroupKind::kTy;
    ty.refreshAfterXSteps = true;
    ty.carry = {kTySettingsSize};
    registry.Add(ty);

    GraphKindDescriptor xy;
    xy.kind = kAnalysisXy;
    xy.comboText = "XY";
    xy.family = CViewGraph::kFamilyTy;
    xy.createPane = CreateXyGraph;
    xy.slider = kGraphTime;
    xy.displayGroup = DisplayGroupKind::kXy;
    xy.clearsPoints = true;
    xy.carry = {kTySettingsSize};
    registry.Add(xy);

    // One hook serves the three kinds with kFamilyTy, the main view and both panes; SetUpTyPages
    // passes the request's graphKind on to tell them apart.
    registry.AddSettingsFamily({CViewGraph::kFamilyTy, SetUpTyPages});
}
