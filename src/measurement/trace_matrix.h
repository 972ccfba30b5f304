#pragma once
// A dense matrix of 32-bit samples indexed the way the device formats count:
// rows (traces) from a negative first row (the reference traces) up to n, columns
// 0 (the trace's flag word) up to the last sample. One allocation per matrix.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace tq {

class TraceMatrix {
 public:
  TraceMatrix() = default;
  TraceMatrix(const TraceMatrix& other) { *this = other; }
  TraceMatrix& operator=(const TraceMatrix& other);
  TraceMatrix(TraceMatrix&&) noexcept = default;
  TraceMatrix& operator=(TraceMatrix&&) noexcept = default;

  // Rows firstRow..lastRow, columns 0..lastCol, all zero. Returns false (and leaves the
  // matrix empty) when the size is unreasonable or the memory cannot be had.
  bool resize(int firstRow, int lastRow, int lastCol);
  void clear();

  bool empty() const { return !data_; }
  int firstRow() const { return firstRow_; }
  int lastRow() const { return lastRow_; }
  int lastCol() const { return lastCol_; }
  int rowCount() const { return data_ ? lastRow_ - firstRow_ + 1 : 0; }
  int width() const { return data_ ? lastCol_ + 1 : 0; }
  size_t byteSize() const { return size_t(rowCount()) * size_t(width()) * sizeof(int32_t); }

  bool contains(int r, int c) const {
    return data_ && r >= firstRow_ && r <= lastRow_ && c >= 0 && c <= lastCol_;
  }
  bool hasRow(int r) const { return data_ && r >= firstRow_ && r <= lastRow_; }

  int32_t* row(int r) {
    assert(hasRow(r));
    return data_.get() + size_t(r - firstRow_) * size_t(lastCol_ + 1);
  }
  const int32_t* row(int r) const {
    assert(hasRow(r));
    return data_.get() + size_t(r - firstRow_) * size_t(lastCol_ + 1);
  }
  int32_t& at(int r, int c) {
    assert(contains(r, c));
    return row(r)[c];
  }
  int32_t at(int r, int c) const {
    assert(contains(r, c));
    return row(r)[c];
  }
  // Bounds-checked read: 0 outside the matrix.
  int32_t value(int r, int c) const { return contains(r, c) ? row(r)[c] : 0; }

  int32_t* data() { return data_.get(); }
  const int32_t* data() const { return data_.get(); }

 private:
  struct FreeDeleter {
    void operator()(int32_t* p) const { std::free(p); }
  };
  std::unique_ptr<int32_t[], FreeDeleter> data_;
  int firstRow_ = 0;
  int lastRow_ = -1;
  int lastCol_ = -1;
};

}  // namespace tq
