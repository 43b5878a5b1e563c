// CSoundPlayDlg: Data > 音再生 (template 178). Plays one channel (mono) or two (stereo) of the
// open data between the cursors through a temporary WAVE file while the current graph follows
// the playing position (notices 19, 21 every 50 ms, 20), and on "保存(&V)" leaves that file for
// the frame to copy. While playing only "停止(&S)" is enabled. The device is closed whenever the
// dialog ends. User-interface thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"

class CSoundPlayDlg : public CDialog {
public:
    // `range` is the ten-word cursor range record (start and end in ms after the first word).
    CSoundPlayDlg(const std::int32_t* range, CWnd* parent = nullptr);
    ~CSoundPlayDlg() override;

    // Writes the chosen channels between the cursors as a WAVE file of `outputRate` at most:
    // 0; -1 when a channel is missing, stereo channels differ in length or rate, or the file
    // cannot be written; -2 when the range holds no sample.
    int CreateWave(const std::string& path, int outputRate);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR id) override;

    bool IsPlaying() const { return timer_ != 0; }

    // The sound settings: set before the dialog runs, read back after it.
    int stereo = 0;
    int leftChannel = -1;
    int rightChannel = -1;

private:
    void FillChannels(int id, int channel);
    void ReadControls();
    void OnMono();
    void OnStereo();
    void OnPlay();
    void OnStop();
    // Starts and stops the device and the position timer, leaving the controls alone.
    bool StartPlaying();
    void StopPlaying();
    void EnableIdleControls(bool idle);
    LRESULT OnPlayNotify(WPARAM code, LPARAM device);
    // The message of a failed CreateWave; false when there was one.
    bool ReportCreateResult(int result);

    std::int32_t range_[10] = {};
    int repeat_ = 0;
    UINT_PTR timer_ = 0;
};
