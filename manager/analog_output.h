// The records of an analog-output playback: the recording chosen on the recorder, the command
// block handed to the recorder's start command, and the event marks of the recording. Plain
// records owned by the LX data manager (and, for the selection, by the frame that chose it).
#pragma once

#include <cstdint>
#include <string>

// The first five words of the recorder's directory entry of the recording to play; the data
// manager passes them to the recorder unread.
struct OutputSourceRecord {
    std::uint32_t words[5] = {};
};

// The 36-byte command block of a playback, as the recorder reads it: the selection, the
// command kind (3 opened, 4 play from an event mark, 5 play from a start time), the
// sampling-rate code, the event index and the start sample. Bytes 30 to 35 are the recorder's.
struct OutputCommandBlock {
    static constexpr std::uint8_t kKindOpened = 3;
    static constexpr std::uint8_t kKindFromEvent = 4;
    static constexpr std::uint8_t kKindFromTime = 5;

    std::uint8_t bytes[36] = {};

    void Fill(std::uint8_t kind, std::uint8_t rateCode, std::uint16_t eventIndex, std::uint32_t startSample);
    // The block as the nine little-endian words the recorder's commands take.
    void ToWords(std::uint32_t (&words)[9]) const;
};

// One event mark of the recording: its time text ("h:mm:ss") and its time from the start of
// the recording in milliseconds.
struct OutputEvent {
    std::string name = "0:00:00";
    std::int32_t time = 0;
};
