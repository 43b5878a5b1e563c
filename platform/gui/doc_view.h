// Document and view of a single-document program, and the template that makes the frame,
// the document and the view together. The view draws through OnDraw on the screen (its
// backing image), on a printer page and into a metafile picture; it prints and previews
// itself through the print commands. The template owns the document and the frame; the
// frame owns the view. User-interface thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/frame_wnd.h"
#include "platform/gui/printing.h"

class CDocTemplate;

// Standard command ids of the framework's menus.
constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_CLOSE = 57602;
constexpr UINT ID_FILE_SAVE = 57603;
constexpr UINT ID_FILE_SAVE_AS = 57604;
constexpr UINT ID_FILE_PAGE_SETUP = 57605;
constexpr UINT ID_FILE_PRINT_SETUP = 57606;
constexpr UINT ID_FILE_PRINT = 57607;
constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;

class CDocument : public CCmdTarget {
public:
    CDocument() = default;
    ~CDocument() override = default;

    // The default starts an empty document.
    virtual BOOL OnNewDocument();
    // The default accepts any file that can be read (nothing is loaded from it).
    virtual BOOL OnOpenDocument(const std::string& path);
    virtual void OnCloseDocument() {}
    virtual void DeleteContents() {}

    const std::string& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(std::string_view title) { m_strTitle = std::string(title); }
    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(std::string_view path) { m_strPathName = std::string(path); }
    BOOL IsModified() const { return modified_; }
    void SetModifiedFlag(BOOL modified = TRUE) { modified_ = modified != FALSE; }

    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return views_; }
    // Invalidates every view but `sender` after OnUpdate.
    void UpdateAllViews(CView* sender, LPARAM hint = 0);
    CDocTemplate* GetDocTemplate() const { return template_; }

    std::string m_strTitle;
    std::string m_strPathName;

private:
    friend class CDocTemplate;
    bool modified_ = false;
    std::vector<CView*> views_;
    CDocTemplate* template_ = nullptr;
};

class CView : public CWnd {
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CDocument* m_pDocument = nullptr;

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs) { return TRUE; }
    // A child window of the frame's client area; the frame keeps it filling that area.
    BOOL CreateView(CFrameWnd* frame, CDocument* document, UINT id = AFX_IDW_PANE_FIRST);
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0); }
    virtual void OnUpdate(CView* sender, LPARAM hint) { Invalidate(); }

    // Printing, in the order the print commands call them.
    virtual BOOL OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info) {}
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) {}
    virtual void OnPrint(CDC* dc, CPrintInfo* info) { OnDraw(dc); }
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info) {}
    // Runs the print dialog (or, for direct printing and preview, takes the current printer).
    BOOL DoPreparePrinting(CPrintInfo* info);

    // The framework's print commands (ID_FILE_PRINT, ID_FILE_PRINT_DIRECT) and preview.
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();

    BOOL OnCmdMsg(UINT id, int code, CCmdUI* ui) override;
    void OnPaint() override;

private:
    void RunPrint(bool direct, bool preview);
};

// Makes and keeps the frame, document and view of a single-document program.
class CDocTemplate : public CCmdTarget {
public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    using FrameFactory = std::function<std::unique_ptr<CFrameWnd>()>;
    using ViewFactory = std::function<std::unique_ptr<CView>()>;

    CDocTemplate(UINT resourceId, DocumentFactory document, FrameFactory frame, ViewFactory view);
    ~CDocTemplate() override;

    // The first call makes the frame (LoadFrame with the resource id), the document and the
    // view; later calls reuse them. With a path the document opens it, else it starts new.
    // Null when the frame cannot be made or the document refuses.
    CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE);
    UINT GetResourceId() const { return resourceId_; }
    CFrameWnd* GetFrame() const { return frame_.get(); }
    CDocument* GetDocument() const { return document_.get(); }

private:
    UINT resourceId_;
    DocumentFactory makeDocument_;
    FrameFactory makeFrame_;
    ViewFactory makeView_;
    std::unique_ptr<CDocument> document_;
    std::unique_ptr<CFrameWnd> frame_;
};

using CSingleDocTemplate = CDocTemplate;
