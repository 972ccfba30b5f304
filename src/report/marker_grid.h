#pragma once
// The marker tables of the report's data items: a headless grid with the properties of
// the report window's flexible grids, and the fills that a data window runs when it
// delivers a measurement to a report slot. An M30 measurement gives one table, an M50
// measurement one per marker group. Lines hold markersPerLine markers in blocks of four
// rows (number, distance, depth or time, pitch) and end with an average column.

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

#include "measurement/measurement.h"
#include "report/page_model.h"
#include "view/coordinates.h"

namespace tq {

class MarkerGrid {
 public:
  // Size of the grid. Growing keeps every text; shrinking drops the texts outside.
  int32_t Cols() const { return cols_; }
  int32_t Rows() const { return rows_; }
  void setCols(int32_t cols);
  void setRows(int32_t rows);

  // Text of a cell; "" outside the grid. Writing outside the grid is ignored.
  QString Text(int32_t row, int32_t col) const;
  void setText(int32_t row, int32_t col, const QString& text);

  // Column widths in twips (0 = the grid's default), the height of every row in twips,
  // and the merge settings: columns whose equal neighbouring cells merge, and the merge
  // mode (0 never, 3 within columns).
  int32_t ColWidth(int32_t col) const;
  void setColWidth(int32_t col, int32_t twips);
  int32_t RowHeight = 0;
  bool MergeCol(int32_t col) const;
  void setMergeCol(int32_t col, bool merge);
  int16_t MergeCells = 0;

  // The cell rows that column col shows merged: for each run of equal neighbouring texts
  // in a merged column (when MergeCells is not 0), its first and last row.
  struct Span {
    int32_t firstRow, lastRow;
  };
  std::vector<Span> mergedRuns(int32_t col) const;
  // The same for rows first..last only: a run that reaches past either end is cut there,
  // so the cost is that of the rows asked for, not of the whole grid.
  std::vector<Span> mergedRuns(int32_t col, int32_t first, int32_t last) const;

 private:
  int32_t cols_ = 0, rows_ = 0;
  std::vector<QString> cells_;  // row-major, cols_ per row
  std::vector<int32_t> colWidth_;
  std::vector<bool> mergeCol_;
};

// The three grids of every data slot (MK0, MK1, MK2 of the report window).
extern std::array<std::array<MarkerGrid, 3>, kDataSlots> gMarkerGrids;

// Column 0 (M30) and column 1 (M50) width, marker columns and the M50 group column.
constexpr int32_t kGridLabelWidth = 900;
constexpr int32_t kGridMarkerWidth = 610;
constexpr int32_t kGridGroupWidth = 400;
constexpr int32_t kGridRowHeight = 190;

// Builds the table of an M30 measurement into grid and records the model and the marker
// counts in item. -1 when the fill completed, 0 when a marker could not be converted
// (the cells written so far stay; item keeps its model and counts).
int16_t FillMarkerGridM30(MarkerGrid& grid, DataItem& item, const Measurement& m,
                          int16_t markersPerLine, const DepthLookup& depthMm);
// Builds the tables of the three M50 marker groups. Without any used marker the grids
// are left as they are and the item's marker flags are cleared.
int16_t FillMarkerGridM50(std::array<MarkerGrid, 3>& grids, DataItem& item, const Measurement& m,
                          int16_t markersPerLine, const DepthLookup& depthMm);

// The fills of data slot `slot` over gMarkerGrids, gDataItems, gMarkersPerLine and the
// loaded depth table of the model.
int16_t FillMarkerGridM30(int16_t slot, const Measurement& m);
int16_t FillMarkerGridM50(int16_t slot, const Measurement& m);
// The fill of the measurement's model.
int16_t FillMarkerGrids(int16_t slot, const Measurement& m);

// The sheet columns that open every line of a marker table: an M50 table's group cell;
// an M30 table, whose grid has no group column, leaves them empty.
constexpr int32_t kMarkerGroupColumns = 2;

// One merged, bordered block of sheet cells and the text of its top-left cell.
struct MarkerTableBlock {
  int32_t column = 0, row = 0, columns = 0, rows = 0;
  QString text;
  bool operator==(const MarkerTableBlock&) const = default;
};

// The blocks that write a marker table of `markers` markers onto the sheet with its top
// left at (column, row): every line of perLine markers is 4 rows high and 2 + 4 + 3 x
// perLine columns wide (a group cell of 2 columns, filled for M50 only; row labels of 4;
// 3 per marker); the last line ends with the 3-column average, and a table whose count is
// a multiple of perLine ends with a 3-row closing line of labels and averages. Texts come
// from the grid's cells. No block for a table without markers.
std::vector<MarkerTableBlock> MarkerTableBlocks(const MarkerGrid& grid, int32_t markers, bool m50, int32_t perLine,
                                          int32_t column, int32_t row);

}  // namespace tq
