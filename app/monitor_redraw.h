// The two halves of a tick of the live display.
#pragma once

class CMvxMainFrame;

// Sent by a redraw timer while it holds "dtAccessMutext": the current view copies what it draws
// out of the rings (a view that cannot copy is drawn at once), the views get the data event and
// the displays follow.
void CopyMonitorTick(CMvxMainFrame& frame);
// Called by the timer after it released the mutex: draws what the tick copied, once.
void DrawCopiedMonitorTick(CMvxMainFrame& frame);
