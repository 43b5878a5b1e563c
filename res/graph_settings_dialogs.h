// The templates of the graph settings dialog (158 "グラフ設定") and of its T-Y and FFT pages
// (159 to 161, 154 to 157), registered by the application with the other dialog templates.
#pragma once

void RegisterGraphSettingsTemplates();
