#include "workbooks/picture_compression.h"

namespace tq {

float gExcelVersion = 0.0f;
int32_t gSavedPictureCompression = -1;

void DisableExcelPictureCompression() {
  gSavedPictureCompression = -1;
  // No Excel application is running to be asked for its version: its option does not
  // exist here, and nothing is saved or written.
  gExcelVersion = 0.0f;
}

void RestoreExcelPictureCompression() {
  // Only an option that was switched off (Excel 16 and later) is put back.
  if (gExcelVersion < 16.0f) return;
}

}  // namespace tq
