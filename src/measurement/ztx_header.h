#pragma once
// The 3072-byte header of a ZTX data file, kept whole with the measurement.
// (Field layout is completed together with the ZTX reader and writer.)

#include <array>
#include <cstdint>

namespace tq {

struct ZtxHeader {
  std::array<uint8_t, 3072> raw{};
};

}  // namespace tq
