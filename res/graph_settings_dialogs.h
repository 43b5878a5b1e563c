// The template of the graph settings dialog (158 "グラフ設定"), registered by the application with
// the other dialog templates; each graph family registers the templates of its own pages.
#pragma once

void RegisterGraphSettingsTemplates();
