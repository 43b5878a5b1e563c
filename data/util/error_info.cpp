/*
 * Turns error codes and error records into the texts a user sees and shows them in a stop box. A
 * code is looked up in one table; a record may override that message when it stands for an
 * existing file, and its detail is then added on a line of its own. The composing functions return
 * strings of any length, while the buffer variant is bound to 260 bytes. The box functions meet in
 * the one that takes a record, where "no error" is filtered out.
 */
#include "data/util/error_info.h"

#include <cstring>

#include "data/util/error_codes.h"
#include "data/util/path.h"
#include "data/util/text_fit.h"
#include "platform/message_box.h"

namespace {

// One row of the message table. The text is a pointer to static storage, and its identity matters:
// the lookup recognises the memory message by address.
struct ErrorEntry {
    int code;
    const char* text;
};

// The two memory codes carry the program title in place of %s.
constexpr const char* kMemoryText = "メモリの確保に失敗しました。%s を再起動してください";

// The lookup stops at the first row with a matching code, so a second row for the same code would
// have no effect. A new code needs a row here, or its message is empty. kErrorNone has no row.
constexpr ErrorEntry kErrorTexts[] = {
    {kErrorTemplateHardware, "テンプレートは異なるハードウェアで作成されています"},
    {kErrorTemplateRead, "テンプレートの読込みに失敗しました"},
    {kErrorTemplateWrite, "テンプレートの書込みに失敗しました"},
    {kErrorConditionHardware, "試験条件は異なるハードウェアで作成されています"},
    {kErrorConditionRead, "試験条件の読込みに失敗しました"},
    {kErrorConditionWrite, "試験条件の書込みに失敗しました"},
    {kErrorDataFileRead, "データファイルの読込みに失敗しました"},
    {kErrorDataFileWrite, "データファイルの書込みに失敗しました"},
    {kErrorMeasurement, "計測エラー"},
    {kErrorTriggerNumberOverflow, "トリガ番号がオーバーフローしました"},
    {kErrorFolderCreate, "フォルダ作成に失敗しました"},
    {kErrorVirtualChannelAdd, "仮想チャネルの追加に失敗しました"},
    {kErrorVirtualChannelWrite, "仮想チャネルの書込みに失敗しました"},
    {kErrorVirtualChannelDelete, "仮想チャネルの削除に失敗しました"},
    {kErrorDoveHardware, "DOVEradは異なるハードウェアで作成されています"},
    {kErrorDoveImport, "DOVEradのインポートに失敗しました"},
    {kErrorDoveExport, "DOVEradへのエクスポートに失敗しました"},
    {kErrorDoveRead, "DOVEradの読込みに失敗しました"},
    {kErrorDoveWrite, "DOVEradの書込みに失敗しました"},
    {kErrorWaveImport, "WAVEのインポートに失敗しました"},
    {kErrorWaveRead, "WAVEの読込みに失敗しました"},
    {kErrorWaveWrite, "WAVEの書込みに失敗しました"},
    {kErrorWaveImportCancelled, "WAVEのインポートを中止しました"},
    {kErrorUffImport, "UFFのインポートに失敗しました"},
    {kErrorUffExport, "UFFへのエクスポートに失敗しました"},
    {kErrorUffRead, "UFFの読込みに失敗しました"},
    {kErrorUffWrite, "UFFの書込みに失敗しました"},
    {kErrorResampledFileRead, "リサンプリングファイルの読込みに失敗しました"},
    {kErrorResampledFileWrite, "リサンプリングファイルの書込みに失敗しました"},
    {kErrorTemplateVersion, "テンプレートのバージョンが不正です"},
    {kErrorConditionVersion, "試験条件のバージョンが不正です"},
    {kErrorWaveShorterThanCut, "WAVEの時間がカット時間より短いためインポートできません"},
    {kErrorMemory, kMemoryText},
    {kErrorCommunication, "通信エラー"},
    {kErrorMemoryAlt, kMemoryText},
    {kErrorCsvWrite, "CSVの書込みに失敗しました"},
    {kErrorBadSelectedChannel, "指定チャネルが不正です"},
    {kErrorBadSelectedGroup, "指定グループが不正です"},
    {kErrorMatrixCsvWrite, "CSVの書込みに失敗しました"},
    {kErrorMatrixBadChannel, "指定チャネルが不正です"},
    {kErrorMatrixBadGroup, "指定グループが不正です"},
    {kErrorFileWrite, "ファイルの書込みに失敗しました"},
    {kErrorNoTriggerFound, "トリガが検出されませんでした"},
    {kErrorTriggerDetection, "トリガ検出に失敗しました"},
    {kErrorLongPaperPrint, "長尺紙印刷できませんでした"},
    {kErrorBadVirtualChannel, "仮想チャネルが不正です"},
    {kErrorBadFormulaChannel, "式で使用されているチャネルが不正です"},
    {kErrorFormulaCompile, "演算式コンパイルエラー"},
    {kErrorBadChannel, "チャネルが不正です"},
    {kErrorAnalogOutput, "アナログ出力エラー"},
    {kErrorOutputRateTooHigh, "出力サンプリング周波数は48kHzまでです"},
    {kErrorOutputAmpMismatch, "アンプ情報が異なります。出力できません"},
    {kErrorBadOutputData, "出力データが不正です"},
    {kErrorOutputHardware, "出力データは異なるハードウェアで作成されています"},
    {kErrorOutputSettings, "アナログ出力設定エラー"},
    {kErrorResampling, "リサンプリングエラー"},
    {kErrorBadRotationChannel, "回転パルスチャネルが不正です"},
    {kErrorBadAnalysisChannel, "解析チャネルが不正です"},
    {kErrorNoAnalysisResult, "解析結果がありません"},
    {kErrorDbCalibration, "dB校正エラー"},
    {kErrorBadDbChannel, "チャネルが不正です"},
    {kErrorEuConversion, "工学値変換エラー"},
    {kErrorBadEuChannel, "チャネルが不正です"},
    {kErrorFilesInconsistent, "ファイルの整合性がとれませんでした"},
    {kErrorMergeSourceRead, "データ結合元ファイルの読込みに失敗しました"},
    {kErrorMergeTargetWrite, "データ結合先ファイルの書込みに失敗しました"},
    {kErrorBadEventChannel, "イベントチャネルが不正です"},
    {kErrorEventAdd, "イベント追加に失敗しました"},
    {kErrorEventDelete, "イベント削除に失敗しました"},
    {kErrorEventMove, "イベント移動に失敗しました"},
    {kErrorTracking, "トラッキング解析エラー"},
    {kErrorBadResampledChannel, "リサンプリングチャネルが不正です"},
    {kErrorBadTrackingChannel, "解析チャネルが不正です"},
    {kErrorUnitConversion, "単位換算エラー"},
    {kErrorRatingFileDelete, "レーティングファイルの削除に失敗しました"},
    {kErrorRatingFileCreate, "レーティングファイルの作成に失敗しました"},
    {kErrorTriggerMemoRead, "トリガメモファイルの読込みに失敗しました"},
    {kErrorTriggerMemoWrite, "トリガメモファイルの書込みに失敗しました"},
};

std::string ErrorText(int code) {
    for (const ErrorEntry& e : kErrorTexts) {
        if (e.code != code) continue;
        std::string text = e.text;
        // Compares pointers, not characters, so a row that needs the title filled in must use
        // kMemoryText itself and not a literal of equal wording. That text must keep its "%s":
        // without it find gives npos and replace throws.
        if (e.text == kMemoryText) text.replace(text.find("%s"), 2, kErrorCaption);
        return text;
    }
    return {};
}

}  // namespace

char* GetErrorText(char* out, int code) {
    // A message of 260 bytes or more, counted in bytes and not in characters, would leave the
    // buffer empty.
    CopyToPathBuffer(out, ErrorText(code));
    return out;
}

std::string ComposeErrorMessage(int code, std::string_view detail) {
    return WithErrorDetail(ErrorText(code), detail);
}

std::string ErrorMessageOf(const ErrorInfo& error) {
    // The flag is looked at before the code, so the code's own message is not used for an existing
    // file.
    return error.fileExists ? std::string(kDataFileExistsText) : ErrorText(error.code);
}

std::string ComposeErrorMessage(const ErrorInfo& error) {
    return WithErrorDetail(ErrorMessageOf(error), error.detail);
}

ErrorInfo FileExistsError(std::string_view path) {
    // The code must not be 0, since ShowErrorMessage returns on kErrorNone before it looks at
    // fileExists. The path is copied, so the record may outlive the caller's view.
    return ErrorInfo{kErrorTriggerNumberOverflow, std::string(path), true};
}

std::string WithErrorDetail(std::string_view message, std::string_view detail) {
    std::string text(message);
    // Without a detail the message stays a single line, with no empty brackets; "/d/a.mxd" as
    // detail adds a second line "[ /d/a.mxd ]".
    if (!detail.empty()) {
        std::string shown(detail);
        // The cut works on the copy, so the caller's detail stays whole. The limit applies to the
        // detail alone, not to the message or the brackets.
        CutFrontToWidth(shown, kErrorDetailBytes, "…");
        text += "\n[ ";
        text += shown;
        text += " ]";
    }
    return text;
}

void ShowErrorMessageV(HWND owner, int code, std::string_view detail) {
    // Leaves fileExists at its default of false, so the box shows the code's own message.
    ShowErrorMessage(owner, ErrorInfo{code, std::string(detail)});
}

void ShowErrorMessage(HWND owner, const ErrorInfo& error) {
    // Lets callers pass the result of an operation without testing it first. A code that is not 0
    // but has no row still opens a box, with the detail only.
    if (error.code == kErrorNone) return;
    plat::MessageBox(owner, ComposeErrorMessage(error), kErrorCaption, MB_ICONSTOP | MB_OK);
}
