// File > LX data copy: the recorder's files copied from its memory or media to the PC or its
// media, each command opening the data-copy dialog between its two media.
#include "app/lx_data_copy_dlg.h"
#include "app/mvx_main_frame.h"
#include "res/command_ids.h"

void CMvxMainFrame::AddLxDataCopyCommands() {
    AddCommand(kCmdLxCopyMemoryToPc, &CMvxMainFrame::OnLxCopyMemoryToPc);
    AddCommand(kCmdLxCopyMemoryToMo, &CMvxMainFrame::OnLxCopyMemoryToMo);
    AddCommand(kCmdLxCopyMoToPc, &CMvxMainFrame::OnLxCopyMoToPc);
}

void CMvxMainFrame::OnLxCopyMemoryToPc() {
    RunLxDataCopy(CLxDataCopyDlg::kMediaMemory, CLxDataCopyDlg::kMediaPc);
}

void CMvxMainFrame::OnLxCopyMemoryToMo() {
    RunLxDataCopy(CLxDataCopyDlg::kMediaMemory, CLxDataCopyDlg::kMediaCurrent);
}

void CMvxMainFrame::OnLxCopyMoToPc() {
    RunLxDataCopy(CLxDataCopyDlg::kMediaCurrent, CLxDataCopyDlg::kMediaPc);
}

void CMvxMainFrame::RunLxDataCopy(int sourceMedia, int destinationMedia) {
    if (!SaveOpenConditionFirst().has_value()) return;
    CLxDataCopyDlg dialog(0);
    dialog.PrepareRecorder(sourceMedia, destinationMedia);
    dialog.DoModal();
}
