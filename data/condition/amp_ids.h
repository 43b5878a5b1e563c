// The codes a module record's AmpID holds: the amplifier ids of the LX recorders (an LX
// condition keeps the id in the low byte) and the module type codes of the RO-1 recorder.
// Every id is named here and only here; the catalogues of the recorder (CLxAmp, CModuleDesc)
// answer for them. They sit beside the records because reading an older condition file
// already corrects modules by their kind.
#pragma once

// LX amplifier ids.
inline constexpr int kLxAmpDcIn = 16;       // DC AMP (IN)
inline constexpr int kLxAmpDc100In = 24;    // DC100 AMP (IN)
inline constexpr int kLxAmpPa = 32;         // PA AMP
inline constexpr int kLxAmpPaH = 33;        // PA AMP (H)
inline constexpr int kLxAmpPa2 = 34;        // PA2 AMP
inline constexpr int kLxAmpPa3 = 35;        // PA3 AMP
inline constexpr int kLxAmpPa100 = 40;      // PA100 AMP
inline constexpr int kLxAmpSt = 48;         // ST AMP (strain)
inline constexpr int kLxAmpSt100 = 56;      // ST100 AMP (strain)
inline constexpr int kLxAmpDcOut = 128;     // DC AMP (OUT)
inline constexpr int kLxAmpAo100Out = 136;  // AO100 AMP (OUT)
inline constexpr int kLxAmpDc2In = 253;     // DC2 AMP (IN), the "1k-1/60Hz" clock series
inline constexpr int kLxAmpTacho = 254;     // TACHO, the pulse module

// Classes of LX amplifiers, by the ids above.
inline constexpr bool IsLxStrainAmp(int id) {
    return id == kLxAmpSt || id == kLxAmpSt100;
}
inline constexpr bool IsLxOutputAmp(int id) {
    return id == kLxAmpDcOut || id == kLxAmpAo100Out;
}
// The PA family, and those of it with high-pass and weighting settings.
inline constexpr bool IsLxPaAmp(int id) {
    return id == kLxAmpPa || id == kLxAmpPaH || id == kLxAmpPa2 || id == kLxAmpPa3 || id == kLxAmpPa100;
}
inline constexpr bool IsLxPa2Amp(int id) {
    return id == kLxAmpPa2 || id == kLxAmpPa3 || id == kLxAmpPa100;
}
inline constexpr bool IsLxInputAmp(int id) {
    return id == kLxAmpDcIn || id == kLxAmpDc100In || id == kLxAmpDc2In || IsLxPaAmp(id) || IsLxStrainAmp(id);
}

// RO-1 module type codes.
inline constexpr int kGxModuleDc = 1;           // DE-RIDA (DC)
inline constexpr int kGxModuleAo = 3;           // DA-RUVO (analog output)
inline constexpr int kGxModuleMc = 5;           // VU-RIRA (microphone)
inline constexpr int kGxModulePa = 6;           // VO-VOZA (ICP)
inline constexpr int kGxModuleDio = 7;          // RI-ZEVUD (digital I/O)
inline constexpr int kGxModuleFv = 9;           // DI-REDI (F/V)
inline constexpr int kGxModuleCh = 10;          // RO-DEZA (charge)
inline constexpr int kGxModulePc = 11;          // ZE-ZEDO (pulse)
inline constexpr int kGxModuleSt = 12;          // DO-DIDO (strain)
inline constexpr int kGxModuleTcj = 13;         // DE-VARAZ (thermocouple J)
inline constexpr int kGxModuleTck = 14;         // RA-DIDUR (thermocouple K)
inline constexpr int kGxModuleCan = 15;         // DE-DOREZ (CAN)
inline constexpr int kGxModuleSt5 = 19;         // ZU-VIZE5 (strain)
inline constexpr int kGxModulePat = 20;         // DO-ZUVAZ (ICP)
inline constexpr int kGxModuleOwnName = 65535;  // a module known by its own name
