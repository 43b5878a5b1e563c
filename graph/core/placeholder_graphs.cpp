/*
 * Stands in for graphs that show only their name, while keeping their settings blocks intact
 * through load and save. The block class holds up to three byte blocks sized by a layout, and the
 * view and pane classes both inherit it and hand their file calls to it. Reading and writing must
 * keep the same order: settings, Campbell, options.
 */
#include "graph/core/placeholder_graphs.h"

#include <cstring>

#include "graph/core/graph_frames.h"
#include "platform/dc.h"

PlaceholderBlocks::PlaceholderBlocks(SettingsLayout layout, int optionsLeadingOnes)
    : settings_(layout.settings, 0),
      options_(layout.options, 0),
      optionsSaved_(layout.optionsSaved),
      campbell_(layout.campbell, 0) {
    // The options start with this many int32 ones: 3 writes 1 at offsets 0, 4 and 8. The block
    // must be large enough to hold them.
    for (int i = 0; i < optionsLeadingOnes; ++i) WriteInt32At(options_, static_cast<std::size_t>(i) * 4, 1);
    if (!campbell_.empty()) InitCampbellSettings(campbell_);
}

// An empty block takes no bytes from the file. A failed read returns -1 at once, and blocks read
// before it keep their new contents.
int PlaceholderBlocks::ReadBlocks(plat::File* file, const char* version) {
    if (!file) return -1;
    if (!settings_.empty() && !file->Read(settings_.data(), settings_.size())) return -1;
    if (!campbell_.empty()) {
        // The comparison is by character, so "1.01k" is read directly while "1.01j" itself is
        // still upgraded. A null version counts as current.
        if (version == nullptr || std::strcmp(version, "1.01j") > 0) {
            if (!file->Read(campbell_.data(), campbell_.size())) return -1;
        } else {
            // The old form is read at the same size as the current one, which leaves the file at
            // the start of the options.
            std::vector<BYTE> old(campbell_.size(), 0);
            if (!file->Read(old.data(), old.size())) return -1;
            UpgradeCampbellSettings(campbell_.data(), old.data());
        }
    }
    // Options that are not saved keep the values the constructor gave them.
    if (optionsSaved_ && !options_.empty() && !file->Read(options_.data(), options_.size())) return -1;
    return 0;
}

int PlaceholderBlocks::WriteBlocks(plat::File* file) {
    if (!file) return -1;
    if (!settings_.empty() && !file->Write(settings_.data(), settings_.size())) return -1;
    if (!campbell_.empty() && !file->Write(campbell_.data(), campbell_.size())) return -1;
    if (optionsSaved_ && !options_.empty() && !file->Write(options_.data(), options_.size())) return -1;
    return 0;
}

void DrawPlaceholderName(CDC* dc, const RECT& rect, const char* name) {
    DrawOutline(dc, rect);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // DrawText takes a rectangle it may change, so it gets a copy. DT_NOPREFIX keeps an ampersand
    // in the name visible.
    RECT area = rect;
    dc->DrawText(name, &area, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    dc->SetBkMode(oldMode);
}

CPlaceholderViewGraph::CPlaceholderViewGraph(const char* name, int viewType, int family, BYTE flags,
                                             CWnd* hostView, SettingsLayout layout)
    : CViewGraph(name, viewType, family, 0, flags, hostView), PlaceholderBlocks(layout, 0) {}

int CPlaceholderViewGraph::LoadSettings(plat::File* file, const char* version, const ViewRecord& record) {
    // The version is not passed on, so the default argument of ReadBlocks applies.
    return ReadBlocks(file);
}

int CPlaceholderViewGraph::SaveSettings(plat::File* file) {
    // The base class writes first; if it fails, no block is written.
    if (CViewGraph::SaveSettings(file) != 0) return -1;
    return WriteBlocks(file);
}

void CPlaceholderViewGraph::Draw(CDC* dc, int live) {
    RECT plot;
    GetPlotRect(&plot);
    DrawPlaceholderName(dc, plot, record_.name);
    DrawDemoMark(dc);
}

CPlaceholderGraph2D::CPlaceholderGraph2D(int paneLayout, int panePosition, int analysisType, int family,
                                         CWnd* hostView, SettingsLayout layout, int optionsLeadingOnes,
                                         const char* kindName)
    : CGraph2D(paneLayout, panePosition, analysisType, family, hostView),
      PlaceholderBlocks(layout, optionsLeadingOnes),
      kindName_(kindName) {}

int CPlaceholderGraph2D::LoadSettings(plat::File* file, const char* version) {
    return ReadBlocks(file, version);
}

int CPlaceholderGraph2D::SaveSettings(plat::File* file) {
    return WriteBlocks(file);
}

void CPlaceholderGraph2D::Draw(CDC* dc, int live) {
    DrawPaneFrame(dc);
    RECT plot;
    GetPlotRect(&plot);
    DrawPlaceholderName(dc, plot, kindName_.c_str());
    DrawDemoMark(dc);
}
