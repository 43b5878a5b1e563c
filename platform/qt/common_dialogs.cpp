/*
 * Runs the file, folder and colour dialogs, either through Qt or, while a
 * ScopedCommonDialogResponder is alive, by asking that responder instead of showing a window. Both
 * routes fill the same result members, so callers read the outcome the same way. Strings cross to
 * Qt and back through ToQString and FromQString.
 */
#include "platform/gui/common_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/gui/win_app.h"
#include "platform/qt/wnd_impl.h"
#include "platform/text.h"

using namespace plat::gui_detail;

namespace plat {
namespace {
// Returned by reference so that the constructor and destructor can assign the one shared slot.
ScopedCommonDialogResponder*& CurrentResponder() {
    static ScopedCommonDialogResponder* current = nullptr;
    return current;
}
}  // namespace

// Responders nest: each remembers the one it displaces and its destructor puts that one back. They
// must therefore end in the reverse order of their creation, as local objects do.
ScopedCommonDialogResponder::ScopedCommonDialogResponder(Answer answer)
    : answer_(std::move(answer)), previous_(CurrentResponder()) {
    CurrentResponder() = this;
}
ScopedCommonDialogResponder::~ScopedCommonDialogResponder() {
    CurrentResponder() = previous_;
}
ScopedCommonDialogResponder* ScopedCommonDialogResponder::Current() {
    return CurrentResponder();
}

// Without an answer function the request counts as cancelled. The request is recorded after the
// answer has run, so the stored copy includes what the answer filled in.
bool ScopedCommonDialogResponder::Ask(CommonDialogRequest& request) {
    const bool ok = answer_ && answer_(request);
    asked_.push_back(request);
    return ok;
}

}  // namespace plat

namespace {

// "text|pattern|text|pattern|" as the program writes it, for Qt: "text (patterns)".
QStringList QtFilters(const std::string& filter) {
    // For example "Data|*.dat;*.txt|" splits into "Data" and "*.dat;*.txt" and yields "Data (*.dat
    // *.txt)". A text that already ends in exactly those parentheses is left alone.
    QStringList out;
    std::vector<std::string> parts;
    std::string part;
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // The last piece may lack its closing bar. A text left without a pattern is dropped by the
    // pairwise loop below.
    if (!part.empty()) parts.push_back(part);
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        QString text = ToQString(parts[i]);
        QString patterns = ToQString(parts[i + 1]);
        patterns.replace(';', ' ');
        // Qt reads the patterns from the last parentheses of the text.
        if (!text.trimmed().endsWith("(" + patterns + ")")) text += " (" + patterns + ")";
        out << text;
    }
    return out;
}

// "*.txt", ".txt" and "txt" all give "txt", and null gives an empty string. DoModal relies on the
// bare form, as it adds the dot itself.
std::string BareExtension(const char* extension) {
    std::string e = extension ? extension : "";
    if (e.rfind("*.", 0) == 0) e = e.substr(2);
    if (!e.empty() && e[0] == '.') e = e.substr(1);
    return e;
}

// The parts of a path after its last separator ("\" or "/").
std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExtension, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : m_flags(flags),
      open_(openFileDialog),
      defaultExtension_(BareExtension(defaultExtension)),
      fileName_(fileName ? fileName : ""),
      filter_(filter ? filter : ""),
      parent_(parent) {}

INT_PTR CFileDialog::DoModal() {
    plat::EnsureGuiApplication();
    // Cleared before anything can cancel, so the path getters return empty strings after a
    // cancelled run rather than the previous choice.
    paths_.clear();
    if (plat::ScopedCommonDialogResponder* responder = plat::ScopedCommonDialogResponder::Current()) {
        plat::CommonDialogRequest request;
        request.kind = open_ ? plat::CommonDialogKind::kFileOpen : plat::CommonDialogKind::kFileSave;
        request.title = m_title;
        request.initialFolder = m_initialFolder;
        request.initialName = fileName_;
        request.filter = filter_;
        request.defaultExtension = defaultExtension_;
        request.flags = m_flags;
        // Agreeing is not enough: an answer that leaves `paths` empty is a cancel too.
        if (!responder->Ask(request) || request.paths.empty()) return IDCANCEL;
        paths_ = request.paths;
        // A single-selection dialog keeps just the first path, whatever the answer supplied.
        if (!(m_flags & OFN_ALLOWMULTISELECT) && paths_.size() > 1)
            paths_.erase(paths_.begin() + 1, paths_.end());
        filterIndex_ = request.filterIndex;
    } else {
        QFileDialog dialog(ParentWidget(parent_), ToQString(m_title), ToQString(m_initialFolder));
        dialog.setOption(QFileDialog::DontUseNativeDialog, false);
        dialog.setAcceptMode(open_ ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        if (open_) {
            dialog.setFileMode((m_flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                               : (m_flags & OFN_FILEMUSTEXIST)  ? QFileDialog::ExistingFile
                                                                : QFileDialog::AnyFile);
        } else {
            dialog.setFileMode(QFileDialog::AnyFile);
            // Qt asks before overwriting by default, so the flag's absence has to switch the
            // question off.
            if (!(m_flags & OFN_OVERWRITEPROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        }
        const QStringList filters = QtFilters(filter_);
        if (!filters.isEmpty()) dialog.setNameFilters(filters);
        if (!defaultExtension_.empty()) dialog.setDefaultSuffix(ToQString(defaultExtension_));
        if (!fileName_.empty()) dialog.selectFile(ToQString(fileName_));
        if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
        for (const QString& f : dialog.selectedFiles()) paths_.push_back(FromQString(f));
        // The filter index counts from 1: the third filter has position 2 and gives 3. A filter
        // that is not found has position -1, which is raised to 0 and gives 1.
        filterIndex_ = std::max(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter()))) + 1;
        if (paths_.empty()) return IDCANCEL;
    }
    // A saved name without an extension gets the default one.
    if (!open_ && !defaultExtension_.empty()) {
        // With "txt" as default, "report" becomes "report.txt", while "report.dat" stays. Just the
        // name is searched, so a dot in a folder's name does not count as an extension.
        for (std::string& path : paths_) {
            if (NameOf(path).find('.') == std::string::npos) path += "." + defaultExtension_;
        }
    }
    return IDOK;
}

std::string CFileDialog::GetPathName() const {
    return paths_.empty() ? std::string() : paths_.front();
}

std::string CFileDialog::GetFileName() const {
    return NameOf(GetPathName());
}

std::string CFileDialog::GetFileTitle() const {
    const std::string name = GetFileName();
    // The last dot divides title and extension: "a.tar.gz" has the title "a.tar" and, in
    // GetFileExt, the extension "gz".
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string CFileDialog::GetFileExt() const {
    const std::string name = GetFileName();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

namespace plat {

// Trailing separators are stripped from the result, but one character is always kept: "/data/"
// becomes "/data" and "/" stays. `folder` may be null, and it is not written on a cancel.
BOOL BrowseForFolder(CWnd* parent, std::string_view title, std::string_view initialFolder,
                     std::string* folder) {
    EnsureGuiApplication();
    std::string chosen;
    if (ScopedCommonDialogResponder* responder = ScopedCommonDialogResponder::Current()) {
        CommonDialogRequest request;
        request.kind = CommonDialogKind::kFolder;
        request.title = std::string(title);
        request.initialFolder = std::string(initialFolder);
        if (!responder->Ask(request) || request.paths.empty()) return FALSE;
        chosen = request.paths.front();
    } else {
        const QString dir = QFileDialog::getExistingDirectory(
            ParentWidget(parent), ToQString(title), ToQString(initialFolder), QFileDialog::ShowDirsOnly);
        if (dir.isEmpty()) return FALSE;
        chosen = FromQString(dir);
    }
    while (chosen.size() > 1 && (chosen.back() == '/' || chosen.back() == '\\')) chosen.pop_back();
    if (folder) *folder = chosen;
    return TRUE;
}

}  // namespace plat

CColorDialog::CColorDialog(COLORREF initial, DWORD, CWnd* parent)
    : initial_(initial), color_(initial), parent_(parent) {}

// One array for the whole program, black at first. Callers get the array itself, so what they
// write into it appears in the next Qt colour dialog.
COLORREF* CColorDialog::GetSavedCustomColors() {
    static COLORREF colors[16] = {};
    return colors;
}

INT_PTR CColorDialog::DoModal() {
    plat::EnsureGuiApplication();
    if (plat::ScopedCommonDialogResponder* responder = plat::ScopedCommonDialogResponder::Current()) {
        plat::CommonDialogRequest request;
        request.kind = plat::CommonDialogKind::kColor;
        request.initialColor = initial_;
        // Preset, so an answer that agrees without choosing a colour confirms the initial one.
        request.color = initial_;
        if (!responder->Ask(request)) return IDCANCEL;
        color_ = request.color & 0xFFFFFF;
        return IDOK;
    }
    COLORREF* custom = GetSavedCustomColors();
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(
            i, QColor(GetRValue(custom[i]), GetGValue(custom[i]), GetBValue(custom[i])));
    const QColor c = QColorDialog::getColor(
        QColor(GetRValue(initial_), GetGValue(initial_), GetBValue(initial_)), ParentWidget(parent_));
    // Read back before the validity test, so custom colours defined in the dialog are kept even
    // when it is cancelled.
    for (int i = 0; i < 16; ++i) {
        const QColor k = QColorDialog::customColor(i);
        custom[i] = RGB(k.red(), k.green(), k.blue());
    }
    if (!c.isValid()) return IDCANCEL;
    color_ = RGB(c.red(), c.green(), c.blue());
    return IDOK;
}
