#pragma once
// The coordinate systems of the data window and every conversion between them:
// picture columns and traces, display rows, samples of the doubled trace and
// half-samples of the stored trace, and the distance, time and depth of a position.
//
// Every conversion has an M30 and an M50 twin; the caller picks the twin of its
// measurement's model (Measurement::isM50()). The twins differ in several details.
//
// Index maps return an empty optional when a 32-bit result would overflow (inputs far
// outside the picture); display range codes outside 0..5 and inputs outside the mapped
// window give the documented fallback values.

#include <cstdint>
#include <functional>
#include <optional>

#include "measurement/measurement.h"

namespace tq {

// Nearest whole number, a half going to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
double RoundHalfEven(double x);

// Display range code: 0 shallow, 1 standard, 2 deep; 3..5 the same with two traces per
// picture column. The base range selects the vertical mapping.
inline bool IsValidViewRange(int32_t code) { return code >= 0 && code <= 5; }
inline int32_t BaseRange(int32_t code) { return code % 3; }
inline bool IsWideRange(int32_t code) { return code >= 3; }

// Picture column -> trace.
std::optional<int32_t> GetXPosM30r(const DataInfo& info, int32_t column);
std::optional<int32_t> GetXPosM50r(const DataInfo& info, int32_t column);
// Trace -> picture column. M50 counts one further (column 1 lies at trace 0).
std::optional<int32_t> TraceToColumnM30(const DataInfo& info, int32_t trace);
std::optional<int32_t> TraceToColumnM50(const DataInfo& info, int32_t trace);

// Display row -> sample of the doubled trace (1..1024 / 1..1536).
std::optional<int32_t> RowToSampleM30(const DataInfo& info, int32_t row);
std::optional<int32_t> RowToSampleM50(const DataInfo& info, int32_t row);
// Display row -> half-sample of the stored trace (1..512 / 1..768).
std::optional<int32_t> RowToHalfSampleM30(const DataInfo& info, int32_t row);
std::optional<int32_t> RowToHalfSampleM50(const DataInfo& info, int32_t row);
// Sample of the doubled trace -> display row.
std::optional<int32_t> SampleToRowM30(const DataInfo& info, int32_t sample);
std::optional<int32_t> SampleToRowM50(const DataInfo& info, int32_t sample);
// Half-sample of the stored trace -> display row.
std::optional<int32_t> HalfSampleToRowM30(const DataInfo& info, int32_t halfSample);
std::optional<int32_t> HalfSampleToRowM50(const DataInfo& info, int32_t halfSample);

// Model-chosen forms of the maps above (M50 when m.isM50()).
std::optional<int32_t> GetXPos(const Measurement& m, int32_t column);
std::optional<int32_t> TraceToColumn(const Measurement& m, int32_t trace);
std::optional<int32_t> RowToSample(const Measurement& m, int32_t row);
std::optional<int32_t> RowToHalfSample(const Measurement& m, int32_t row);
std::optional<int32_t> SampleToRow(const Measurement& m, int32_t sample);
std::optional<int32_t> HalfSampleToRow(const Measurement& m, int32_t halfSample);

// Depth in millimetres of a sample of the doubled trace at permittivity k / 10
// (k = 20..200); empty when the table has no such entry.
using DepthLookup = std::function<std::optional<double>(int32_t k, int32_t sample)>;

// The loaded depth tables of the two models (gDepthTableM30, gDepthTableM50).
const DepthLookup& DepthTableLookupM30();
const DepthLookup& DepthTableLookupM50();

// Position of picture column x and sample y.
//   x: in a picture column, out metres along the scan (seconds on a time axis)
//   y: in a sample, out depth in centimetres (unchanged when Er is 0 or y <= 0)
//   n: out the time of the sample in ns, truncated to 0.1 ns
// Returns false when the depth table has no entry for round(10 Er) and round(y);
// x and n are then already set, y is left as it came in.
bool CalcPositionM30(const DataInfo& info, const DepthLookup& depthMm, double& x, double& y,
                     double& n);
// As CalcPositionM30; column 1 lies at 0 m, and a ring file (traceCapacity below
// XDataSize) counts its distance from the first trace the device recorded.
bool CalcPositionM50(const DataInfo& info, int32_t traceCapacity, const DepthLookup& depthMm,
                     double& x, double& y, double& n);

// The public position query of a data window: file type, display range and the
// position of the twin of the measurement's model. depthMm is the depth table of that
// model.
bool GetPos(const Measurement& m, const DepthLookup& depthMm, double& newX, double& newY,
            double& newN, int32_t& pFileType, int32_t& pRange);
// The same over the loaded depth table of the measurement's model.
bool GetPos(const Measurement& m, double& newX, double& newY, double& newN, int32_t& pFileType,
            int32_t& pRange);
// Position of column x and sample y over the loaded depth table of the model.
bool CalcPosition(const Measurement& m, double& x, double& y, double& n);

}  // namespace tq
