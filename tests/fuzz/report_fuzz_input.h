#pragma once
// What the report fuzz targets share: a reader of the input's bytes that gives zeros once
// they run out, and the failure that stops a run with its cause (fuzz_fail.h).
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz_fail.h"

namespace tq::fuzz {

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool done() const { return pos_ >= size_; }
  uint8_t u8() { return pos_ < size_ ? data_[pos_++] : 0; }
  int16_t i8() { return int16_t(int8_t(u8())); }
  int32_t u16() {
    const int32_t lo = u8();
    return lo | (int32_t(u8()) << 8);
  }
  const uint8_t* rest() const { return data_ + std::min(pos_, size_); }
  size_t restSize() const { return size_ - std::min(pos_, size_); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace tq::fuzz
