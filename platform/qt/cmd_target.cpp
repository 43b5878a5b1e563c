/*
 * Routes a command id to its registered handlers and gathers the state its interface item should
 * show. DoUpdate runs the update handler, whose decisions land in the CCmdUI with changed flags,
 * and falls back on a probe for a command handler.
 */
#include "platform/gui/cmd_target.h"

void CCmdUI::Enable(BOOL on) {
    m_bEnableChanged = true;
    m_bEnabled = on != FALSE;
}

void CCmdUI::SetCheck(int check) {
    m_bCheckChanged = true;
    m_nCheck = check;
}

void CCmdUI::SetText(std::string_view text) {
    m_bTextChanged = true;
    m_text = std::string(text);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
    if (!target) return FALSE;
    m_bEnableChanged = false;
    // The flag was cleared above, so a decision left from an earlier update cannot pass for this
    // one's.
    const BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this);
    if (!handled || !m_bEnableChanged) {
        // Nobody decided: a command that somebody handles is available.
        const BOOL hasHandler = target->OnCmdMsg(m_nID, CN_COMMAND_PROBE, nullptr);
        if (hasHandler) {
            if (!m_bEnableChanged) Enable(TRUE);
        } else if (disableIfNoHandler && !m_bEnableChanged) {
            Enable(FALSE);
        }
    }
    return handled;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, CCmdUI* ui) {
    // The latest registration wins, so a derived class's handler hides its base's.
    for (auto it = commands_.rbegin(); it != commands_.rend(); ++it) {
        if (id < it->first || id > it->last) continue;
        if (code == CN_UPDATE_COMMAND_UI) {
            // An entry without an update handler does not end the search; an earlier one may have
            // it.
            if (!it->update) continue;
            if (ui) it->update(ui);
            return TRUE;
        }
        if (!it->command) continue;
        if (code == CN_COMMAND) it->command(id);
        return TRUE;
    }
    return FALSE;
}
