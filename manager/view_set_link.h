// What the data manager asks of the view set it is linked to: the views section of the
// condition files (CViewSectionIo), closing every view and building the default views. The
// graph layer's view set implements it; the data manager never owns it. Called on the
// user-interface thread only.
#pragma once

#include <memory>

#include "data/condition/view_section_io.h"
#include "dsp/spectrum_analysis_record.h"

class CViewSetLink : public CViewSectionIo {
public:
    // Closes every view of the set.
    virtual void DeleteAllViews() = 0;
    // Discards the views and builds the default ones from the data manager's condition.
    virtual void CreateDefaultViews() = 0;

    // Views set aside by an open that may still fail: the set holds none of them meanwhile,
    // and a failed open puts them back as they were (the views read since are dropped).
    // Dropping what was set aside releases those views. A set that does not override these
    // keeps nothing aside.
    class CKeptViews {
    public:
        virtual ~CKeptViews() = default;
    };
    virtual std::unique_ptr<CKeptViews> SetViewsAside() { return nullptr; }
    virtual void PutViewsBack(std::unique_ptr<CKeptViews> /*kept*/) {}

    // The views and their panes as far as the real-time spectra need them (types of
    // manager/view_types.h). A set that does not override these has no views.
    virtual int GetViewCount() { return 0; }
    virtual int GetViewType(int /*view*/) { return -1; }
    virtual int CountPanes(int /*view*/) { return 0; }
    virtual int GetPaneAnalysisType(int /*view*/, int /*pane*/) { return -1; }
    // Copies an FFT pane's spectrum analysis and averaging records; false when the pane has none.
    virtual bool GetPaneSpectrumSettings(int /*view*/, int /*pane*/, SpectrumAnalysisRecord* /*analysis*/,
                                         SpectrumAveraging* /*averaging*/) {
        return false;
    }
};
