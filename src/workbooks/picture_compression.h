#pragma once
// Excel's automatic picture compression, switched off around every image workbook and put
// back afterwards. The workbooks are written directly as files, with the pictures
// stored losslessly, so no Excel application and none of its options are involved: the
// switch reads no version, finds nothing to save and leaves the user's settings as they
// are. It stays as the seam around the workbook writers.

#include <cstdint>

namespace tq {

// The version of the Excel application found by the last switch-off; 0: none.
extern float gExcelVersion;
// The option value saved by the last switch-off; -1: absent or unreadable.
extern int32_t gSavedPictureCompression;

// The registry key and value of the option, for Excel 16 and later.
inline constexpr const char kPictureCompressionKey[] = "HKCU\\Software\\Microsoft\\Office\\16.0\\Excel\\Options";
inline constexpr const char kPictureCompressionValue[] = "AutomaticPictureCompressionDefault";

void DisableExcelPictureCompression();
void RestoreExcelPictureCompression();

}  // namespace tq
