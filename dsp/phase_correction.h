// Phase correction by rotation angle (the PHASE calculation): every output sample takes the
// input value found a given number of degrees of shaft rotation earlier (positive offset: a
// delay) or later, so that the shift follows the speed of the shaft. Angles are degrees from the
// first pulse, never wrapped; −1.0 marks a sample outside the pulses. Outputs are emptied on
// entry and filled on success; inputs are borrowed. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <vector>

// Pulses from an analog channel cut at the threshold, or from a 0/1 level array.
bool CalcPhaseFromAnalogPulses(std::vector<float>* out, float angleOffset, float pulsesPerTurn,
                               float pulseRate, int pulseCount, const float pulseSignal[], float threshold,
                               int edge, int polarity, float signalRate, int signalCount,
                               const float signal[]);
bool CalcPhaseFromDigitalPulses(std::vector<float>* out, float angleOffset, float pulsesPerTurn,
                                float pulseRate, int pulseCount, const std::uint8_t levels[], int edge,
                                int polarity, float signalRate, int signalCount, const float signal[]);
// False for an offset outside (−360, 360), a missing or empty input, or too few pulses.
bool CalcPhaseFromEdges(std::vector<float>* out, float angleOffset, float pulsesPerTurn, float pulseRate,
                        int pulseCount, const std::uint8_t mask[], float signalRate, int signalCount,
                        const float signal[]);
// The angle of each of n samples at the rate: the nearer of the angle points (ten per sample at
// each interval's speed) around the sample's time on the cubic through the pulse times.
bool SampleAngles(std::vector<double>* out, float rate, int n, float pulsesPerTurn, int pulseTotal,
                  const double pulseTimes[]);
// values shifted by −angleOffset degrees along the (non-decreasing) angles; samples without a
// source stay 0.
bool ShiftByAngle(std::vector<float>* out, float angleOffset, int n, const double angles[],
                  const float values[]);
// levels[i] = (samples[i] >> (bit mod 32)) & 1, the shift arithmetic. False, output empty, for
// n <= 0 or a missing input.
bool ExtractBitLevels(const std::int16_t samples[], int n, int bit, std::vector<std::uint8_t>* out);
