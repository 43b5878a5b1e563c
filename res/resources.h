// The program's resources (menus, accelerators, toolbars and their pictures, dialog templates
// and string tables), as the tables of platform/gui/resources.h and dialog_template.h, and the
// resource ids and fixed texts the application refers to.
#pragma once

#include "platform/win_types.h"
#include "res/command_ids.h"

inline constexpr const char* kProductName = "Marovex LX Pelo";
inline constexpr const char* kProductVersion = "2.00a";
inline constexpr const char* kAboutVersionText = "Marovex LX Pelo Version 2.00a DEMO";
// The not-available box's text. Of the menus' commands only Batch > 長尺紙印刷 always shows it
// (this edition has no batch long-paper print); the group, comment and trigger-split dialogs
// show it for a condition of a hardware code that has none of them (CMvxApp::OnCommandNotBuilt).
inline constexpr const char* kCommandNotBuiltText = "このコマンドは、このビルドでは使用できません。";

inline constexpr UINT kIdAppTitle = 57344;
inline constexpr UINT kIdMainMenu = 213;
inline constexpr UINT kIdGraphContextMenu = 183;
inline constexpr UINT kIdAboutBox = 100;
inline constexpr UINT kIdAboutVersionStatic = 2285;
inline constexpr UINT kIdBitmapCursorPeak = 382;
// The cursor over the view while a pane is dragged onto another.
inline constexpr UINT kIdCursorPaneDrag = 105;
// The toolbars, by resource id.
inline constexpr UINT kIdMainToolBar = 128;
inline constexpr UINT kIdTimeToolBar = 153;
inline constexpr UINT kIdFileToolBar = 154;
inline constexpr UINT kIdGroupToolBar = 155;
inline constexpr UINT kIdOutputToolBar = 156;
inline constexpr UINT kIdViewToolBar = 199;
inline constexpr UINT kIdViewEditToolBar = 201;
inline constexpr UINT kIdScaleToolBar = 244;

// Makes every table findable by id; safe to call more than once.
void RegisterProgramResources();
// The picture of a toolbar: one glyph per button in button order.
UINT ToolBarBitmapId(UINT barId);
