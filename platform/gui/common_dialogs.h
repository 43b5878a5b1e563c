// The system's common dialogs: file open and save, folder choice, colour choice (print and
// print set-up are in printing.h). Names are CP932 inside the program and UTF-8 for the
// system. Every dialog can be answered by a test (plat::ScopedCommonDialogResponder) without
// a window being shown. User-interface thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/wnd.h"
#include "platform/message_box.h"

// CFileDialog flags.
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

namespace plat {

enum class CommonDialogKind { kFileOpen, kFileSave, kFolder, kColor, kPrint, kPrintSetup };

// What a common dialog asks, and what its answer fills in.
struct CommonDialogRequest {
    CommonDialogKind kind = CommonDialogKind::kFileOpen;
    std::string title;          // CP932
    std::string initialFolder;  // file and folder dialogs
    std::string initialName;    // file dialogs
    std::string filter;         // "説明|*.MXD|...|" as the program gives it
    std::string defaultExtension;
    DWORD flags = 0;
    COLORREF initialColor = 0;  // colour dialog
    // The answer:
    // File dialogs (full paths), folder dialog (one), print dialog (none, or the one file the
    // PDF printer prints into).
    std::vector<std::string> paths;
    int filterIndex = 1;  // 1-based, as chosen
    COLORREF color = 0;
    // Print set-up: what it offers for the current printer (DMPAPER_ and DMORIENT_ codes).
    std::vector<short> paperSizes;
    std::vector<short> orientations;
    std::string printer;    // print dialogs: a printer from EnumPrinters(), empty keeps the current one
    short orientation = 0;  // print dialogs: 0 keeps it
    short paperSize = 0;    // print dialogs: 0 keeps it
    int copies = 1;
};

// For tests: answers every common dialog while it lives. The answer fills the request's
// answer fields and returns true for OK, false for Cancel; every request is recorded.
class ScopedCommonDialogResponder {
public:
    using Answer = std::function<bool(CommonDialogRequest& request)>;
    explicit ScopedCommonDialogResponder(Answer answer);
    ~ScopedCommonDialogResponder();
    ScopedCommonDialogResponder(const ScopedCommonDialogResponder&) = delete;
    ScopedCommonDialogResponder& operator=(const ScopedCommonDialogResponder&) = delete;

    static ScopedCommonDialogResponder* Current();
    bool Ask(CommonDialogRequest& request);
    const std::vector<CommonDialogRequest>& asked() const { return asked_; }

private:
    Answer answer_;
    std::vector<CommonDialogRequest> asked_;
    ScopedCommonDialogResponder* previous_;
};

}  // namespace plat

// File open (openFileDialog TRUE) or save. The filter is the program's "text|pattern|...|"
// form (patterns separated by ";"); a save adds the default extension to a name without
// one and asks before replacing a file only with OFN_OVERWRITEPROMPT. With
// OFN_ALLOWMULTISELECT any number of files may be chosen.
class CFileDialog {
public:
    CFileDialog(BOOL openFileDialog, const char* defaultExtension = nullptr, const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;

    virtual INT_PTR DoModal();
    // The first (or only) file chosen, its name, title (name without extension), extension.
    std::string GetPathName() const;
    std::string GetFileName() const;
    std::string GetFileTitle() const;
    std::string GetFileExt() const;
    // Every file chosen, in order.
    const std::vector<std::string>& GetPathNames() const { return paths_; }
    int GetFilterIndex() const { return filterIndex_; }

    // The dialog's title and starting folder (CP932), as the program sets them before DoModal.
    std::string m_title;
    std::string m_initialFolder;
    DWORD m_flags;

private:
    BOOL open_;
    std::string defaultExtension_;
    std::string fileName_;
    std::string filter_;
    CWnd* parent_;
    std::vector<std::string> paths_;
    int filterIndex_ = 1;
};

// The folder chooser: file-system folders only, starting at `initialFolder`.
// TRUE and the chosen folder (CP932, without a trailing separator) on OK.
namespace plat {
BOOL BrowseForFolder(CWnd* parent, std::string_view title, std::string_view initialFolder,
                     std::string* folder);
}

// The colour chooser.
class CColorDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    INT_PTR DoModal();
    COLORREF GetColor() const { return color_; }
    // The chooser's sixteen custom colours, kept for the program's run.
    static COLORREF* GetSavedCustomColors();

private:
    COLORREF initial_;
    COLORREF color_;
    CWnd* parent_;
};

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
