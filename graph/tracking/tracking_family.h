// The tracking family: the three tracking 3D views and the 2D, rpm-track, colour-contour and
// Campbell panes of the constant-ratio, constant-bandwidth and frequency variants, with the six
// pages of its settings family.
#pragma once

class CGraphSettingsDlg;
class GraphFamilyRegistry;
struct CampbellSettings;
struct TrackGraphSettings;

// Adds the family's descriptors; a second call adds nothing.
void RegisterTrackingFamily(GraphFamilyRegistry& registry);

// The graph combo's text of a tracking pane kind ("" for another kind).
const char* TrackKindTitle(int analysisType);

// The family's pages on a working copy of `record` (graphKind 20 to 43), opened on `initialTab`
// (3 the analysis parameters); nothing for a null record, so the dialog does not open. OK writes
// the copy back, and with SetCampbellSettings the Campbell record too: both or neither.
void SetTrackingSettings(CGraphSettingsDlg& dialog, TrackGraphSettings* record, int graphKind, int initialTab,
                         int monitoring, int parameterLock);
// After SetTrackingSettings for a Campbell graph: adds the "ｷｬﾝﾍﾞﾙ" page on a copy of `record`.
void SetCampbellSettings(CGraphSettingsDlg& dialog, CampbellSettings* record);
