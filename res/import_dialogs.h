// Templates and control ids of the File menu's text import (the delimiter choice 431 and the
// cell grid 491) and of the LX data-copy dialog (211, also the analog-output file choice), with
// the source tree's picture strip (bitmap 198). Registered with the other dialog templates.
#pragma once

#include "platform/gui/dialog_template.h"

inline constexpr UINT kIdTextImportDelimiterDlg = 431;
inline constexpr UINT kIdTextImportDlg = 491;
inline constexpr UINT kIdLxDataCopyDlg = 211;
inline constexpr UINT kIdLxSourceTreeBitmap = 198;

// Delimiter choice.
inline constexpr int kIdDelimiterCombo = 1022;

// Text import grid: the marking kinds' radio buttons (rate, names, units, data, number of
// data, in this order) and the typed values of four of them.
inline constexpr int kIdImportGrid = 1069;
inline constexpr int kIdImportRadioRate = 1017;
inline constexpr int kIdImportRadioName = 1018;
inline constexpr int kIdImportRadioUnit = 1019;
inline constexpr int kIdImportRadioData = 1020;
inline constexpr int kIdImportRadioNumber = 1021;
inline constexpr int kIdImportRateEdit = 1023;
inline constexpr int kIdImportNameEdit = 1024;
inline constexpr int kIdImportUnitEdit = 1025;
inline constexpr int kIdImportNumberEdit = 1026;
inline constexpr int kIdImportLoadTemplate = 1070;
inline constexpr int kIdImportSaveTemplate = 1071;

// LX data copy.
inline constexpr int kIdLxSourceTree = 1546;
inline constexpr int kIdLxFileList = 1547;
inline constexpr int kIdLxRadioPc = 1548;
inline constexpr int kIdLxRadioMedia = 1549;
inline constexpr int kIdLxPcFolder = 1550;
inline constexpr int kIdLxMediaFolder = 1551;
inline constexpr int kIdLxBrowse = 1552;
inline constexpr int kIdLxFormat = 1553;
inline constexpr int kIdLxEject = 1554;
inline constexpr int kIdLxMediaGroup = 1555;
inline constexpr int kIdLxCopy = 1556;
inline constexpr int kIdLxClose = 1557;
inline constexpr int kIdLxDestinationGroup = 1558;
inline constexpr int kIdLxImportHeader = 1559;
inline constexpr int kIdLxStart = 1510;

const DlgTemplate* GetImportDlgTemplates();
inline constexpr int kImportDlgTemplateCount = 3;
// Registers the templates and the tree's pictures.
void RegisterImportDialogs();
