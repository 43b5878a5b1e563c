// The bits of the data manager's state word (CDataManager::GetStateFlags). A word of 0 means
// that no condition is open.
#pragma once

#include <cstdint>

enum : std::int32_t {
    kStateStartWaiting = 0x01,          // a delayed monitor start is waiting (set by the main frame)
    kStateConditionOpen = 0x02,         // a test condition or template is open
    kStateDataOpen = 0x04,              // data files are open
    kStateMonitoring = 0x08,            // the acquisition threads run
    kStateTriggerRecording = 0x10,      // a trigger record is being written
    kStateDbCalMonitor = 0x20,          // monitoring was started for dB calibration (the frame's bit)
    kStateAnalogOutput = 0x40,          // analog-output measurement
    kStateAnalysisLocked = 0x80,        // an analysis is locked to its data (parameters cannot change)
    kStateCursorEuDialog = 0x00040000,  // the cursor engineering-unit dialog is open (set with 0x80000)
    kStateEuDialog = 0x00080000,        // the cursor engineering-unit dialog is open
    kStateCursorDbDialog = 0x00400000,  // the cursor dB-calibration dialog is open (set with 0x800000)
    kStateDbDialog = 0x00800000,        // the cursor dB-calibration dialog is open
};
