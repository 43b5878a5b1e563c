/*
 * Keeps one opener pointer without owning it; the setter returns the old one so that a caller can
 * put it back.
 */
#include "graph/core/group_dialog_link.h"

namespace {
CGroupDialogOpener* g_opener = nullptr;
}

CGroupDialogOpener* GetGroupDialogOpener() {
    return g_opener;
}

CGroupDialogOpener* SetGroupDialogOpener(CGroupDialogOpener* opener) {
    CGroupDialogOpener* previous = g_opener;
    g_opener = opener;
    return previous;
}
