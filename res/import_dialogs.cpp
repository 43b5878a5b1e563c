/*
 * Provides the layouts for importing text files and for copying LX data, together with the small
 * pictures for the LX source tree. The pictures are drawn in code as rows of characters, one per
 * pixel, which a palette maps to colours. RegisterImportDialogs is the entry point: it builds the
 * picture strip once, registers it, and then registers the dialog table.
 */
#include "res/import_dialogs.h"

#include <string>
#include <vector>

#include "platform/gui/controls.h"
#include "platform/gui/resources.h"
#include "platform/gui/wnd.h"
#include "platform/message_box.h"

namespace {

// Short form for the tables below, where nearly every control that takes input can be reached with
// Tab.
constexpr DWORD kTab = WS_TABSTOP;

// Six 16 x 15 pictures: memory, media, folder, open folder and two spare ones; 'm' is the
// mask colour.
BitmapTemplate SourceTreeBitmap() {
    constexpr int kW = 16;
    constexpr int kH = 15;
    // The strip starts as 15 rows of 96 characters, all 'm', so whatever is not painted stays in
    // the mask colour. That is also how the two spare pictures are made. Each character painted
    // later needs an entry in this palette.
    BitmapTemplate bitmap{kIdLxSourceTreeBitmap,
                          6 * kW,
                          kH,
                          std::vector<std::string>(kH, std::string(6 * kW, 'm')),
                          {{'m', RGB(0, 0, 128)},
                           {'k', RGB(0, 0, 0)},
                           {'g', RGB(0, 128, 0)},
                           {'s', RGB(192, 192, 192)},
                           {'y', RGB(255, 255, 0)},
                           {'w', RGB(255, 255, 255)}}};
    // Paints a rectangle in one picture, with both corners included. Nothing is clipped: x must
    // stay within 0 to 15 and y within 0 to 14, or the paint runs into the next picture or past
    // the rows. For picture 3, x 3 to 15 becomes columns 51 to 63, the last column of that
    // picture.
    auto fill = [&](int image, int x0, int y0, int x1, int y1, char c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) bitmap.rows[y][image * kW + x] = c;
    };
    // A memory chip with its pins.
    fill(0, 3, 3, 12, 11, 'g');
    // Sets pins at x 4, 6, 8 and 10, two pixels long, directly above and below the body that fills
    // rows 3 to 11.
    for (int x = 4; x <= 11; x += 2) {
        fill(0, x, 1, x, 2, 'k');
        fill(0, x, 12, x, 13, 'k');
    }
    // A disc in its case.
    fill(1, 2, 2, 13, 13, 's');
    // Later fills overwrite earlier ones, so the order runs from the outside in: case, disc, hole.
    fill(1, 5, 5, 10, 10, 'k');
    fill(1, 7, 7, 8, 8, 'w');
    // A folder, closed and open.
    fill(2, 1, 3, 6, 4, 'y');
    fill(2, 1, 5, 14, 12, 'y');
    fill(3, 1, 3, 6, 4, 'y');
    fill(3, 1, 5, 14, 12, 'y');
    // The open folder is the closed one with a white sheet over its lower right part, so the sheet
    // has to be painted last.
    fill(3, 3, 7, 15, 12, 'w');
    return bitmap;
}

}  // namespace

const DlgTemplate* GetImportDlgTemplates() {
    // WS_GROUP on the first radio button starts a group that runs on to the next item with that
    // style, so the edit boxes between the buttons do not split it. In the LX dialog, Copy and
    // Start occupy the same rectangle and both have the default style, so code must show only one
    // of them at a time. The delimiter combo is a CBS_DROPDOWN, which lets the user type a
    // separator that is not listed.
    static const DlgTemplate kTemplates[kImportDlgTemplateCount] = {
        {kIdTextImportDelimiterDlg,
         "ﾃｷｽﾄｲﾝﾎﾟｰﾄ",
         186,
         62,
         "ＭＳ Ｐゴシック",
         9,
         {
             {DlgItemKind::Static, -1, "区切り文字", 10, 12, 44, 8},
             {DlgItemKind::ComboBox, kIdDelimiterCombo, "", 58, 10, 118, 60, CBS_DROPDOWN | kTab},
             {DlgItemKind::PushButton, IDOK, "OK", 70, 38, 50, 14, BS_DEFPUSHBUTTON | kTab},
             {DlgItemKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 126, 38, 50, 14, kTab},
         }},
        {kIdTextImportDlg,
         "ﾃｷｽﾄｲﾝﾎﾟｰﾄ",
         440,
         262,
         "ＭＳ Ｐゴシック",
         9,
         {
             {DlgItemKind::ListView, kIdImportGrid, "", 7, 7, 290, 248,
              LVS_REPORT | LVS_NOSORTHEADER | WS_BORDER | kTab},
             {DlgItemKind::Static, -1, "手入力（優先）", 376, 8, 60, 8},
             {DlgItemKind::RadioButton, kIdImportRadioRate, "ｻﾝﾌﾟﾘﾝｸﾞ周波数", 304, 22, 70, 10,
              WS_GROUP | kTab},
             {DlgItemKind::Edit, kIdImportRateEdit, "", 376, 20, 44, 12, ES_AUTOHSCROLL | kTab},
             {DlgItemKind::Static, -1, "Hz", 423, 22, 12, 8},
             {DlgItemKind::RadioButton, kIdImportRadioName, "ﾁｬﾈﾙ名称", 304, 38, 70, 10, 0},
             {DlgItemKind::Edit, kIdImportNameEdit, "", 376, 36, 44, 12, ES_AUTOHSCROLL | kTab},
             {DlgItemKind::RadioButton, kIdImportRadioUnit, "単位", 304, 54, 70, 10, 0},
             {DlgItemKind::Edit, kIdImportUnitEdit, "", 376, 52, 44, 12, ES_AUTOHSCROLL | kTab},
             {DlgItemKind::RadioButton, kIdImportRadioData, "ﾃﾞｰﾀ", 304, 70, 70, 10, 0},
             {DlgItemKind::RadioButton, kIdImportRadioNumber, "ﾃﾞｰﾀ数", 304, 86, 70, 10, 0},
             {DlgItemKind::Edit, kIdImportNumberEdit, "", 376, 84, 44, 12, ES_AUTOHSCROLL | kTab},
             {DlgItemKind::GroupBox, -1, "ﾃﾝﾌﾟﾚｰﾄ", 304, 108, 128, 34},
             {DlgItemKind::PushButton, kIdImportLoadTemplate, "読込", 312, 121, 50, 14, kTab},
             {DlgItemKind::PushButton, kIdImportSaveTemplate, "保存", 374, 121, 50, 14, kTab},
             {DlgItemKind::PushButton, IDOK, "OK", 312, 241, 50, 14, BS_DEFPUSHBUTTON | kTab},
             {DlgItemKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 374, 241, 50, 14, kTab},
         }},
        {kIdLxDataCopyDlg,
         "LX データコピー",
         307,
         259,
         "ＭＳ Ｐゴシック",
         9,
         {
             {DlgItemKind::GroupBox, -1, "LX", 7, 7, 293, 156},
             {DlgItemKind::TreeView, kIdLxSourceTree, "", 16, 22, 99, 132,
              TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | kTab},
             {DlgItemKind::ListView, kIdLxFileList, "", 120, 22, 171, 132,
              LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | kTab},
             {DlgItemKind::GroupBox, kIdLxDestinationGroup, "コピー先", 7, 169, 293, 46},
             {DlgItemKind::RadioButton, kIdLxRadioPc, "PC", 21, 182, 25, 10, WS_GROUP | kTab},
             {DlgItemKind::Edit, kIdLxPcFolder, "", 64, 180, 199, 14, ES_AUTOHSCROLL | kTab},
             {DlgItemKind::PushButton, kIdLxBrowse, "参照", 264, 179, 27, 14, kTab},
             {DlgItemKind::RadioButton, kIdLxRadioMedia, "PCｶｰﾄﾞ", 21, 198, 38, 10, 0},
             {DlgItemKind::Edit, kIdLxMediaFolder, "", 64, 195, 40, 14, ES_AUTOHSCROLL | kTab},
             {DlgItemKind::GroupBox, kIdLxMediaGroup, "MO", 7, 219, 119, 34},
             {DlgItemKind::PushButton, kIdLxFormat, "ﾌｫｰﾏｯﾄ", 13, 231, 50, 14, kTab},
             {DlgItemKind::PushButton, kIdLxEject, "取り出し", 69, 231, 50, 14, kTab},
             {DlgItemKind::PushButton, kIdLxImportHeader, "ｲﾝﾎﾟｰﾄ ﾍｯﾀﾞｰ", 133, 231, 50, 14, kTab},
             {DlgItemKind::PushButton, kIdLxCopy, "ｺﾋﾟｰ", 189, 231, 50, 14, BS_DEFPUSHBUTTON | kTab},
             {DlgItemKind::PushButton, kIdLxStart, "Start", 189, 231, 50, 14, BS_DEFPUSHBUTTON | kTab},
             {DlgItemKind::PushButton, kIdLxClose, "閉じる", 245, 231, 50, 14, kTab},
         }},
    };
    return kTemplates;
}

// Called from RegisterDialogs. It adds a bitmap as well as dialogs, so the tree pictures need no
// separate registration.
void RegisterImportDialogs() {
    // Drawn on the first call only. Being static, it outlives the call that receives its address.
    static const BitmapTemplate bitmap = SourceTreeBitmap();
    plat::RegisterBitmapTemplates(&bitmap, 1);
    plat::RegisterDialogTemplates(GetImportDlgTemplates(), kImportDlgTemplateCount);
}
