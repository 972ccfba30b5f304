#pragma once
// A second opinion on the system code page for the tests: which character each
// double-byte pair stands for, as the C library's own CP932 converter reads it. That
// converter has tables of its own, apart from those the program builds from Qt's, so a
// pair the program's tables read wrongly, leave out or add shows as a difference.
#include <QByteArray>
#include <QByteArrayView>

#include <iconv.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace tq::cp932ref {

inline bool IsLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool IsTrailByte(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// in converted by the C library from the encoding from to the encoding to; nothing when
// there is no such converter or it rejects any byte of in.
inline std::optional<QByteArray> Convert(const char* to, const char* from, QByteArrayView in) {
  const iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  QByteArray out(in.size() * 4 + 16, Qt::Uninitialized);
  char* ip = const_cast<char*>(in.data());
  size_t inLeft = size_t(in.size());
  char* op = out.data();
  size_t outLeft = size_t(out.size());
  const size_t r = iconv(cd, &ip, &inLeft, &op, &outLeft);
  iconv_close(cd);
  if (r == size_t(-1) || inLeft != 0) return std::nullopt;
  out.truncate(out.size() - qsizetype(outLeft));
  return out;
}

// The character of each pair lead << 8 | trail the converter reads as exactly one UTF-16
// code unit; 0 for every other code. Null when the C library has no CP932 converter.
using PairTable = std::array<char16_t, 0x10000>;
inline const PairTable* PairChars() {
  static const std::unique_ptr<PairTable> table = []() -> std::unique_ptr<PairTable> {
    const iconv_t cd = iconv_open("UTF-16LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
    auto t = std::make_unique<PairTable>();
    t->fill(0);
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (!IsLeadByte(uint8_t(lead)) || !IsTrailByte(uint8_t(trail))) continue;
        char in[2] = {char(lead), char(trail)};
        unsigned char out[8];
        char* ip = in;
        size_t inLeft = 2;
        char* op = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &ip, &inLeft, &op, &outLeft) != size_t(-1) && inLeft == 0 &&
            outLeft == sizeof out - 2)
          (*t)[size_t(lead << 8 | trail)] = char16_t(out[0] | out[1] << 8);
      }
    }
    iconv_close(cd);
    return t;
  }();
  return table.get();
}

}  // namespace tq::cp932ref
