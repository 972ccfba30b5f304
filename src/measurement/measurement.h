#pragma once
// The measurement held by one data window: file identity, the parameter record, the
// ZTX header, the trace matrices of both models with their reference rows, the stored
// markers and the view settings that go back into the file when it is saved.

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "measurement/trace_matrix.h"
#include "measurement/ztx_header.h"

namespace tq {

// File types; below kFileTypeTxd is model QTZ-M30, from it on QTZ-M50.
enum FileType : int32_t {
  kFileTypeUnknown = 0,
  kFileTypeM30Text = 6,
  kFileTypeWqd = 7,
  kFileTypeTxd = 8,
  kFileTypeZtxConverted = 9,  // ZTX written by this program from another type (header code -3)
  kFileTypeZtx = 10,          // any other ZTX file
};

inline bool IsModelM50(int32_t fileType) { return fileType >= kFileTypeTxd; }

// Sample counts of the two models, before and after doubling.
constexpr int kSamplesM30 = 512;
constexpr int kSamplesM30x2 = 1024;
constexpr int kSamplesM50 = 768;
constexpr int kSamplesM50x2 = 1536;
constexpr int kMaxTracesM50 = 8000;

struct DataInfo {
  QString SensorVer;
  QString SerNo;
  QString Date;
  QString Time;
  int16_t DataNo = 0;
  int32_t TraceCount = 0;
  int32_t XDataSize = 0;
  int32_t YDataSize = 0;
  int32_t XScale = 0;
  int32_t DepthIndex = 0;
  int32_t XAdjust = 0;
  int16_t Handle = 0;
  int16_t Direction = 1;
  double Er = 8.0;
  QString Search;
  int32_t Color = 0;
  int32_t ProcessingLine = 0;
  int16_t Processing = 1;
  int16_t Gain = 3;
  int16_t Stc = 0;
  int16_t PrcsAsMs = 0;
  int16_t Peak = 0;
  int16_t TireOp = 0;
  QString Note;
  int16_t ViewRange = 0;
  float XPitch = 0.0f;
  int16_t CoverMagnification = 0;
  QString XUnit = QStringLiteral("m");
  QString YUnit = QStringLiteral("cm");
  int16_t Marks = 0;
  int16_t Speed = 0;
  int16_t SpeedSub = 0;
};

struct MarkerM30 {
  int32_t X = 0;  // trace, from 0
  int32_t Y = 0;  // sample of the doubled trace, 1..1024
  bool isEmpty() const { return int64_t(X) + Y < 1; }
};

struct MarkerM50 {
  int16_t Used = 0;  // -1 set, 0 empty
  int32_t X = 0;     // trace
  int32_t Y = 0;     // sample of the stored 768-sample trace (drawn at doubled sample 2Y + 1)
};

constexpr int kMarkerGroupsM50 = 3;
constexpr int kMarkerSlotsM50 = 99;  // slots 1..99; index 0 unused

struct Measurement {
  std::array<QString, 2> fileName;  // (0) full path, (1) name after the last separator
  int32_t fileType = kFileTypeUnknown;

  DataInfo dataInfo;
  ZtxHeader ztxHeader;

  // M30: rows -1..n
  TraceMatrix raw512M30;
  TraceMatrix raw1024M30;
  TraceMatrix processed512M30;   // rows 1..n
  TraceMatrix processed1024M30;  // rows 1..n
  // M50: rows -3..n
  TraceMatrix raw768M50;
  TraceMatrix original768M50;
  TraceMatrix raw1536M50;
  TraceMatrix original1536M50;
  TraceMatrix processed768M50;   // rows 1..n
  TraceMatrix processed1536M50;  // rows 1..n

  std::vector<MarkerM30> markersM30;
  // [group 0..2][slot 1..99]
  std::array<std::array<MarkerM50, kMarkerSlotsM50 + 1>, kMarkerGroupsM50> markersM50{};

  // View settings saved with the file.
  float fileEr = 0.0f;
  int16_t fileColor = 0;
  int16_t fileDirection = 0;
  int16_t fileStc = 0;
  int16_t fileGain = 0;
  int16_t fileViewRange = 0;
  int16_t fileProcessing = 0;
  QString fileXUnit;
  QString fileYUnit;

  int16_t traceCapacity = 0;
  std::array<double, kSamplesM50 + 1> autoGainCurve768{};
  std::array<double, kSamplesM50x2 + 1> autoGainCurve1536{};
  QString loadErrorStage;
  QString textHeader;

  bool isM50() const { return IsModelM50(fileType); }
  void clearMarkersM50();
  // The file's own view settings (from dataInfo) become the settings saved with it: done
  // once after a read, before the program's defaults are applied to dataInfo.
  void snapshotFileViewSettings();
  // A reader of one model leaves the other model's matrices empty.
  void clearM30Matrices();
  void clearM50Matrices();
};

// Progress and yielding during a load. The data window passes one; headless callers
// use the default, which does nothing.
class LoadObserver {
 public:
  virtual ~LoadObserver() = default;
  // The number of traces the file holds, told before the first trace is read: the
  // milestones of the last trace and row compare with it.
  virtual void traceCountKnown(int /*traces*/) {}
  virtual void advanceRead(int /*trace*/) {}
  virtual void advanceUpsample(int /*row*/) {}
  virtual void yieldToEvents() {}
};
LoadObserver& NullLoadObserver();

// Run by the M50 readers as their last step (the automatic gain curve). Does nothing
// until the processing library installs its routine.
using PostReadHook = void (*)(Measurement&);
void SetM50PostReadHook(PostReadHook hook);
void RunM50PostReadHook(Measurement& m);

// Doubles one trace (N = 512 or 768): src has columns 0..N, dst 0..2N.
void UpsampleTrace(const int32_t* src, int32_t* dst, int n);
// Stretches one M50 original trace from 768 to 1536 samples without smoothing.
void StretchOriginalTrace(const int32_t* src, int32_t* dst);

}  // namespace tq
