#pragma once
// The clipboard picture of a data window: the depth scale and the whole marked B-mode
// picture as the window has drawn them (nothing is recomposed), the caption line and up
// to two date lines below, and three black frame lines.

#include <QDate>
#include <QImage>
#include <QStringList>

#include <cstdint>
#include <optional>

#include "export/compose.h"

namespace tq {

// The print settings the copy follows (0 includes the element).
struct CopySettings {
  int16_t SensPrint = 0;
  int16_t UseModelPrint = 0;
  int16_t UseSpeedPrint = 0;
  int16_t MeasurementDatePrint = 0;
  int16_t CreationDatePrint = 0;
  QDate today;  // the creation date
};

struct CopyPicture {
  QImage image;
  QStringList lines;  // the text lines as written, from the top
  int copiedColumns = 0;
};

// Rows copied from both memory pictures: M30 532 / 276, M50 792 / 408 by cover.
int32_t CopyHeight(const Measurement& m);
// Picture width: n \ 2 + 50 in the W ranges, else 250 below 201 traces, else n + 50.
int32_t CopyWidth(const DataInfo& info);

// The picture of SaveCopyM30 / SaveCopyM50; empty when a step fails (a caption outside
// its texts, a measurement date that is no date).
std::optional<CopyPicture> SaveCopyM30(const ComposeSource& source, const CopySettings& settings);
std::optional<CopyPicture> SaveCopyM50(const ComposeSource& source, const CopySettings& settings);

}  // namespace tq
