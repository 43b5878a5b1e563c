// The program's audio module: the audio output of platform/qt/audio_output.h on Qt Multimedia.
// It is loaded into the program on the first sound and uses nothing of the program's own code.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <algorithm>

#include "platform/qt/audio_output.h"

namespace plat {
namespace {

class QtAudioStream : public AudioStream {
public:
    QtAudioStream(const QAudioDevice& output, const QAudioFormat& format, std::function<void()> failed)
        : sink_(new QAudioSink(output, format)), failed_(std::move(failed)) {
        QObject::connect(sink_, &QAudioSink::stateChanged, sink_, [this](QAudio::State state) {
            const QAudio::Error error = sink_->error();
            if (state != QAudio::StoppedState || error == QAudio::NoError || error == QAudio::UnderrunError)
                return;
            // The call may destroy this stream, and with it the sink whose signal runs.
            inSignal_ = true;
            const std::function<void()> failed = failed_;
            failed();
        });
    }
    ~QtAudioStream() override {
        // No notice comes from a stop the program asked for.
        QObject::disconnect(sink_, nullptr, nullptr, nullptr);
        sink_->stop();
        if (inSignal_) {
            sink_->deleteLater();
        } else {
            delete sink_;
        }
    }
    QtAudioStream(const QtAudioStream&) = delete;
    QtAudioStream& operator=(const QtAudioStream&) = delete;

    // False when the output refused to start.
    bool Start(QIODevice* source) {
        sink_->start(source);
        return sink_->error() == QAudio::NoError && sink_->state() != QAudio::StoppedState;
    }
    qint64 QueuedBytes() const override {
        return std::max<qint64>(0, sink_->bufferSize() - sink_->bytesFree());
    }
    qint64 ProcessedUs() const override { return sink_->processedUSecs(); }

private:
    QAudioSink* sink_;
    std::function<void()> failed_;
    bool inSignal_ = false;
};

class QtAudioOutput : public AudioOutput {
public:
    bool HasDevice() const override { return !QMediaDevices::defaultAudioOutput().isNull(); }

    std::unique_ptr<AudioStream> Start(int samplesPerSec, int channels, int bitsPerSample, QIODevice* source,
                                       std::function<void()> failed, WaveError* error) override {
        const QAudioDevice output = QMediaDevices::defaultAudioOutput();
        if (output.isNull()) {
            *error = WaveError::kNoDevice;
            return nullptr;
        }
        QAudioFormat format;
        format.setSampleRate(samplesPerSec);
        format.setChannelCount(channels);
        format.setSampleFormat(bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
        if (!output.isFormatSupported(format)) {
            *error = WaveError::kDeviceFailed;
            return nullptr;
        }
        auto stream = std::make_unique<QtAudioStream>(output, format, std::move(failed));
        if (!stream->Start(source)) {
            *error = WaveError::kDeviceFailed;
            return nullptr;
        }
        return stream;
    }
};

}  // namespace
}  // namespace plat

extern "C" __attribute__((visibility("default"))) void* MvxAudioOutput() {
    static plat::QtAudioOutput output;
    return static_cast<plat::AudioOutput*>(&output);
}
