// CFolderBrowser: the folder chooser of the data, template and output folders (file-system
// folders only). Callers build it on the stack, fill the four fields and call Browse.
// User-interface thread only.
#pragma once

#include <string>

#include "platform/win_types.h"

class CWnd;

inline constexpr const char* kFolderBrowserDefaultTitle = "フォルダを選択してください";

class CFolderBrowser {
public:
    CFolderBrowser() = default;
    virtual ~CFolderBrowser() = default;

    // TRUE with the chosen folder in *result; FALSE on cancel, *result unchanged. Never shows a
    // message.
    BOOL Browse();
    // The folder the chooser opens on: `initialFolder` without one trailing separator; empty
    // (no preselection) when there is none or it is longer than the chooser takes (259 bytes).
    std::string InitialSelection() const;

    std::string* result = nullptr;
    std::string initialFolder;
    // Empty: "フォルダを選択してください".
    std::string title;
    CWnd* owner = nullptr;
};
