#include "platform/wave_audio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/qt_wave_audio.h"
#include "platform/gui/wnd.h"
#include "support/temp_dir.h"
#include "support/wave_bytes.h"

namespace {

using mvxtest::ProgramWave;

class NoticeWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == MM_MCINOTIFY) {
            code = wParam;
            device = static_cast<MCIDEVICEID>(lParam);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    WPARAM code = 0;
    MCIDEVICEID device = 0;
};

// Without an audio output (the usual test machine) opening fails with its own result; with
// one the file plays to its end and the window hears of it.
TEST(QtWaveAudioTest, PlaysToTheEndOrSaysThereIsNoDevice) {
    mvxtest::TempDir dir;
    const std::string path = dir.File("短い音.wav");
    ASSERT_TRUE(mvxtest::WriteBytes(path, ProgramWave(1, 8000, 800)));  // 100 ms
    plat::InstallQtWaveAudioService();
    plat::WaveError error = plat::WaveError::kNone;
    const MCIDEVICEID id = plat::OpenWaveAudio(path, &error);
    if (id == 0) {
        EXPECT_EQ(error, plat::WaveError::kNoDevice);
        return;
    }
    NoticeWnd wnd;
    ASSERT_TRUE(wnd.Create("notice", 0, RECT{0, 0, 10, 10}, nullptr));
    const DWORD start = GetTickCount();
    ASSERT_EQ(plat::PlayWaveAudio(id, wnd.m_hWnd), plat::WaveError::kNone);
    plat::PumpMessagesFor(
        5000, [](void* w) { return static_cast<NoticeWnd*>(w)->code != 0; }, &wnd);
    EXPECT_EQ(wnd.code, MCI_NOTIFY_SUCCESSFUL);
    // The notice waits until the output has played the sound, not merely taken it.
    EXPECT_GE(GetTickCount() - start, 100u);
    EXPECT_EQ(wnd.device, id);
    DWORD position = 0;
    EXPECT_EQ(plat::GetWaveAudioPosition(id, &position), plat::WaveError::kNone);
    EXPECT_EQ(position, 100u);
    EXPECT_EQ(plat::CloseWaveAudio(id), plat::WaveError::kNone);
    EXPECT_EQ(plat::CloseWaveAudio(id), plat::WaveError::kUnknownDevice);

    // Closed while it plays: it stops without a notice.
    const MCIDEVICEID again = plat::OpenWaveAudio(path);
    ASSERT_NE(again, 0u);
    EXPECT_NE(again, id);
    wnd.code = 0;
    ASSERT_EQ(plat::PlayWaveAudio(again, wnd.m_hWnd), plat::WaveError::kNone);
    EXPECT_EQ(plat::CloseWaveAudio(again), plat::WaveError::kNone);
    plat::PumpMessagesFor(300);
    EXPECT_EQ(wnd.code, 0u);
}

}  // namespace
