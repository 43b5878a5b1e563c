/*
 * Plays PCM sounds through an audio output that comes from a separately loaded module, and offers
 * this as the program's wave audio service. Open stores the samples under a new id; Play rewinds
 * them and starts a sink that pulls bytes through a QIODevice, while a timer watches for the end.
 * Finish is the common exit for normal end and failure, and posts MM_MCINOTIFY to the window.
 * Callbacks carry the id rather than a pointer, so one that arrives after Close finds no device
 * and does nothing.
 */
#include "platform/wave_audio.h"

#include <QElapsedTimer>
#include <QIODevice>
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>

#include "platform/gui/qt_wave_audio.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "platform/qt/audio_output.h"
#include "platform/qt/program_module.h"

namespace plat {
namespace {

// The audio output pulls the samples through this; unbuffered, so the feed's offset is what
// the output has taken.
class FeedDevice : public QIODevice {
public:
    // The feed is borrowed and must outlive this object; WaveDevice sees to that by its member
    // order.
    explicit FeedDevice(WavePcmFeed* feed) : feed_(feed) {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        // The base class's count has to be included, as QIODevice requires of a sequential device.
        return QIODevice::bytesAvailable() + static_cast<qint64>(feed_->Remaining());
    }

protected:
    qint64 readData(char* data, qint64 max) override {
        return max <= 0 ? 0 : static_cast<qint64>(feed_->Read(data, static_cast<std::size_t>(max)));
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    WavePcmFeed* feed_;
};

// Member order matters: each part points at earlier ones, and destruction runs backwards, so the
// timer and sink go before the device they read, then the feed, then the samples.
struct WaveDevice {
    WavePcm pcm;
    std::unique_ptr<WavePcmFeed> feed;
    std::unique_ptr<FeedDevice> io;
    std::unique_ptr<AudioStream> sink;
    // Watches for the end while playing: every sample handed over and played by the output.
    std::unique_ptr<QTimer> drain;
    bool draining = false;
    QElapsedTimer drainingSince;
    qint64 queuedAtEndUs = 0;
    // The position never goes back within one play, whatever the output's counts do.
    DWORD lastPositionMs = 0;
    HWND notify = nullptr;
    bool finished = false;

    qint64 BytesPerSecond() const { return static_cast<qint64>(pcm.samplesPerSec) * pcm.blockAlign; }
    // What the output has taken but not played yet.
    qint64 QueuedUs() const { return sink ? sink->QueuedBytes() * 1000000 / BytesPerSecond() : 0; }
};

std::map<MCIDEVICEID, std::unique_ptr<WaveDevice>>& Devices() {
    static std::map<MCIDEVICEID, std::unique_ptr<WaveDevice>> devices;
    return devices;
}

MCIDEVICEID g_nextId = 1;
// How long the output may take beyond what it says it holds before the end is declared.
constexpr qint64 kDrainSlackUs = 500000;

WaveDevice* Find(MCIDEVICEID id) {
    auto it = Devices().find(id);
    return it == Devices().end() ? nullptr : it->second.get();
}

// The sink goes before the QIODevice is closed, because it pulls from it. The timer is only
// stopped, not destroyed, since this can run from within its own timeout.
void StopSink(WaveDevice& device) {
    if (device.drain) device.drain->stop();
    if (!device.sink) return;
    device.sink.reset();
    if (device.io) device.io->close();
}

// The end of the samples, or a failing output: the sink is stopped and the window told.
void Finish(MCIDEVICEID id, WPARAM code) {
    WaveDevice* device = Find(id);
    // The flag allows one notification per play, whichever of the timer and the failure callback
    // comes first; PlayDevice clears it.
    if (!device || device->finished) return;
    device->finished = true;
    StopSink(*device);
    if (device->notify) ::PostMessage(device->notify, MM_MCINOTIFY, code, static_cast<LPARAM>(id));
}

void CheckDrained(MCIDEVICEID id) {
    WaveDevice* device = Find(id);
    if (!device || !device->sink || !device->feed->AtEnd()) return;
    const qint64 queued = device->QueuedUs();
    // The first tick after the feed runs dry records how much was still queued, which sets the
    // deadline. With 200000 microseconds queued, the end is declared once the queue is empty or
    // more than 700 ms have passed, so an output whose count never reaches zero cannot hold the
    // play open.
    if (!device->draining) {
        device->draining = true;
        device->drainingSince.start();
        device->queuedAtEndUs = queued;
    }
    if (queued <= 0 || device->drainingSince.elapsed() * 1000 > device->queuedAtEndUs + kDrainSlackUs) {
        Finish(id, MCI_NOTIFY_SUCCESSFUL);
    }
}

MCIDEVICEID OpenDevice(WavePcm pcm, WaveError* error) {
    EnsureGuiApplication();
    AudioOutput* output = ProgramAudioOutput();
    if (output == nullptr) {
        *error = WaveError::kNoModule;
        return 0;
    }
    if (!output->HasDevice()) {
        *error = WaveError::kNoDevice;
        return 0;
    }
    auto device = std::make_unique<WaveDevice>();
    device->pcm = std::move(pcm);
    // The feed keeps the address of the samples, so they must already be in their final place.
    // Moving the unique_ptr into the map leaves the WaveDevice where it is.
    device->feed = std::make_unique<WavePcmFeed>(&device->pcm);
    device->io = std::make_unique<FeedDevice>(device->feed.get());
    // Ids start at 1 because 0 is the result for a failed open.
    const MCIDEVICEID id = g_nextId++;
    Devices()[id] = std::move(device);
    return id;
}

WaveError PlayDevice(MCIDEVICEID id, HWND notify) {
    WaveDevice* device = Find(id);
    if (!device) return WaveError::kUnknownDevice;
    // An earlier play is stopped first, as its sink would go on reading the feed being rewound.
    // That play gets no notification.
    StopSink(*device);
    device->notify = notify;
    device->finished = false;
    device->draining = false;
    device->lastPositionMs = 0;
    device->feed->Rewind();
    // Nothing to play counts as success, and the message is posted without starting an output.
    if (device->pcm.FrameCount() == 0) {
        Finish(id, MCI_NOTIFY_SUCCESSFUL);
        return WaveError::kNone;
    }
    // Opening the device loaded the output.
    AudioOutput* output = ProgramAudioOutput();
    if (!device->drain) {
        device->drain = std::make_unique<QTimer>();
        device->drain->setInterval(20);
        QObject::connect(device->drain.get(), &QTimer::timeout, device->drain.get(),
                         [id] { CheckDrained(id); });
    }
    device->io->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    WaveError error = WaveError::kNone;
    device->sink = output->Start(
        static_cast<int>(device->pcm.samplesPerSec), device->pcm.channels, device->pcm.bitsPerSample,
        device->io.get(), [id] { Finish(id, MCI_NOTIFY_FAILURE); }, &error);
    if (!device->sink) {
        // StopSink returns early when there is no sink, so the QIODevice has to be closed here for
        // the next open to work.
        device->io->close();
        return error;
    }
    device->drain->start();
    return WaveError::kNone;
}

WaveError DevicePosition(MCIDEVICEID id, DWORD* positionMs) {
    WaveDevice* device = Find(id);
    if (!device) return WaveError::kUnknownDevice;
    const DWORD length = device->pcm.DurationMs();
    if (device->finished) {
        *positionMs = length;
    } else if (device->sink) {
        // Taken minus still queued is what has been heard: 1500000 processed and 200000 queued
        // give 1300000 microseconds, or 1300 ms. The result is held between the last reported
        // value and the sound's length.
        const qint64 played = std::max<qint64>(0, device->sink->ProcessedUs() - device->QueuedUs());
        device->lastPositionMs =
            std::max(device->lastPositionMs, static_cast<DWORD>(std::min<qint64>(played / 1000, length)));
        *positionMs = device->lastPositionMs;
    } else {
        *positionMs = 0;
    }
    return WaveError::kNone;
}

WaveError CloseDevice(MCIDEVICEID id) {
    auto it = Devices().find(id);
    if (it == Devices().end()) return WaveError::kUnknownDevice;
    // Closing during a play posts no message; only Finish does that.
    StopSink(*it->second);
    Devices().erase(it);
    return WaveError::kNone;
}

}  // namespace

AudioOutput* ProgramAudioOutput() {
    // The cast is unchecked, so the module's entry must really deliver an AudioOutput. OpenDevice
    // turns a null result into kNoModule.
    return static_cast<AudioOutput*>(gui_detail::LoadProgramModule(kAudioModuleName, kAudioModuleEntry));
}

namespace {

class QtWaveAudioService : public WaveAudioService {
public:
    MCIDEVICEID Open(WavePcm pcm, WaveError* error) override { return OpenDevice(std::move(pcm), error); }
    WaveError Play(MCIDEVICEID id, HWND notify) override { return PlayDevice(id, notify); }
    WaveError GetPosition(MCIDEVICEID id, DWORD* positionMs) override {
        return DevicePosition(id, positionMs);
    }
    WaveError Close(MCIDEVICEID id) override { return CloseDevice(id); }
};

}  // namespace

void InstallQtWaveAudioService() {
    // Static because the service is registered by address and has to remain valid after this
    // function returns.
    static QtWaveAudioService service;
    SetWaveAudioService(&service);
}

}  // namespace plat
