// Stand-ins for the graph kinds that are not built yet: they draw a frame, their name and the
// demo mark, and keep their settings as the bytes of their records, so that a views section
// read from a file is written back unchanged and copies carry the records. A fresh placeholder
// holds zeroed records with the options blocks' defaults. User-interface thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "graph/core/graph_2d.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/view_graph.h"

// A block layout: the settings record's size and the options block's (0 for none), whether the
// options go into the file, and the size of a Campbell pane's CampbellSettings (saved after the
// settings record).
struct SettingsLayout {
    std::size_t settings = 0;
    std::size_t options = 0;
    bool optionsSaved = true;
    std::size_t campbell = 0;
};

// The blocks of a placeholder and their reading and writing, shared by both kinds.
class PlaceholderBlocks : public CGraphSettingsBlocks {
public:
    PlaceholderBlocks(SettingsLayout layout, int optionsLeadingOnes);
    std::span<BYTE> GetSettingsRecord() override { return settings_; }
    std::span<BYTE> GetOptionsBlock() override { return options_; }
    std::span<BYTE> GetCampbellSettings() override { return campbell_; }
    // The saved blocks in order; -1 on a short read or a failed write. CampbellSettings of the
    // versions up to "1.01j" held integer counts and are converted.
    int ReadBlocks(plat::File* file, const char* version = nullptr);
    int WriteBlocks(plat::File* file);

private:
    std::vector<BYTE> settings_;
    std::vector<BYTE> options_;
    bool optionsSaved_;
    std::vector<BYTE> campbell_;
};

class CPlaceholderViewGraph : public CViewGraph, public PlaceholderBlocks {
public:
    CPlaceholderViewGraph(const char* name, int viewType, int family, BYTE flags, CWnd* hostView,
                          SettingsLayout layout);
    int LoadSettings(plat::File* file, const char* version, const ViewRecord& record) override;
    int SaveSettings(plat::File* file) override;
    void Draw(CDC* dc, int live) override;
};

class CPlaceholderGraph2D : public CGraph2D, public PlaceholderBlocks {
public:
    CPlaceholderGraph2D(int paneLayout, int panePosition, int analysisType, int family, CWnd* hostView,
                        SettingsLayout layout, int optionsLeadingOnes, const char* kindName);
    int LoadSettings(plat::File* file, const char* version) override;
    int SaveSettings(plat::File* file) override;
    void Draw(CDC* dc, int live) override;

private:
    std::string kindName_;
};

// The name, and the rectangle's outline in black.
void DrawPlaceholderName(CDC* dc, const RECT& rect, const char* name);
