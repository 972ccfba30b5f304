#pragma once
// The fixed tables of both device models, read once at start-up from SystemData/M30 and
// SystemData/M50 by LoadSystemTables and only read afterwards: colour palettes and
// gradations, sensitivity-time-control (STC) gains, and row depths per permittivity.
// Colours are 0x00BBGGRR (R + 256 G + 65536 B).

#include <QString>

#include <array>
#include <cstdint>

namespace tq {

// A table indexed by the device's own index ranges: first index Lo1..Hi1, second
// Lo2..Hi2, stored row after row. row(i) points at element (i, Lo2).
template <typename T, int Lo1, int Hi1, int Lo2, int Hi2>
struct IndexedTable {
  static constexpr int kFirstLo = Lo1, kFirstHi = Hi1, kSecondLo = Lo2, kSecondHi = Hi2;
  static constexpr int kRowLength = Hi2 - Lo2 + 1;
  static constexpr int kRows = Hi1 - Lo1 + 1;

  T& operator()(int i, int j) { return cells[size_t(i - Lo1) * kRowLength + size_t(j - Lo2)]; }
  const T& operator()(int i, int j) const {
    return cells[size_t(i - Lo1) * kRowLength + size_t(j - Lo2)];
  }
  T* row(int i) { return &cells[size_t(i - Lo1) * kRowLength]; }
  const T* row(int i) const { return &cells[size_t(i - Lo1) * kRowLength]; }
  static constexpr bool contains(int i, int j) {
    return i >= Lo1 && i <= Hi1 && j >= Lo2 && j <= Hi2;
  }

  std::array<T, size_t(kRows) * kRowLength> cells{};
};

// QTZ-M30 (binary tables).
extern std::array<int32_t, 129> gColorPaletteM30;  // entry 0 black, 1..128 loaded
extern std::array<int32_t, 129> gGreyPaletteM30;   // entry 0 black, 1..128 loaded
// (column 0..11, row 1..256): palette entry for each gradation column and amplitude step.
// Columns 0..5 index gColorPaletteM30, 6..11 gGreyPaletteM30. Even columns 0..8 are
// absolute-value gradations (symmetric about the middle), odd columns 1..9 offset
// gradations, 10 and 11 the grey offset gradations reversed.
extern IndexedTable<int32_t, 0, 11, 1, 256> gGradationTableM30;
extern std::array<float, 1024> gStcM30;     // gain of row r + 1 of the doubled trace
extern std::array<float, 512> gStcHalfM30;  // gain of row k + 1 of the raw trace
// (permittivity x 10 in 20..200, row 1..1024): depth in mm of each doubled-trace row.
extern IndexedTable<float, 20, 200, 1, 1024> gDepthTableM30;

// QTZ-M50 (CSV tables).
// (column 0..11, sample value -32768..32767): colour of every sample value.
// Columns 0..2 colour absolute, 3..4 grey absolute, 5..7 colour offset, 8..9 grey
// offset, 10 and 11 columns 8 and 9 mirrored (entry v = entry -1 - v).
extern IndexedTable<int32_t, 0, 11, -32768, 32767> gColorTableM50;
extern std::array<double, 768> gStcM50;          // gain of each raw-trace row
extern std::array<double, 1536> gStcDoubledM50;  // gain of each doubled-trace row
// (permittivity x 10 in 20..200, row 1..1536): depth in mm of each doubled-trace row.
extern IndexedTable<double, 20, 200, 1, 1536> gDepthTableM50;

// Shown when LoadSystemTables fails; built in.
inline constexpr const char kSystemTablesFailureText[] = "ColorTable,STCTable Read Err";

// Reads every table file under systemDataDir (= <program folder>/SystemData). True when
// all tables are loaded; false at the first failure (missing file, short file, a field
// that is no number, a gradation entry outside the palette), with a description for the
// log in *why when given. The caller shows kSystemTablesFailureText and stops.
bool LoadSystemTables(const QString& systemDataDir, QString* why = nullptr);

// Names of the table files, relative to SystemData, as the loader opens them.
inline constexpr const char* kM30GradationFiles[5] = {"M30/OFFSET1.dat", "M30/OFFSET2.dat",
                                                      "M30/OFFSET3.dat", "M30/OFSTMONO1.dat",
                                                      "M30/OFSTMONO2.dat"};
inline constexpr const char kM30PaletteFile[] = "M30/CLR_OFST.dat";
inline constexpr const char kM30StcFile[] = "M30/stc.dat";
inline constexpr const char kM30DepthListFile[] = "M30/DepthTable.dat";
inline constexpr const char* kM50ColorFiles[10] = {
    "M50/ColorTable/Color_ABSTable1.csv",    "M50/ColorTable/Color_ABSTable2.csv",
    "M50/ColorTable/Color_ABSTable3.csv",    "M50/ColorTable/Mono_ABSTable1.csv",
    "M50/ColorTable/Mono_ABSTable2.csv",     "M50/ColorTable/Color_OffsetTable1.csv",
    "M50/ColorTable/Color_OffsetTable2.csv", "M50/ColorTable/Color_OffsetTable3.csv",
    "M50/ColorTable/Mono_OffsetTable1.csv",  "M50/ColorTable/Mono_OffsetTable2.csv"};
inline constexpr const char kM50StcFile[] = "M50/STCTable/STCTable.csv";
// "M50/DepthTable/DepthTable_020.csv" .. "_200.csv".
QString M50DepthFileName(int permittivityTimesTen);

}  // namespace tq
