// A stand-in for the audio output of the sound commands' tests. GUI tests only.
#pragma once

#include <cstddef>

#include "platform/wave_audio.h"

// A stand-in audio output: plays nothing, reports the position it is told.
class FakeAudio : public plat::WaveAudioService {
public:
    MCIDEVICEID Open(plat::WavePcm pcm, plat::WaveError* error) override {
        frames = pcm.FrameCount();
        ++opens;
        return ++lastId;
    }
    plat::WaveError Play(MCIDEVICEID id, HWND notify) override {
        ++plays;
        window = notify;
        return plat::WaveError::kNone;
    }
    plat::WaveError GetPosition(MCIDEVICEID, DWORD* positionMs) override {
        *positionMs = position;
        return plat::WaveError::kNone;
    }
    plat::WaveError Close(MCIDEVICEID) override {
        ++closes;
        return plat::WaveError::kNone;
    }
    MCIDEVICEID lastId = 0;
    HWND window = nullptr;
    DWORD position = 0;
    std::size_t frames = 0;
    int opens = 0, plays = 0, closes = 0;
};
