// The string table: the application's title, the status-bar indicators, each command's
// "status text\ntooltip" and the texts of the menu items the application adds at run time.
#include "platform/gui/resources.h"
#include "res/command_ids.h"
#include "res/resource_tables.h"

namespace {

// Holds the program's texts under numeric ids in one constant table, which RegisterStringTable
// hands to the platform layer in a single call. Texts for toolbar commands and controls have two
// parts split by a newline, a full sentence and then a short label. The blank indicators and the
// run-time menu texts have no split, while entry 213 has two newlines in a row, which leave its
// middle part empty. Two ids may carry the same text, as 40091 and 40092 do, so a row is
// identified by its id and not by its wording. An ampersand before a letter marks the menu access
// key.
const StringResource kStrings[] = {
    {57344, "Mvx"},
    {213, "Marovex LX Pelo 2.00a DEMO\n\nMvx"},
    {102, "     "},
    {106, "     "},
    // Main toolbar and its menu commands.
    {ID_FILE_OPEN, "記録されたデータファイルを開きます\nﾃﾞｰﾀを開く(Ctrl+O)"},
    {kCmdNewTestCondition, "新しい試験条件を作成します\n試験条件の新規作成(Ctrl+N)"},
    {kCmdOpenTestCondition, "試験条件を開きます\n試験条件を開く"},
    {kCmdOpenTemplate, "ﾃﾝﾌﾟﾚｰﾄを開きます\nﾃﾝﾌﾟﾚｰﾄを開く"},
    {kCmdEnvironment, "環境設定を変更します\n環境設定"},
    {kCmdMonitorStart, "モニタを開始します\nﾓﾆﾀ開始(F4)"},
    {kCmdMonitorStop, "モニタを終了します\nﾓﾆﾀ終了(F5)"},
    {kCmdTriggerStart, "トリガ収録を開始します\nﾄﾘｶﾞ開始(F8)"},
    {kCmdTriggerStop, "トリガ収録を終了します\nﾄﾘｶﾞ終了(F9)"},
    {kCmdZeroCorrection, "0点補正を行います\n0点補正"},
    {kCmdDbCalibration, "dB校正を行います\ndB校正"},
    // Time toolbar.
    {kCtlTimeText, "収録時間\n収録時間"},
    {kCtlTimeSlider, "時間軸をｽｸﾛｰﾙします\n時間軸ｽｸﾛｰﾙ"},
    {kCmdPrevFrame, "前のﾌﾚｰﾑへ移動します\n前ﾌﾚｰﾑ"},
    {kCmdNextFrame, "次のﾌﾚｰﾑへ移動します\n次ﾌﾚｰﾑ"},
    {kCmdSyncAllGraphs, "全ｸﾞﾗﾌを同期させます\n全ｸﾞﾗﾌ ｼﾝｸﾛ"},
    {kCmdPause, "表示を一時停止します\n一時停止"},
    {kCmdTimeRangeBar, "時間範囲ﾊﾞｰを表示します\n時間範囲ﾊﾞｰ表示"},
    {kCmdCursorAlwaysShown, "ｶｰｿﾙを常に表示します\nｶｰｿﾙ常時表示"},
    {kCmd3DFastDisplay, "3Dｸﾞﾗﾌを高速に表示します\n3D高速表示"},
    {kCmdGraphClear, "ｸﾞﾗﾌをｸﾘｱします\nｸﾞﾗﾌｸﾘｱ"},
    // File toolbar.
    {kCtlTriggerText, "ﾄﾘｶﾞ番号\nﾄﾘｶﾞ番号"},
    {kCmdPreviousFile, "前のﾃﾞｰﾀﾌｧｲﾙを開きます\n前ﾃﾞｰﾀﾌｧｲﾙ(Alt+PageUp)"},
    {kCmdNextFile, "次のﾃﾞｰﾀﾌｧｲﾙを開きます\n次ﾃﾞｰﾀﾌｧｲﾙ(Alt+PageDown)"},
    // Group toolbar.
    {kCmdPrevGroup, "前のｸﾞﾙｰﾌﾟを表示します\n前ｸﾞﾙｰﾌﾟ"},
    {kCmdNextGroup, "次のｸﾞﾙｰﾌﾟを表示します\n次ｸﾞﾙｰﾌﾟ"},
    {kCmdGroupSettings, "ｸﾞﾙｰﾌﾟを編集します\nｸﾞﾙｰﾌﾟ編集"},
    {kCmdAddGroup, "ｸﾞﾙｰﾌﾟを追加します\nｸﾞﾙｰﾌﾟ追加"},
    {kCmdDeleteGroup, "ｸﾞﾙｰﾌﾟを削除します\nｸﾞﾙｰﾌﾟ削除"},
    // Analog-output toolbar.
    {kCmdOutputPrevEvent, "前のｲﾍﾞﾝﾄへ移動します\n前ｲﾍﾞﾝﾄ"},
    {kCmdOutputNextEvent, "次のｲﾍﾞﾝﾄへ移動します\n次ｲﾍﾞﾝﾄ"},
    {kCmdOutputPlay, "出力を再生します\n再生"},
    {kCmdOutputPause, "出力を一時停止します\n一時停止"},
    {kCmdOutputStop, "出力を停止します\n停止"},
    {kCmdOutputEnd, "ｱﾅﾛｸﾞ出力を終了します\n終了"},
    // View and view-edit toolbars.
    {kCtlViewCombo, "ﾋﾞｭｰを切り替えます\nﾋﾞｭｰ切替"},
    {kCmdPrevView, "前のﾋﾞｭｰを表示します\n前のﾋﾞｭｰ(Shift+F6)"},
    {kCmdNextView, "次のﾋﾞｭｰを表示します\n次のﾋﾞｭｰ(F6)"},
    {kCmdParameterSettings, "ｸﾞﾗﾌのﾊﾟﾗﾒｰﾀを設定します\nﾊﾟﾗﾒｰﾀ設定(Ctrl+A)"},
    {kCmdDisplaySettings, "ｸﾞﾗﾌの表示を設定します\n表示設定"},
    {kCmdAddView, "ﾋﾞｭｰを追加します\nﾋﾞｭｰ追加"},
    {kCmdDeleteView, "ﾋﾞｭｰを削除します\nﾋﾞｭｰ削除"},
    {kCtlSplitCombo, "分割ﾊﾟﾀｰﾝを選びます\n分割ﾊﾟﾀｰﾝ"},
    {kCtlGraphCombo, "ｸﾞﾗﾌを切り替えます\nｸﾞﾗﾌ切替"},
    // Scale toolbar.
    {kCmdZoom, "ｸﾞﾗﾌを拡大します\nｽｹｰﾙ"},
    {kCmdZoomBack, "拡大を1段戻します\n戻る"},
    {kCmdXAxisDouble, "X軸を2倍にします\nX軸 x2"},
    {kCmdXAxisHalf, "X軸を1/2にします\nX軸 1/2"},
    {kCmdYAxisDouble, "Y軸を2倍にします\nY軸 x2"},
    {kCmdYAxisHalf, "Y軸を1/2にします\nY軸 1/2"},
    {kCmdZAxisDouble, "Z軸を2倍にします\nZ軸 x2"},
    {kCmdZAxisHalf, "Z軸を1/2にします\nZ軸 1/2"},
    {kCmdAutoScale, "ｽｹｰﾙを自動で合わせます\nｵｰﾄｽｹｰﾙ"},
    // Data toolbar.
    {kCmdCursorPeak, "ｶｰｿﾙ間のﾋﾟｰｸを検出します\nｶｰｿﾙ ﾋﾟｰｸ検出"},
    // Texts of the items the application adds to the menus at run time, in the order it adds them.
    {40124, "ﾃﾞｰﾀ"},
    {40002, "FRF(&R)"},
    {40003, "ｺﾋｰﾚﾝｽ(&H)"},
    {40081, "ｸﾛｽｽﾍﾟｸﾄﾗﾑ(&S)"},
    {40214, "自己相関"},
    {40215, "相互相関"},
    {40004, "積分(&I)..."},
    {40091, "工学値変換"},
    {40092, "工学値変換"},
    {40086, "dB校正"},
    {40087, "dB校正"},
    {40051, "定比ﾄﾗｯｷﾝｸﾞ(&R)"},
    {40048, "定幅ﾄﾗｯｷﾝｸﾞ(&B)"},
    {40052, "周波数ﾄﾗｯｷﾝｸﾞ(&T)"},
    {40053, "定比T 回転次数比"},
    {40056, "定比T rpmﾄﾗｯｷﾝｸﾞ"},
    {40059, "定比T ｶﾗｰｺﾝﾀｰ"},
    {40065, "定比T ｷｬﾝﾍﾞﾙ"},
    {40054, "定幅T 回転次数比"},
    {40057, "定幅T rpmﾄﾗｯｷﾝｸﾞ"},
    {40060, "定幅T ｶﾗｰｺﾝﾀｰ"},
    {40066, "定幅T ｷｬﾝﾍﾞﾙ"},
    {40055, "周波数T 2D"},
    {40058, "周波数T rpmﾄﾗｯｷﾝｸﾞ"},
    {40061, "周波数T ｶﾗｰｺﾝﾀｰ"},
    {40049, "ﾘｻﾝﾌﾟﾘﾝｸﾞ(&S)"},
    {40050, "ﾘｻﾝﾌﾟﾘﾝｸﾞ(&S)"},
    {40123, "ｶｰｿﾙ ﾋﾟｰｸ検出"},
    {40152, "全ﾃﾞｰﾀ (ﾁｬﾈﾙ毎)"},
    {40153, "指定範囲 (ﾁｬﾈﾙ毎)"},
    {40165, "ﾃｷｽﾄ"},
    {40216, "ﾄﾘｶﾞﾒﾓ"},
    {40219, "TEDS情報"},
};

}  // namespace

// Passes the address of the table and its number of rows, so the table needs no end marker and a
// new row is counted without a second edit. The array lives until the program ends, so the address
// stays valid after this call whether or not the receiver copies the rows.
void RegisterStringTable() {
    // std::size accepts the array itself but not a pointer. If kStrings became a pointer, this
    // line would stop compiling instead of passing a wrong count.
    plat::RegisterStrings(kStrings, std::size(kStrings));
}
