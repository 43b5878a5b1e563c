// The way from the graph settings pages to the condition editor's T-Y and X-Y group dialogs,
// which live in a layer above the graphs: the application sets an opener at start; without
// one the group button does nothing. User-interface thread.
#pragma once

class CDataManager;

class CGroupDialogOpener {
public:
    enum GroupKind : int { kTyGroup = 0, kXyGroup = 1 };
    virtual ~CGroupDialogOpener() = default;
    // Runs the group dialog modally on group `groupIndex` of the data manager's condition (the
    // LX or the RO-1 family by its hardware code); the dialog edits the group in place.
    virtual void RunGroupDialog(CDataManager* manager, GroupKind kind, int groupIndex) = 0;
};

CGroupDialogOpener* GetGroupDialogOpener();
// Returns the previous one; the opener must outlive its use.
CGroupDialogOpener* SetGroupDialogOpener(CGroupDialogOpener* opener);
