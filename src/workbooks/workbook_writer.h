#pragma once
// The image workbook writer of output form 1, as the image export calls it: the picture
// compression switched off, the per-file workbook or the batch's one-sheet workbook of
// the measurement's model, and the switch put back whatever the writer returned.

#include <cstdint>

#include "export/jpeg_file.h"

namespace tq {

int32_t WriteExportWorkbook(const ImageWorkbookRequest& request);

// Makes WriteExportWorkbook the writer of the image export.
void InstallImageWorkbookWriter();

}  // namespace tq
