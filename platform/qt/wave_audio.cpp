#include "platform/gui/wave_audio.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/file.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"

namespace plat {
namespace {

std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

WORD U16(std::string_view b, std::size_t at) {
    return static_cast<WORD>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

DWORD WavePcm::DurationMs() const {
    if (samplesPerSec == 0) return 0;
    return static_cast<DWORD>(static_cast<std::uint64_t>(FrameCount()) * 1000 / samplesPerSec);
}

WaveError ParseWave(std::string_view bytes, WavePcm* pcm) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return WaveError::kNotWave;
    bool haveFormat = false;
    bool haveData = false;
    WavePcm out;
    std::string_view data;
    std::size_t pos = 12;
    // A tail shorter than a chunk header ends the file, as the program's own reader takes it.
    while (bytes.size() - pos >= 8) {
        const std::string_view id = bytes.substr(pos, 4);
        const std::uint32_t size = U32(bytes, pos + 4);
        pos += 8;
        if (size > bytes.size() - pos) return WaveError::kTruncated;
        const std::string_view body = bytes.substr(pos, size);
        if (id == "fmt " && !haveFormat) {
            if (size < 16) return WaveError::kNotWave;
            const WORD tag = U16(body, 0);
            out.channels = U16(body, 2);
            out.samplesPerSec = U32(body, 4);
            out.blockAlign = U16(body, 12);
            out.bitsPerSample = U16(body, 14);
            if (tag != 1 || (out.channels != 1 && out.channels != 2) || (out.bitsPerSample != 8 && out.bitsPerSample != 16) ||
                out.samplesPerSec == 0 || out.blockAlign != out.channels * out.bitsPerSample / 8) {
                return WaveError::kUnsupported;
            }
            haveFormat = true;
        } else if (id == "data" && !haveData) {
            data = body;
            haveData = true;
        }
        // Chunks are word-aligned: an odd size is followed by a pad byte (absent at the very end).
        pos += size;
        if ((size & 1) && pos < bytes.size()) ++pos;
    }
    if (!haveFormat || !haveData) return WaveError::kNotWave;
    out.data.assign(data.substr(0, data.size() - data.size() % out.blockAlign));
    *pcm = std::move(out);
    return WaveError::kNone;
}

std::size_t WavePcmFeed::Remaining() const {
    const std::size_t whole = pcm_->data.size() - pcm_->data.size() % Align();
    return offset_ < whole ? whole - offset_ : 0;
}

std::size_t WavePcmFeed::Read(char* out, std::size_t max) {
    const std::size_t n = std::min(Remaining(), max - max % Align());
    if (n) std::memcpy(out, pcm_->data.data() + offset_, n);
    offset_ += n;
    return n;
}

namespace {

// The audio output pulls the samples through this.
class FeedDevice : public QIODevice {
public:
    explicit FeedDevice(WavePcmFeed* feed) : feed_(feed) {}
    bool isSequential() const override { return true; }
    bool atEnd() const override { return feed_->AtEnd(); }
    qint64 bytesAvailable() const override { return QIODevice::bytesAvailable() + static_cast<qint64>(feed_->Remaining()); }

protected:
    qint64 readData(char* data, qint64 max) override {
        return max <= 0 ? 0 : static_cast<qint64>(feed_->Read(data, static_cast<std::size_t>(max)));
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    WavePcmFeed* feed_;
};

struct WaveDevice {
    WavePcm pcm;
    std::unique_ptr<WavePcmFeed> feed;
    std::unique_ptr<FeedDevice> io;
    std::unique_ptr<QAudioSink> sink;
    HWND notify = nullptr;
    bool finished = false;
};

std::map<MCIDEVICEID, std::unique_ptr<WaveDevice>>& Devices() {
    static std::map<MCIDEVICEID, std::unique_ptr<WaveDevice>> devices;
    return devices;
}

MCIDEVICEID g_nextId = 1;

WaveDevice* Find(MCIDEVICEID id) {
    auto it = Devices().find(id);
    return it == Devices().end() ? nullptr : it->second.get();
}

// `later` when called from the sink's own signal, which must not delete it.
void StopSink(WaveDevice& device, bool later = false) {
    if (!device.sink) return;
    // No notice comes from a stop the program asked for.
    QObject::disconnect(device.sink.get(), nullptr, nullptr, nullptr);
    device.sink->stop();
    if (later) {
        device.sink.release()->deleteLater();
    } else {
        device.sink.reset();
    }
    if (device.io) device.io->close();
}

// The end of the samples, or a failing output: the sink is stopped and the window told.
void Finish(MCIDEVICEID id, WPARAM code, bool fromSink) {
    WaveDevice* device = Find(id);
    if (!device || device->finished) return;
    device->finished = true;
    StopSink(*device, fromSink);
    if (device->notify) ::PostMessage(device->notify, MM_MCINOTIFY, code, static_cast<LPARAM>(id));
}

}  // namespace

MCIDEVICEID OpenWaveAudio(std::string_view path, WaveError* error) {
    WaveError dummy;
    WaveError& result = error ? *error : dummy;
    std::string bytes;
    {
        File file;
        const std::int64_t size = GetFileSize(path);
        if (size < 0 || !file.Open(path, "rb")) {
            result = WaveError::kCannotRead;
            return 0;
        }
        bytes.resize(static_cast<std::size_t>(size));
        if (size > 0 && !file.Read(bytes.data(), bytes.size())) {
            result = WaveError::kCannotRead;
            return 0;
        }
    }
    auto device = std::make_unique<WaveDevice>();
    result = ParseWave(bytes, &device->pcm);
    if (result != WaveError::kNone) return 0;
    EnsureGuiApplication();
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        result = WaveError::kNoDevice;
        return 0;
    }
    device->feed = std::make_unique<WavePcmFeed>(&device->pcm);
    device->io = std::make_unique<FeedDevice>(device->feed.get());
    const MCIDEVICEID id = g_nextId++;
    Devices()[id] = std::move(device);
    return id;
}

WaveError PlayWaveAudio(MCIDEVICEID id, HWND notify) {
    WaveDevice* device = Find(id);
    if (!device) return WaveError::kUnknownDevice;
    StopSink(*device);
    device->notify = notify;
    device->finished = false;
    device->feed->Rewind();
    if (device->pcm.FrameCount() == 0) {
        Finish(id, MCI_NOTIFY_SUCCESSFUL, false);
        return WaveError::kNone;
    }
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull()) return WaveError::kNoDevice;
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(device->pcm.samplesPerSec));
    format.setChannelCount(device->pcm.channels);
    format.setSampleFormat(device->pcm.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    if (!output.isFormatSupported(format)) return WaveError::kDeviceFailed;
    device->sink = std::make_unique<QAudioSink>(output, format);
    QObject::connect(device->sink.get(), &QAudioSink::stateChanged, device->sink.get(), [id](QAudio::State state) {
        WaveDevice* d = Find(id);
        if (!d || !d->sink) return;
        if (state == QAudio::IdleState && d->feed->AtEnd()) {
            Finish(id, MCI_NOTIFY_SUCCESSFUL, true);
        } else if (state == QAudio::StoppedState && d->sink->error() != QAudio::NoError) {
            Finish(id, MCI_NOTIFY_FAILURE, true);
        }
    });
    device->io->open(QIODevice::ReadOnly);
    device->sink->start(device->io.get());
    if (device->sink->error() != QAudio::NoError || device->sink->state() == QAudio::StoppedState) {
        StopSink(*device);
        return WaveError::kDeviceFailed;
    }
    return WaveError::kNone;
}

WaveError GetWaveAudioPosition(MCIDEVICEID id, DWORD* positionMs) {
    WaveDevice* device = Find(id);
    if (!device) return WaveError::kUnknownDevice;
    const DWORD length = device->pcm.DurationMs();
    if (device->finished) {
        *positionMs = length;
    } else if (device->sink) {
        *positionMs = static_cast<DWORD>(std::min<qint64>(device->sink->processedUSecs() / 1000, length));
    } else {
        *positionMs = 0;
    }
    return WaveError::kNone;
}

WaveError CloseWaveAudio(MCIDEVICEID id) {
    auto it = Devices().find(id);
    if (it == Devices().end()) return WaveError::kUnknownDevice;
    StopSink(*it->second);
    Devices().erase(it);
    return WaveError::kNone;
}

}  // namespace plat
