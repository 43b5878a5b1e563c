// The program's error codes: the codes an ErrorInfo carries and GetErrorText turns into the
// user's message. Every code is named here and only here; 0 means no error.
//
// Groups by high digits: 0x01-0x35 files, conversions and resources; 0x100-0x112 exports and
// selections; 0x120-0x123 trigger, file writing and printing; 0x130-0x140 channels and formulas;
// 0x150-0x155 analog output; 0x160-0x188 analysis, calibration, data merging, events,
// tracking and units; 0x190-0x196 side files.
#pragma once

inline constexpr int kErrorNone = 0;

inline constexpr int kErrorTemplateHardware = 0x01;
inline constexpr int kErrorTemplateRead = 0x02;
inline constexpr int kErrorTemplateWrite = 0x03;
inline constexpr int kErrorConditionHardware = 0x04;
inline constexpr int kErrorConditionRead = 0x05;
inline constexpr int kErrorConditionWrite = 0x06;
inline constexpr int kErrorDataFileRead = 0x07;
inline constexpr int kErrorDataFileWrite = 0x08;
inline constexpr int kErrorMeasurement = 0x09;
inline constexpr int kErrorTriggerNumberOverflow = 0x10;
inline constexpr int kErrorFolderCreate = 0x11;
inline constexpr int kErrorVirtualChannelAdd = 0x12;
inline constexpr int kErrorVirtualChannelWrite = 0x13;
inline constexpr int kErrorVirtualChannelDelete = 0x14;
inline constexpr int kErrorDoveHardware = 0x15;
inline constexpr int kErrorDoveImport = 0x16;
inline constexpr int kErrorDoveExport = 0x17;
inline constexpr int kErrorDoveRead = 0x18;
inline constexpr int kErrorDoveWrite = 0x19;
inline constexpr int kErrorWaveImport = 0x20;
inline constexpr int kErrorWaveRead = 0x21;
inline constexpr int kErrorWaveWrite = 0x22;
inline constexpr int kErrorWaveImportCancelled = 0x23;
inline constexpr int kErrorUffImport = 0x24;
inline constexpr int kErrorUffExport = 0x25;
inline constexpr int kErrorUffRead = 0x26;
inline constexpr int kErrorUffWrite = 0x27;
inline constexpr int kErrorResampledFileRead = 0x28;
inline constexpr int kErrorResampledFileWrite = 0x29;
inline constexpr int kErrorTemplateVersion = 0x30;
inline constexpr int kErrorConditionVersion = 0x31;
inline constexpr int kErrorWaveShorterThanCut = 0x32;
inline constexpr int kErrorMemory = 0x33;
inline constexpr int kErrorCommunication = 0x34;
// The memory message again, under a code of its own.
inline constexpr int kErrorMemoryAlt = 0x35;

// The pick-up exports (0x100 group) and the matrix exports (0x110 group) share their texts.
inline constexpr int kErrorCsvWrite = 0x100;
inline constexpr int kErrorBadSelectedChannel = 0x101;
inline constexpr int kErrorBadSelectedGroup = 0x102;
inline constexpr int kErrorMatrixCsvWrite = 0x110;
inline constexpr int kErrorMatrixBadChannel = 0x111;
inline constexpr int kErrorMatrixBadGroup = 0x112;

inline constexpr int kErrorFileWrite = 0x120;
inline constexpr int kErrorNoTriggerFound = 0x121;
inline constexpr int kErrorTriggerDetection = 0x122;
// A long-paper print refused (scales, axes, page count) or not written.
inline constexpr int kErrorLongPaperPrint = 0x123;

inline constexpr int kErrorBadVirtualChannel = 0x130;
inline constexpr int kErrorBadFormulaChannel = 0x131;
inline constexpr int kErrorFormulaCompile = 0x132;
inline constexpr int kErrorBadChannel = 0x140;

inline constexpr int kErrorAnalogOutput = 0x150;
inline constexpr int kErrorOutputRateTooHigh = 0x151;
inline constexpr int kErrorOutputAmpMismatch = 0x152;
inline constexpr int kErrorBadOutputData = 0x153;
inline constexpr int kErrorOutputHardware = 0x154;
inline constexpr int kErrorOutputSettings = 0x155;

inline constexpr int kErrorResampling = 0x160;
inline constexpr int kErrorBadRotationChannel = 0x161;
inline constexpr int kErrorBadAnalysisChannel = 0x162;
// A batch analysis that gives no values for a data file (no whole frame, nothing to average).
inline constexpr int kErrorNoAnalysisResult = 0x164;
inline constexpr int kErrorDbCalibration = 0x165;
inline constexpr int kErrorBadDbChannel = 0x166;
inline constexpr int kErrorEuConversion = 0x170;
inline constexpr int kErrorBadEuChannel = 0x171;
inline constexpr int kErrorFilesInconsistent = 0x175;
inline constexpr int kErrorMergeSourceRead = 0x176;
inline constexpr int kErrorMergeTargetWrite = 0x177;
inline constexpr int kErrorBadEventChannel = 0x180;
inline constexpr int kErrorEventAdd = 0x181;
inline constexpr int kErrorEventDelete = 0x182;
inline constexpr int kErrorEventMove = 0x183;
inline constexpr int kErrorTracking = 0x185;
inline constexpr int kErrorBadResampledChannel = 0x186;
inline constexpr int kErrorBadTrackingChannel = 0x187;
inline constexpr int kErrorUnitConversion = 0x188;

inline constexpr int kErrorRatingFileDelete = 0x190;
inline constexpr int kErrorRatingFileCreate = 0x191;
inline constexpr int kErrorTriggerMemoRead = 0x195;
inline constexpr int kErrorTriggerMemoWrite = 0x196;
