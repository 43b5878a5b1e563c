// The ways from the lower layers up to what the application builds above them: the condition
// editor's memo titles, channel lists and group dialogs, and the application's magnify mode as
// the graphs read it.
// Installed once at start, user-interface thread.
#pragma once

void InstallApplicationLinks();
// Hands the application's magnify mode (`zoomMode`) to the graphs as their input lock, under
// which a left press draws the zoom rectangle instead of taking a cursor. The host view calls it before a
// message reaches the graphs.
void ShareMagnifyMode();
