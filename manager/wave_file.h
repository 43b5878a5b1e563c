// CWaveFile: the WAVE flavour of a RIFF file. WriteWave builds the "fmt " and "data" chunks of
// a 16-bit PCM file from one or two float channels; the caller writes it with Write.
// PlayWaveFile plays a WAVE file through the "waveaudio" device.
// One object serves one file; user-interface thread.
#pragma once

#include <string_view>

#include "data/files/riff_file.h"
#include "data/util/error_info.h"
#include "platform/wave_audio.h"
#include "platform/win_types.h"

class CWaveFile : public CRiffFile {
public:
    // As CRiffFile::Read with only the form "WAVE" accepted; a failure leaves code 0x21 and the
    // path in the last error.
    int Read(std::string_view path) override;
    int CheckFormType() override;

    // Builds the header and the two chunks in memory from `channels` (1 or 2) arrays of at least
    // `count` samples. A source rate above the target rate is converted down to the target
    // rate; a lower one is kept. All samples share one scale that maps their common minimum
    // to -32000 and maximum to +32000; equal samples all become 0. 0, or -1 when the arguments
    // are out of contract or a conversion failed (nothing built then).
    int WriteWave(const float* const* data, int channels, int count, int sourceRate, int targetRate);

    const ErrorInfo& GetLastError() const { return lastError_; }

private:
    ErrorInfo lastError_;
};

// Starts playing a WAVE file with an end notice to `notify`; the device id, or 0 when the file
// cannot be opened or played (no device stays open then).
MCIDEVICEID PlayWaveFile(HWND notify, std::string_view path);
