/*
 * Binds the about box's version static to a string set at construction.
 */
#include "app/about_dlg.h"

#include "res/resources.h"

CMvxAboutDlg::CMvxAboutDlg() : CDialog(kIdAboutBox), m_versionText(kAboutVersionText) {}

void CMvxAboutDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, kIdAboutVersionStatic, m_versionText);
}
