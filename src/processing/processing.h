#pragma once
// The processing passes: a window's raw traces become its display traces (background
// removal by processing mode, gain level, depth gain, peak filter, polarity clip). Each
// model has its own pass; the arithmetic they share lives in trace_kernel.h.

#include <cstdint>
#include <span>

namespace tq {

struct Measurement;

// Processing modes (dataInfo.Processing), the same for both models. Any value outside
// 0..5 runs no mode step.
enum ProcessingMode : int16_t {
  kProcessingOriginal = 0,
  kProcessingFixedSurfaceWave = 1,    // reference row 0
  kProcessingManualSurfaceWave = 2,   // row ProcessingLine up to its zero crossing
  kProcessingSubtraction = 3,         // row ProcessingLine
  kProcessingAverageWave = 4,         // mean of traces 1..n
  kProcessingUserSurfaceWave = 5,     // reference row -1
  kProcessingAutoSensitivity = 6,
};

// Polarity clip (the window's polarityApplied).
enum Polarity : int32_t { kPolarityNone = 0, kPolarityPlusOnly = 1, kPolarityMinusOnly = 2 };

// Progress of the M50 pass, told once per trace before the trace is processed. The data
// window passes one while its load progress window is shown.
class ProcessProgress {
 public:
  virtual ~ProcessProgress() = default;
  virtual void advanceProcess(int trace) = 0;
};

// Gain factor of a gain level (dataInfo.Gain).
double GainFactorM50(int16_t level);  // 0..7; any other level 0
double GainFactorM30(int16_t level);  // 1..5; any other level 1.4125

// Sensitivity-time-control tables as a pass reads them (entry s - 1 scales sample s).
struct StcTablesM50 {
  std::span<const double> stc768;   // 768 entries
  std::span<const double> stc1536;  // 1536 entries
};
struct StcTablesM30 {
  std::span<const float> stc512;   // 512 entries
  std::span<const float> stc1024;  // 1024 entries
};
// The program's tables (gStcM50/gStcDoubledM50, gStcHalfM30/gStcM30).
StcTablesM50 SystemStcTablesM50();
StcTablesM30 SystemStcTablesM30();

// Rebuilds processed768M50/processed1536M50 from raw768M50/raw1536M50 by dataInfo's
// Processing, Gain, Stc, ProcessingLine and Peak, the automatic gain curve and the
// polarity. True when the pass ran to its end; false when it could not (a reference row
// the matrices do not hold, a value beyond 32 bits, an average over no traces, display
// matrices smaller than the trace count). What was written before a failure stays.
bool ProcessDataM50(Measurement& m, int32_t polarityApplied, const StcTablesM50& stc,
                    ProcessProgress* progress = nullptr);
bool ProcessDataM50(Measurement& m, int32_t polarityApplied,
                    ProcessProgress* progress = nullptr);

// The same for processed512M30/processed1024M30, centred on 2048.
bool ProcessDataM30(Measurement& m, int32_t polarityApplied, const StcTablesM30& stc);
bool ProcessDataM30(Measurement& m, int32_t polarityApplied);

// Runs the pass of the measurement's model with the program's tables.
bool ProcessData(Measurement& m, int32_t polarityApplied, ProcessProgress* progress = nullptr);

// Connects the automatic gain curve to the M50 readers. Called once at program start
// (and by every tool that reads M50 files).
void InstallProcessingHooks();

}  // namespace tq
