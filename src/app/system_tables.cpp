/*
 * Defines the shared lookup tables of the M30 and M50 models as globals, and names the M50
 * depth-table file that belongs to a permittivity.
 */
#include "app/system_tables.h"

namespace tq {

std::array<int32_t, 129> gColorPaletteM30;
std::array<int32_t, 129> gGreyPaletteM30;
IndexedTable<int32_t, 0, 11, 1, 256> gGradationTableM30;
std::array<float, 1024> gStcM30;
std::array<float, 512> gStcHalfM30;
IndexedTable<float, 20, 200, 1, 1024> gDepthTableM30;
IndexedTable<int32_t, 0, 11, -32768, 32767> gColorTableM50;
std::array<double, 768> gStcM50;
std::array<double, 1536> gStcDoubledM50;
IndexedTable<double, 20, 200, 1, 1536> gDepthTableM50;

// The permittivity comes in tenths and is zero-padded to three digits: 80 gives
// M50/DepthTable/DepthTable_080.csv.
QString M50DepthFileName(int permittivityTimesTen) {
  return QStringLiteral("M50/DepthTable/DepthTable_%1.csv")
      .arg(permittivityTimesTen, 3, 10, QLatin1Char('0'));
}

bool LoadSystemTables(const QString& systemDataDir, QString* why) {
  (void)systemDataDir;
  if (why) *why = QStringLiteral("not yet available");
  return false;
}

}  // namespace tq
