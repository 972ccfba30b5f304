#include "measurement/trace_matrix.h"

#include <cstring>

namespace tq {

namespace {
// Far above any device file (8000 traces of 1536 doubled samples), far below overflow.
constexpr size_t kMaxCells = size_t(1) << 31;
}  // namespace

bool TraceMatrix::resize(int firstRow, int lastRow, int lastCol) {
  clear();
  if (lastRow < firstRow || lastCol < 0) return false;
  const size_t rows = size_t(int64_t(lastRow) - firstRow + 1);
  const size_t cols = size_t(lastCol) + 1;
  if (rows > kMaxCells / cols) return false;
  // calloc hands out zeroed pages lazily: matrices that stay zero cost no memory.
  auto* p = static_cast<int32_t*>(std::calloc(rows * cols, sizeof(int32_t)));
  if (!p) return false;
  data_.reset(p);
  firstRow_ = firstRow;
  lastRow_ = lastRow;
  lastCol_ = lastCol;
  return true;
}

void TraceMatrix::clear() {
  data_.reset();
  firstRow_ = 0;
  lastRow_ = -1;
  lastCol_ = -1;
}

TraceMatrix& TraceMatrix::operator=(const TraceMatrix& other) {
  if (this == &other) return *this;
  if (other.empty()) {
    clear();
    return *this;
  }
  if (resize(other.firstRow_, other.lastRow_, other.lastCol_))
    std::memcpy(data_.get(), other.data_.get(), other.byteSize());
  return *this;
}

}  // namespace tq
