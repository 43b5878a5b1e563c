/*
 * Cuts the samples between the cursors out of one or two channels, writes them to the WAVE file at
 * the application's wavePath and plays that file. Play runs CreateWave and then StartPlaying; from
 * there a timer passes the device position to the graphs until Stop, the end of the sound or
 * Cancel leads to StopPlaying. The running timer marks the playing state, while the device id is
 * kept in the application object, and StopPlaying clears both. OK writes the file afresh without
 * playing it.
 */
#include "app/sound_play_dlg.h"

#include <algorithm>
#include <cstring>

#include "app/mvx_app.h"
#include "condition/field_edit.h"
#include "data/util/channel_id.h"
#include "data/util/number_text.h"
#include "graph/core/display_notice.h"
#include "graph/core/notice_codes.h"
#include "manager/chan_data.h"
#include "manager/wave_file.h"
#include "platform/gui/messages.h"
#include "platform/message_box.h"
#include "platform/wave_audio.h"
#include "res/extract_dialogs.h"
#include "res/resources.h"

namespace {

constexpr UINT_PTR kPositionTimerId = 1002;
constexpr UINT kPositionTimerMs = 50;

// The times are doubles spread over two 32-bit words, starting at words 1 and 3, that is 4 and 12
// bytes into the record. Copying the bytes avoids reading a double at an address that may not be
// aligned for it.
double RangeTime(const std::int32_t* range, int word) {
    double value = 0.0;
    std::memcpy(&value, range + word, sizeof value);
    return value;
}

void Tell(CWnd* dialog, UINT code, WPARAM wParam = 0) {
    if (CMvxApp* app = GetMvxApp())
        app->currentViewSet->SendNotice(DisplayNotice{dialog->m_hWnd, code, wParam, 0});
}

void ShowStop(CWnd* dialog, const std::string& text) {
    plat::MessageBox(dialog->m_hWnd, text, kProductName, MB_OK | MB_ICONSTOP);
}

// The sampling rate of a channel of the open data: its data-file channel's, else the one its
// sample period gives.
double ChannelRate(CDataManager& manager, const ChanData& data) {
    int header = -1, channel = -1;
    if (manager.FindDataChannel(&header, &channel, data.chanIndex) >= 0) {
        if (const DataChannel* dc = manager.GetDataChannel(header, channel); dc && dc->samplingRate > 0.0)
            return dc->samplingRate;
    }
    // The period is in milliseconds, so 0.5 gives 2000 samples per second. A result of 0 means no
    // usable rate, and CreateWave refuses it.
    return data.deltaTime > 0.0 ? 1000.0 / data.deltaTime : 0.0;
}

}  // namespace

CSoundPlayDlg::CSoundPlayDlg(const std::int32_t* range, CWnd* parent) : CDialog(kIdSoundPlayDlg, parent) {
    // Copies all ten words, so the caller's array must be that long. With null the range stays
    // zero and holds no sample.
    if (range) std::memcpy(range_, range, sizeof range_);
    AddControlNotify(kIdSoundMono, BN_CLICKED, &CSoundPlayDlg::OnMono);
    AddControlNotify(kIdSoundStereo, BN_CLICKED, &CSoundPlayDlg::OnStereo);
    AddControlNotify(kIdSoundPlay, BN_CLICKED, &CSoundPlayDlg::OnPlay);
    AddControlNotify(kIdSoundStop, BN_CLICKED, &CSoundPlayDlg::OnStop);
    AddMessage(MM_MCINOTIFY, &CSoundPlayDlg::OnPlayNotify);
}

// Covers a dialog destroyed while the device is still open; after StopPlaying the id is 0 and
// nothing is closed twice.
CSoundPlayDlg::~CSoundPlayDlg() {
    if (CMvxApp* app = GetMvxApp(); app && app->soundDeviceId != 0) {
        plat::CloseWaveAudio(app->soundDeviceId);
        app->soundDeviceId = 0;
    }
}

void CSoundPlayDlg::FillChannels(int id, int channel) {
    auto* combo = DlgItem<CComboBox>(this, id);
    CMvxApp* app = GetMvxApp();
    if (!combo || !app) return;
    combo->ResetContent();
    CDataManager& manager = *app->currentDataManager;
    for (int i = 0; i < manager.GetChanDataCount(); ++i) {
        const ChanData* data = manager.GetChanData(i);
        const int info = data ? manager.FindChanInfo(data->chanIndex) : -1;
        const ChanInfo* chanInfo = info >= 0 ? manager.GetChanInfo(info) : nullptr;
        // Only channels that have a channel record with signal 0 are offered.
        if (!chanInfo || chanInfo->signal != 0) continue;
        char label[32] = {};
        FormatChannelName(label, data->chanIndex);
        AddComboItem(combo, std::string(label) + " " + chanInfo->name, data->chanIndex);
    }
    SelectComboData(combo, channel, 0);
}

BOOL CSoundPlayDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FillChannels(kIdSoundLeft, leftChannel);
    FillChannels(kIdSoundRight, rightChannel);
    CheckRadioButton(kIdSoundMono, kIdSoundStereo, stereo ? kIdSoundStereo : kIdSoundMono);
    CheckDlgButton(kIdSoundRepeat, repeat_ ? 1 : 0);
    // Comes after the radio buttons are set, because the right channel's state is taken from the
    // stereo button.
    EnableIdleControls(true);
    return TRUE;
}

// A list without a selection gives -1, which CreateWave rejects for a side it needs.
void CSoundPlayDlg::ReadControls() {
    stereo = IsDlgButtonChecked(kIdSoundStereo) ? 1 : 0;
    repeat_ = IsDlgButtonChecked(kIdSoundRepeat) ? 1 : 0;
    leftChannel = static_cast<int>(SelectedComboData(DlgItem<CComboBox>(this, kIdSoundLeft), -1));
    rightChannel = static_cast<int>(SelectedComboData(DlgItem<CComboBox>(this, kIdSoundRight), -1));
}

void CSoundPlayDlg::EnableIdleControls(bool idle) {
    for (int id : {kIdSoundMono, kIdSoundStereo, kIdSoundLeft, kIdSoundRepeat, kIdSoundPlay, IDOK, IDCANCEL})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(idle);
    // The right channel needs both conditions: nothing playing and stereo chosen.
    if (CWnd* right = GetDlgItem(kIdSoundRight))
        right->EnableWindow(idle && IsDlgButtonChecked(kIdSoundStereo));
    if (CWnd* stop = GetDlgItem(kIdSoundStop)) stop->EnableWindow(!idle);
}

void CSoundPlayDlg::OnMono() {
    if (CWnd* right = GetDlgItem(kIdSoundRight)) right->EnableWindow(FALSE);
}

void CSoundPlayDlg::OnStereo() {
    if (CWnd* right = GetDlgItem(kIdSoundRight)) right->EnableWindow(TRUE);
}

int CSoundPlayDlg::CreateWave(const std::string& path, int outputRate) {
    // Brings the public settings up to date first, so the file follows what the dialog shows now.
    ReadControls();
    CMvxApp* app = GetMvxApp();
    if (!app) return -1;
    CDataManager& manager = *app->currentDataManager;
    const int channels = stereo ? 2 : 1;
    const int ids[2] = {leftChannel, rightChannel};
    const ChanData* data[2] = {};
    double rates[2] = {};
    // In mono only the left side is looked up, so a missing right channel does no harm.
    for (int side = 0; side < channels; ++side) {
        if (ids[side] < 0) return -1;
        const int index = manager.FindChanData(ids[side]);
        data[side] = index >= 0 ? manager.GetChanData(index) : nullptr;
        if (!data[side] || !data[side]->dt) return -1;
        rates[side] = ChannelRate(manager, *data[side]);
    }
    // One rate for both sides would play one of them at the wrong speed.
    if (channels == 2 && (data[0]->dtCount != data[1]->dtCount || rates[0] != rates[1])) return -1;
    // Written as a negation so that a NaN rate is refused too.
    if (!(rates[0] > 0.0)) return -1;
    const double period = RateToPeriodMs(rates[0]);
    // Turns times into sample indices, the end being exclusive. With a period of 0.5 ms, cursors
    // at 10 and 20 ms give 20 and 40, so 20 samples are written from index 20 on.
    int i1 = RoundToInt(RangeTime(range_, 1) / period);
    int i2 = RoundToInt(RangeTime(range_, 3) / period);
    // The cursors may lie in either order; the indices are then limited to the samples that exist.
    if (i1 > i2) std::swap(i1, i2);
    i1 = std::max(i1, 0);
    i2 = std::min(i2, data[0]->dtCount);
    if (i2 <= i1) return -2;
    const float* samples[2] = {};
    // These point into the manager's own data, and both sides start at the same index, which is
    // why their lengths had to match.
    for (int side = 0; side < channels; ++side) samples[side] = data[side]->Values() + i1;
    CWaveFile wave;
    if (wave.WriteWave(samples, channels, i2 - i1, static_cast<int>(rates[0]), outputRate) != 0) return -1;
    return wave.Write(path) == 0 ? 0 : -1;
}

// Only -2 has its own message; any other nonzero result is reported as a failure to create the
// file, with its path.
bool CSoundPlayDlg::ReportCreateResult(int result) {
    if (result == 0) return true;
    CMvxApp* app = GetMvxApp();
    if (result == -2)
        ShowStop(this, "時間範囲エラー");
    else
        ShowStop(this, "WAVEファイル作成に失敗しました\n[ " + (app ? app->wavePath : std::string()) + " ]");
    return false;
}

bool CSoundPlayDlg::StartPlaying() {
    CMvxApp* app = GetMvxApp();
    if (!app) return false;
    // The graphs are told before the device opens, so the failure path below has to send the end
    // notice.
    Tell(this, kNoticeReplayStart, static_cast<WPARAM>(static_cast<int>(RangeTime(range_, 1))));
    app->soundDeviceId = PlayWaveFile(m_hWnd, app->wavePath);
    if (app->soundDeviceId == 0) {
        // The graph goes back to rest: nothing plays.
        Tell(this, kNoticeReplayEnd);
        ShowStop(this, "WAVEの再生に失敗しました\n[ " + app->wavePath + " ]");
        return false;
    }
    // IsPlaying turns true only here, once the device is open.
    timer_ = SetTimer(kPositionTimerId, kPositionTimerMs);
    return true;
}

void CSoundPlayDlg::StopPlaying() {
    CMvxApp* app = GetMvxApp();
    if (app && app->soundDeviceId != 0) {
        plat::CloseWaveAudio(app->soundDeviceId);
        // Clearing the id keeps the destructor from closing the device again, and makes OnTimer
        // and OnPlayNotify ignore late messages.
        app->soundDeviceId = 0;
    }
    if (timer_ != 0) KillTimer(timer_);
    timer_ = 0;
    Tell(this, kNoticeReplayEnd);
}

void CSoundPlayDlg::OnPlay() {
    CMvxApp* app = GetMvxApp();
    if (!app || IsPlaying()) return;
    // The file is written anew at each Play, so changed channels take effect; on failure the
    // message has been shown and the controls stay usable.
    if (!ReportCreateResult(CreateWave(app->wavePath, 44100))) return;
    if (StartPlaying()) EnableIdleControls(false);
}

void CSoundPlayDlg::OnStop() {
    if (!IsPlaying()) return;
    StopPlaying();
    EnableIdleControls(true);
}

void CSoundPlayDlg::OnTimer(UINT_PTR id) {
    CMvxApp* app = GetMvxApp();
    // KillTimer does not remove a tick that is already queued; after StopPlaying timer_ is 0, so
    // such a tick no longer matches.
    if (id != timer_ || !app || app->soundDeviceId == 0) return;
    DWORD position = 0;
    // When the position cannot be read, this tick sends nothing and the next one tries again.
    if (plat::GetWaveAudioPosition(app->soundDeviceId, &position) == plat::WaveError::kNone)
        Tell(this, kNoticeReplayAdvance, position);
}

LRESULT CSoundPlayDlg::OnPlayNotify(WPARAM code, LPARAM device) {
    CMvxApp* app = GetMvxApp();
    // Only the successful end of the device now playing counts.
    if (code != MCI_NOTIFY_SUCCESSFUL || !app || !IsPlaying() ||
        static_cast<MCIDEVICEID>(device) != app->soundDeviceId)
        return 0;
    if (repeat_) {
        // Repeating reopens the file already written, without CreateWave, and leaves the controls
        // in their playing state. If the restart fails, control falls through to enabling them
        // again.
        StopPlaying();
        if (StartPlaying()) return 0;
    } else {
        StopPlaying();
    }
    EnableIdleControls(true);
    return 0;
}

void CSoundPlayDlg::OnOK() {
    CMvxApp* app = GetMvxApp();
    if (!app || IsPlaying()) return;
    // Written again even after a Play, since the choices may have changed since; on failure the
    // dialog stays open.
    if (!ReportCreateResult(CreateWave(app->wavePath, 44100))) return;
    EndDialog(IDOK);
}

void CSoundPlayDlg::OnCancel() {
    // Esc while playing ends the sound with the dialog.
    if (IsPlaying()) StopPlaying();
    // Keeps the settings for the caller after a cancel as well; on OK, CreateWave has already read
    // them.
    ReadControls();
    EndDialog(IDCANCEL);
}
