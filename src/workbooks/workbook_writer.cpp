/*
 * Routes an image export request to the measurement model's workbook writer, with Excel picture
 * compression switched off around the call, and installs that routing as the image export's
 * writer.
 */
#include "workbooks/workbook_writer.h"

#include "workbooks/batch_workbook.h"
#include "workbooks/image_workbook.h"
#include "workbooks/picture_compression.h"

namespace tq {

int32_t WriteExportWorkbook(const ImageWorkbookRequest& r) {
  // Returns 1 before the compression switch is touched, so this path needs no restore.
  if (!r.measurement || !r.image || !r.list) return 1;
  const Measurement& m = *r.measurement;
  const bool m50 = m.isM50();
  DisableExcelPictureCompression();
  int32_t result;
  if (r.oneSheet) {
    result = m50 ? AppendImageWorkbookM50(r.basePath, m, *r.image, *r.list, r.SL, r.EL, r.DChk, r.TopFlg, r.EndFlg)
                 : AppendImageWorkbookM30(r.basePath, m, *r.image, *r.list, r.SL, r.EL, r.DChk, r.TopFlg, r.EndFlg);
  } else {
    result = m50 ? WriteImageWorkbookM50(r.basePath, m, *r.image, *r.list, r.SL, r.EL, r.DChk)
                 : WriteImageWorkbookM30(r.basePath, m, *r.image, *r.list, r.SL, r.EL, r.DChk);
  }
  RestoreExcelPictureCompression();
  return result;
}

void InstallImageWorkbookWriter() { SetImageWorkbookWriter(&WriteExportWorkbook); }

}  // namespace tq
