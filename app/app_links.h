// The ways from the lower layers up to what the application builds above them: the condition
// editor's memo titles, channel lists and group dialogs, and the T-Y graphs' long-paper print.
// Installed once at start, user-interface thread.
#pragma once

void InstallApplicationLinks();
