// The templates of the data-file list dialog (150 "データファイル一覧") and of the channel
// selection dialog (356 "チャネル選択"), with the ids of their controls.
#pragma once

#include "platform/gui/dialog_template.h"

inline constexpr UINT kIdDataFileListDlg = 150;
inline constexpr int kDfFolderEdit = 1276;
inline constexpr int kDfFileList = 1277;
inline constexpr int kDfBrowseButton = 1512;
inline constexpr int kDfSelectAllButton = 1513;
inline constexpr int kDfRefreshButton = 1514;
inline constexpr int kDfSearchButton = 1515;
inline constexpr int kDfChannelOption = 1888;
inline constexpr int kDfTimeOption = 1889;
inline constexpr int kDfSearch1Combo = 1893;
inline constexpr int kDfSearch1Label = 1894;
inline constexpr int kDfSearch2Combo = 1895;
inline constexpr int kDfSearch2Label = 1896;

inline constexpr UINT kIdChannelSelectDlg = 356;
inline constexpr int kCsChannelList = 2198;
inline constexpr int kCsSetButton = 2199;
inline constexpr int kCsSelectAllButton = 2200;

const DlgTemplate& GetDataFileListDlgTemplate();
const DlgTemplate& GetChannelSelectDlgTemplate();
