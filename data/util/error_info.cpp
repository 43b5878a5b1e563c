#include "data/util/error_info.h"

#include <cstring>

#include "data/util/path.h"
#include "platform/message_box.h"

namespace {

struct ErrorEntry {
    int code;
    const char* text;
};

// Codes 0x33 and 0x35 carry the program title in place of %s.
constexpr const char* kMemoryText = "メモリの確保に失敗しました。%s を再起動してください";

constexpr ErrorEntry kErrorTexts[] = {
    {0x01, "テンプレートは異なるハードウェアで作成されています"},
    {0x02, "テンプレートの読込みに失敗しました"},
    {0x03, "テンプレートの書込みに失敗しました"},
    {0x04, "試験条件は異なるハードウェアで作成されています"},
    {0x05, "試験条件の読込みに失敗しました"},
    {0x06, "試験条件の書込みに失敗しました"},
    {0x07, "データファイルの読込みに失敗しました"},
    {0x08, "データファイルの書込みに失敗しました"},
    {0x09, "計測エラー"},
    {0x10, "トリガ番号がオーバーフローしました"},
    {0x11, "フォルダ作成に失敗しました"},
    {0x12, "仮想チャネルの追加に失敗しました"},
    {0x13, "仮想チャネルの書込みに失敗しました"},
    {0x14, "仮想チャネルの削除に失敗しました"},
    {0x15, "DOVEradは異なるハードウェアで作成されています"},
    {0x16, "DOVEradのインポートに失敗しました"},
    {0x17, "DOVEradへのエクスポートに失敗しました"},
    {0x18, "DOVEradの読込みに失敗しました"},
    {0x19, "DOVEradの書込みに失敗しました"},
    {0x20, "WAVEのインポートに失敗しました"},
    {0x21, "WAVEの読込みに失敗しました"},
    {0x22, "WAVEの書込みに失敗しました"},
    {0x23, "WAVEのインポートを中止しました"},
    {0x24, "UFFのインポートに失敗しました"},
    {0x25, "UFFへのエクスポートに失敗しました"},
    {0x26, "UFFの読込みに失敗しました"},
    {0x27, "UFFの書込みに失敗しました"},
    {0x28, "リサンプリングファイルの読込みに失敗しました"},
    {0x29, "リサンプリングファイルの書込みに失敗しました"},
    {0x30, "テンプレートのバージョンが不正です"},
    {0x31, "試験条件のバージョンが不正です"},
    {0x32, "WAVEの時間がカット時間より短いためインポートできません"},
    {0x33, kMemoryText},
    {0x34, "通信エラー"},
    {0x35, kMemoryText},
    {0x100, "CSVの書込みに失敗しました"},
    {0x101, "指定チャネルが不正です"},
    {0x102, "指定グループが不正です"},
    {0x110, "CSVの書込みに失敗しました"},
    {0x111, "指定チャネルが不正です"},
    {0x112, "指定グループが不正です"},
    {0x120, "ファイルの書込みに失敗しました"},
    {0x121, "トリガが検出されませんでした"},
    {0x122, "トリガ検出に失敗しました"},
    {0x130, "仮想チャネルが不正です"},
    {0x131, "式で使用されているチャネルが不正です"},
    {0x132, "演算式コンパイルエラー"},
    {0x140, "チャネルが不正です"},
    {0x150, "アナログ出力エラー"},
    {0x151, "出力サンプリング周波数は48kHzまでです"},
    {0x152, "アンプ情報が異なります。出力できません"},
    {0x153, "出力データが不正です"},
    {0x154, "出力データは異なるハードウェアで作成されています"},
    {0x155, "アナログ出力設定エラー"},
    {0x160, "リサンプリングエラー"},
    {0x161, "回転パルスチャネルが不正です"},
    {0x162, "解析チャネルが不正です"},
    {0x165, "dB校正エラー"},
    {0x166, "チャネルが不正です"},
    {0x170, "工学値変換エラー"},
    {0x171, "チャネルが不正です"},
    {0x175, "ファイルの整合性がとれませんでした"},
    {0x176, "データ結合元ファイルの読込みに失敗しました"},
    {0x177, "データ結合先ファイルの書込みに失敗しました"},
    {0x180, "イベントチャネルが不正です"},
    {0x181, "イベント追加に失敗しました"},
    {0x182, "イベント削除に失敗しました"},
    {0x183, "イベント移動に失敗しました"},
    {0x185, "トラッキング解析エラー"},
    {0x186, "リサンプリングチャネルが不正です"},
    {0x187, "解析チャネルが不正です"},
    {0x188, "単位換算エラー"},
    {0x190, "レーティングファイルの削除に失敗しました"},
    {0x191, "レーティングファイルの作成に失敗しました"},
    {0x195, "トリガメモファイルの読込みに失敗しました"},
    {0x196, "トリガメモファイルの書込みに失敗しました"},
};

std::string ErrorText(int code) {
    for (const ErrorEntry& e : kErrorTexts) {
        if (e.code != code) continue;
        std::string text = e.text;
        if (e.text == kMemoryText) text.replace(text.find("%s"), 2, kErrorCaption);
        return text;
    }
    return {};
}

}  // namespace

char* GetErrorText(char* out, int code) {
    CopyToPathBuffer(out, ErrorText(code));
    return out;
}

std::string ComposeErrorMessage(int code, std::string_view detail) {
    std::string text = ErrorText(code);
    if (!detail.empty()) {
        text += "\n[ ";
        text += detail;
        text += " ]";
    }
    return text;
}

void ShowErrorMessageV(HWND owner, int code, std::string_view detail) {
    if (code == 0) return;
    plat::MessageBox(owner, ComposeErrorMessage(code, detail), kErrorCaption, MB_ICONSTOP | MB_OK);
}

void ShowErrorMessage(HWND owner, const ErrorInfo& error) { ShowErrorMessageV(owner, error.code, error.detail); }
