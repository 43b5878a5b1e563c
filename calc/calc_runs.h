// The main frame's calculation runs over the open data of a data manager: every calculation
// line of the condition, and the Data menu's filter and integral of one channel. Each stores
// what it computed as virtual channels of the open data (data files beside the recorded ones)
// and saves the condition; the frame then reopens the data. 0, or -1 with the error filled.
// User-interface thread.
#pragma once

#include "calc/calc_executor.h"
#include "calc/special_params.h"
#include "data/util/error_info.h"
#include "manager/data_manager.h"

// Registers the open data's channels (the measured ones, digital ones only as PHASE pulses, and
// the virtual ones unless measuredOnly), checks and runs every line, then stores the results. constantsFile
// names the constants file to merge (null: the installation's).
int RunCalcDefinitions(CDataManager& dm, ErrorInfo& error, int measuredOnly,
                       const char* constantsFile = nullptr);
// The same run up to the storing: the computed channels stay in executor for the caller to
// store and release. On failure nothing stays (its buffers are released).
int ExecuteCalcDefinitions(CDataManager& dm, ErrorInfo& error, int measuredOnly, CCalcExecutor& executor);
// Stores every computed virtual channel of a finished run in list order, then rebuilds the
// condition's virtual channels and saves it. 0x12 or 0x13 with the channel's name on failure.
int StoreCalcResults(CDataManager& dm, ErrorInfo& error, CCalcExecutor& executor);
// Filters the definition's source channel into its result channel (0x140 for a source without
// data, a channel record or analog samples).
int RunFilterDefinition(CDataManager& dm, ErrorInfo& error, const FilterParams& definition);
// Integrates the source into the result so that it holds the integration constant at the
// sample of the reference time (limited to the channel's samples).
int RunIntegralDefinition(CDataManager& dm, ErrorInfo& error, const IntegralParams& definition,
                          double referenceTimeMs);
