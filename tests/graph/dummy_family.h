// A graph family that exists only in the tests: one pane kind with a trivial graph and an 8-byte
// settings record, and a settings family of one page that edits the record's first word. It
// plugs in through its descriptors alone, as a new family would; a test may set the kind's other
// answers. Registered for the lifetime of a ScopedDummyFamily, which puts the program's registry
// back as it was.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <string>

#include "graph/core/graph_2d.h"
#include "graph/core/graph_family.h"
#include "graph/core/graph_settings_blocks.h"
#include "graph/core/graph_settings_dlg.h"
#include "graph/core/settings_page.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/wnd.h"

namespace dummyfamily {

inline constexpr int kKind = 50;
inline constexpr int kSettingsFamily = 9;
inline constexpr UINT kPageId = 990;
inline constexpr int kValueEdit = 991;
inline constexpr const char* kComboText = "ﾀﾞﾐｰ";
inline constexpr const char* kTabText = "ﾀﾞﾐｰ設定";

class DummyGraph : public CGraph2D, public CGraphSettingsBlocks {
public:
    DummyGraph(int paneLayout, int panePosition, CWnd* hostView)
        : CGraph2D(paneLayout, panePosition, kKind, kSettingsFamily, hostView) {}
    std::span<BYTE> GetSettingsRecord() override { return record; }
    BYTE record[8] = {};
};

class DummyPage : public CSettingsPage {
public:
    explicit DummyPage(BYTE* record) : CSettingsPage(kPageId), record_(record) {}
    BOOL OnInitDialog() override {
        CSettingsPage::OnInitDialog();
        SetEditInt(kValueEdit, ReadInt32At(std::span<const BYTE>(record_, 8), 0));
        return TRUE;
    }
    void Store() override { WriteInt32At(std::span<BYTE>(record_, 8), 0, EditInteger(kValueEdit)); }

private:
    BYTE* record_;
};

class DummyPages : public SettingsFamilyPages {
public:
    explicit DummyPages(BYTE* record) : record_(record), page_(copy_) {
        std::copy(record, record + 8, copy_);
    }
    void AddPages(CGraphSettingsDlg& dialog) override { dialog.AddPage(&page_, kTabText); }
    void Commit() override { std::copy(copy_, copy_ + 8, record_); }

private:
    BYTE* record_;
    BYTE copy_[8] = {};
    DummyPage page_;
};

inline CGraph2D* NewDummyGraph(int paneLayout, int panePosition, CWnd* hostView) {
    return new (std::nothrow) DummyGraph(paneLayout, panePosition, hostView);
}

// The kind as a graph of a settings family that has no pages in this build.
inline constexpr int kPagelessFamily = 8;
inline CGraph2D* NewPagelessGraph(int paneLayout, int panePosition, CWnd* hostView) {
    return new (std::nothrow) CGraph2D(paneLayout, panePosition, kKind, kPagelessFamily, hostView);
}

inline bool SetUpDummyPages(CGraphSettingsDlg& dialog, const GraphSettingsRequest& request) {
    const std::span<BYTE> record = request.blocks ? request.blocks->GetSettingsRecord() : std::span<BYTE>{};
    if (record.size() != 8) return false;
    dialog.SetFamilyPages(kSettingsFamily, 0, std::make_unique<DummyPages>(record.data()));
    return true;
}

inline void RegisterDummyPageTemplate() {
    static const DlgTemplate page = [] {
        DlgTemplate t{kPageId,
                      "",
                      320,
                      212,
                      "ＭＳ Ｐゴシック",
                      9,
                      {{DlgItemKind::Edit, kValueEdit, "", 10, 10, 60, 12, ES_AUTOHSCROLL | WS_TABSTOP}}};
        t.style = WS_CHILD;
        return t;
    }();
    plat::RegisterDialogTemplates(&page, 1);
}

class ScopedDummyFamily {
public:
    // `answers` sets what the kind answers the rest of the program (display group, refreshes,
    // slider) before it is registered.
    explicit ScopedDummyFamily(const std::function<void(GraphKindDescriptor&)>& answers = {})
        : saved_(GraphFamilies()) {
        GraphKindDescriptor d;
        d.kind = kKind;
        d.comboText = kComboText;
        d.family = kSettingsFamily;
        d.createPane = NewDummyGraph;
        if (answers) answers(d);
        GraphFamilies().Add(d);
        GraphFamilies().AddSettingsFamily({kSettingsFamily, SetUpDummyPages});
        RegisterDummyPageTemplate();
    }
    ~ScopedDummyFamily() { GraphFamilies() = saved_; }
    ScopedDummyFamily(const ScopedDummyFamily&) = delete;
    ScopedDummyFamily& operator=(const ScopedDummyFamily&) = delete;

private:
    GraphFamilyRegistry saved_;
};

}  // namespace dummyfamily
