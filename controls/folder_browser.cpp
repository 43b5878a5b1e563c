/*
 * Tidies the start folder and title, runs the platform's folder chooser and hands back the chosen
 * path.
 */
#include "controls/folder_browser.h"

#include "platform/gui/common_dialogs.h"

namespace {
constexpr std::size_t kMaxInitialFolder = 259;
}  // namespace

std::string CFolderBrowser::InitialSelection() const {
    // A longer folder would be cut to one that is not the folder meant.
    if (initialFolder.empty() || initialFolder.size() > kMaxInitialFolder) return {};
    std::string folder = initialFolder;
    // "D:\data\" becomes "D:\data"; a lone "/" is kept, since removing it would leave no folder.
    if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder;
}

BOOL CFolderBrowser::Browse() {
    const std::string shownTitle = title.empty() ? std::string(kFolderBrowserDefaultTitle) : title;
    std::string chosen;
    // An empty path counts as a cancel.
    if (!plat::BrowseForFolder(owner, shownTitle, InitialSelection(), &chosen) || chosen.empty())
        return FALSE;
    if (result != nullptr) *result = chosen;
    return TRUE;
}
