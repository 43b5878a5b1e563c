/*
 * Ties documents, views and frames together and runs printing and print preview. CDocTemplate
 * makes one document, frame and view on first use and reuses them for later files. Commands reach
 * the view first and then its document, and the document tells its views of changes. Printing,
 * direct printing and preview share RunPrint, which asks the view to prepare, then has it draw
 * page by page into a printer's DC or one that collects images.
 */
#include "platform/gui/doc_view.h"

#include <algorithm>

#include "platform/file.h"
#include "platform/gui/image_dc.h"
#include "platform/gui/win_app.h"
#include "platform/qt/print_preview.h"
#include "platform/qt/printing_impl.h"
#include "platform/qt/raster_dc.h"
#include "platform/qt/wnd_impl.h"

using namespace plat::gui_detail;

// ---- document

BOOL CDocument::OnNewDocument() {
    // A derived class empties its data in DeleteContents; this function only resets the modified
    // flag and the path around it.
    DeleteContents();
    SetModifiedFlag(FALSE);
    m_strPathName.clear();
    return TRUE;
}

// Only tests that the file can be opened and reads nothing from it. The test comes before
// DeleteContents, so a missing file leaves the present contents alone.
BOOL CDocument::OnOpenDocument(const std::string& path) {
    plat::File file;
    if (!file.Open(path, "rb")) return FALSE;
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::AddView(CView* view) {
    if (view && std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
    if (view) view->m_pDocument = this;
}

// The back pointer is cleared only if it still names this document, so a view that has moved to
// another one keeps its link.
void CDocument::RemoveView(CView* view) {
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
    if (view && view->m_pDocument == this) view->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint) {
    // Walks the live list, so an OnUpdate must not add or remove views of this document. A null
    // sender updates them all.
    for (CView* view : views_) {
        if (view != sender) view->OnUpdate(sender, hint);
    }
}

// ---- view

CView::CView() {
    AddCommand(ID_FILE_PRINT, &CView::OnFilePrint);
    AddCommand(ID_FILE_PRINT_DIRECT, &CView::OnFilePrintDirect);
    AddCommand(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview);
}

CView::~CView() {
    // Without this the document would keep a pointer to a destroyed view and call it on the next
    // update.
    if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::CreateView(CFrameWnd* frame, CDocument* document, UINT id) {
    CREATESTRUCT cs;
    cs.style = WS_CHILD | WS_VISIBLE;
    if (!PreCreateWindow(cs)) return FALSE;
    RECT area{};
    if (frame) frame->GetViewRect(&area);
    // Joined before the window exists, so anything that runs during its creation can already reach
    // the document; a failed creation undoes it.
    if (document) document->AddView(this);
    if (!CWnd::Create("", cs.style,
                      RECT{0, 0, std::max(1, area.right - area.left), std::max(1, area.bottom - area.top)},
                      frame, id)) {
        if (document) document->RemoveView(this);
        return FALSE;
    }
    return TRUE;
}

BOOL CView::OnCmdMsg(UINT id, int code, CCmdUI* ui) {
    // The view's own handlers win; the document gets only what they leave.
    if (CWnd::OnCmdMsg(id, code, ui)) return TRUE;
    return m_pDocument ? m_pDocument->OnCmdMsg(id, code, ui) : FALSE;
}

void CView::OnPaint() {
    if (!impl() || !impl()->hasBacking) return;
    impl()->backing.fill(Qt::white);
    if (CDC* dc = GetDC()) {
        // A null print info tells OnPrepareDC that this is the screen and not a printed page.
        OnPrepareDC(dc, nullptr);
        OnDraw(dc);
        ReleaseDC(dc);
    }
}

BOOL CView::DoPreparePrinting(CPrintInfo* info) {
    PRINTDLG& pd = info->m_pPD->m_pd;
    if (info->m_bPreview || info->m_bDirect) {
        // Preview and direct printing take the current printer without asking.
        if (!plat::GetPrinterDeviceDefaults(&pd)) return FALSE;
        // A preview needs no printer DC here, as RunPrint makes its own kind.
        if (info->m_bDirect && !info->m_bPreview) {
            delete pd.hDC;
            // release hands the DC over to pd as a plain pointer; RunPrint takes ownership of it
            // from there.
            pd.hDC = plat::CreatePrinterDC(*pd.hDevNames, pd.hDevMode).release();
            if (!pd.hDC) return FALSE;
        }
        return TRUE;
    }
    pd.Flags |= PD_RETURNDC;
    pd.hwndOwner = AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : nullptr;
    // OK alone is not enough: without a DC there is nothing to print on, so the command stops.
    return info->m_pPD->DoModal() == IDOK && pd.hDC ? TRUE : FALSE;
}

void CView::OnFilePrint() {
    RunPrint(false, false);
}
void CView::OnFilePrintDirect() {
    RunPrint(true, false);
}
void CView::OnFilePrintPreview() {
    RunPrint(false, true);
}

namespace {

plat::ScopedPrintPreviewResponder*& PreviewResponder() {
    static plat::ScopedPrintPreviewResponder* current = nullptr;
    return current;
}

// True when the user chose to print from the preview.
bool ShowPreview(const std::vector<QImage>& pages, QWidget* parent) {
    // With a responder in place no window opens: the pages are copied for the test to inspect, and
    // false means nothing is printed afterwards.
    if (plat::ScopedPrintPreviewResponder* responder = PreviewResponder()) {
        ++responder->previews;
        responder->pages.clear();
        for (const QImage& page : pages) {
            auto image = std::make_unique<CImageDC>(page.width(), page.height());
            // Same size: the image's DC keeps pointing at it.
            const_cast<QImage&>(ImageOf(*image)) = page.convertToFormat(QImage::Format_RGB32);
            responder->pages.push_back(std::move(image));
        }
        return false;
    }
    return RunPrintPreview(pages, parent);
}

}  // namespace

void CView::RunPrint(bool direct, bool preview) {
    CPrintInfo info;
    info.m_bDirect = direct ? TRUE : FALSE;
    info.m_bPreview = preview ? TRUE : FALSE;
    if (!OnPreparePrinting(&info)) return;
    PRINTDLG& pd = info.m_pPD->m_pd;
    std::unique_ptr<CPrinterDC> dc;
    PreviewPrinterDC* previewDc = nullptr;
    if (preview) {
        if (!pd.hDevNames && !plat::GetPrinterDeviceDefaults(&pd)) return;
        auto p = std::make_unique<PreviewPrinterDC>(*pd.hDevNames, pd.hDevMode, 96);
        // Kept beside dc because the pages are a member of the preview type, which the base
        // pointer doesn't show.
        previewDc = p.get();
        dc = std::move(p);
    } else {
        // Ownership moves to dc, and the field is cleared so the same DC isn't freed through pd as
        // well.
        dc.reset(pd.hDC);
        pd.hDC = nullptr;
    }
    if (!dc) return;
    // The page range the view asked for, within its bounds; an empty range prints the first page.
    UINT from = std::max<UINT>(info.GetFromPage(), info.GetMinPage());
    UINT to = std::min<UINT>(info.GetToPage(), info.GetMaxPage());
    if (from > to) {
        from = info.GetMinPage();
        to = info.GetMaxPage();
    }
    OnBeginPrinting(dc.get(), &info);
    DOCINFO doc;
    CWnd* main = AfxGetMainWnd();
    doc.lpszDocName = main ? main->GetWindowText() : std::string("print");
    // A preview shows the pages once, whatever the number of copies; a count of 0 prints one.
    const int copies = preview ? 1 : std::max<int>(1, pd.nCopies);
    bool ended = true;
    // Each copy is a print job of its own, and a failed one stops those after it.
    for (int copy = 0; copy < copies && ended; ++copy) {
        if (dc->StartDoc(doc) <= 0) {
            ended = false;
            break;
        }
        for (info.m_nCurPage = from; info.m_nCurPage <= to; ++info.m_nCurPage) {
            // Set anew for each page; the view clears it in OnPrepareDC to stop. The test comes
            // before StartPage, so stopping leaves no blank page and the job still ends normally.
            info.m_bContinuePrinting = TRUE;
            OnPrepareDC(dc.get(), &info);
            // A view that never said how many pages it has prints one.
            if (info.GetMaxPage() == 0xFFFF && info.m_nCurPage != 1) info.m_bContinuePrinting = FALSE;
            if (!info.m_bContinuePrinting) break;
            if (dc->StartPage() <= 0) {
                ended = false;
                break;
            }
            info.m_rectDraw = RECT{0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)};
            // Follows OnPrepareDC, since the conversion to logical units depends on the mapping
            // the view has set there.
            dc->DPtoLP(&info.m_rectDraw);
            OnPrint(dc.get(), &info);
            if (dc->EndPage() <= 0) {
                ended = false;
                break;
            }
            if (info.m_nCurPage == 0xFFFF) break;
        }
        // A document with a failed page leaves nothing behind.
        if (!ended)
            dc->AbortDoc();
        else if (dc->EndDoc() <= 0)
            ended = false;
    }
    info.m_bDocumentsEnded = ended ? TRUE : FALSE;
    // Also called after a failure, so a view can free here what it made in OnBeginPrinting;
    // m_bDocumentsEnded tells it which case it is.
    OnEndPrinting(dc.get(), &info);
    if (!previewDc) return;
    const bool print = ShowPreview(previewDc->pages, ParentWidget(AfxGetMainWnd()));
    // The page images belong to the preview DC, so it goes only after the preview has closed, and
    // before any real printing starts.
    dc.reset();
    // The preview's print button runs the print command, as the menu does.
    if (print) OnCmdMsg(ID_FILE_PRINT, CN_COMMAND, nullptr);
}

plat::ScopedPrintPreviewResponder::ScopedPrintPreviewResponder() : previous_(PreviewResponder()) {
    PreviewResponder() = this;
}
plat::ScopedPrintPreviewResponder::~ScopedPrintPreviewResponder() {
    PreviewResponder() = previous_;
}
plat::ScopedPrintPreviewResponder* plat::ScopedPrintPreviewResponder::Current() {
    return PreviewResponder();
}

// ---- template

CDocTemplate::CDocTemplate(UINT resourceId, DocumentFactory document, FrameFactory frame, ViewFactory view)
    : resourceId_(resourceId),
      makeDocument_(std::move(document)),
      makeFrame_(std::move(frame)),
      makeView_(std::move(view)) {}

CDocTemplate::~CDocTemplate() {
    // The frame (and its view) first: the view leaves the document on its way out.
    frame_.reset();
    document_.reset();
}

// A null path starts a new document. Returns null if a part can't be made or the document refuses
// the file; a document made by then is kept for the next call.
CDocument* CDocTemplate::OpenDocumentFile(const char* path, BOOL makeVisible) {
    if (!document_) {
        document_ = makeDocument_ ? makeDocument_() : std::make_unique<CDocument>();
        if (!document_) return nullptr;
        document_->template_ = this;
    }
    if (!frame_) {
        std::unique_ptr<CFrameWnd> frame = makeFrame_ ? makeFrame_() : std::make_unique<CFrameWnd>();
        // frame_ is set only after the window has loaded, so after a failure the next call tries
        // again from here.
        if (!frame || !frame->LoadFrame(resourceId_)) return nullptr;
        frame_ = std::move(frame);
        if (makeView_) {
            std::unique_ptr<CView> view = makeView_();
            if (!view || !view->CreateView(frame_.get(), document_.get())) {
                frame_.reset();
                return nullptr;
            }
            frame_->AdoptView(std::move(view));
        }
        // The first frame becomes the main window unless the application has already chosen one.
        if (CWinApp* app = AfxGetApp(); app && !app->m_pMainWnd) app->m_pMainWnd = frame_.get();
        // Runs once per frame and before the file is read, so the view has to cope with an empty
        // document here.
        if (CView* view = frame_->GetActiveView()) view->OnInitialUpdate();
    }
    const BOOL ok = path ? document_->OnOpenDocument(path) : document_->OnNewDocument();
    if (!ok) return nullptr;
    // Set only after the document has taken the file, so a failed open doesn't put the new path on
    // it.
    if (path) document_->SetPathName(path);
    if (makeVisible) frame_->ShowWindow(SW_SHOW);
    return document_.get();
}
