#pragma once
// The 3072-byte header of a ZTX data file, kept whole with the measurement.
//
// Every field of the file has a member of the same name. Numbers are little-endian in
// the file; the code-page texts (Ser, Date, GPS_*) are fixed-length fields in the system
// code page, left-aligned and space-padded; the four comment fields are UTF-8, padded
// with zero bytes. unpack() and pack() convert between the record and its 3072 bytes;
// pack(unpack(b)) gives b back byte for byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tq {

// One marker slot of the header (7 bytes in the file).
struct ZtxMarkerSlot {
  int32_t X = 0;      // trace
  int16_t Y = 0;      // sample of the doubled trace, 1..1536
  uint8_t Group = 0;  // written 0, not read
};

struct ZtxHeader {
  static constexpr size_t kSize = 3072;
  static constexpr int kMarkerSlots = 300;

  int16_t Moodel = 0;                    // 0    header code: -3 written from another type
  std::array<uint8_t, 3> SensorVer{};    // 2
  std::array<uint8_t, 3> AppVer{};       // 5    major, minor, patch
  std::array<uint8_t, 10> Ser{};         // 8    code page
  std::array<uint8_t, 20> Date{};        // 18   code page
  std::array<uint8_t, 20> GPS_Data{};    // 38   code page
  std::array<uint8_t, 21> GPS_Ido{};     // 58   code page, latitude
  std::array<uint8_t, 21> GPS_Keido{};   // 79   code page, longitude
  int32_t DataNo = 0;                    // 100
  int32_t XSize = 0;                     // 104  trace blocks
  int16_t YSize = 0;                     // 108
  uint8_t Mode = 0;                      // 110  0 distance, 1 time
  int16_t XAdjust = 0;                   // 111
  float Er = 0.0f;                       // 113
  uint8_t Sens = 0;                      // 117
  uint8_t Stc = 0;                       // 118
  uint8_t ViewSetting = 0;               // 119
  uint8_t Processing = 0;                // 120
  uint8_t MeasurePrcs = 0;               // 121
  int32_t ProcessingLine = 0;            // 122
  uint8_t PeakProcessing = 0;            // 126
  uint8_t ViewColor = 0;                 // 127
  uint8_t Tire = 0;                      // 128
  uint8_t Handle = 0;                    // 129
  uint8_t Dir = 0;                       // 130  1 forward, else reverse
  float DX = 0.0f;                       // 131
  float Range = 0.0f;                    // 135
  uint8_t XUnit = 0;                     // 139
  uint8_t YUnit = 0;                     // 140
  uint8_t Filtermode = 0;                // 141
  std::array<uint8_t, 63> CompanyName{};  // 142  UTF-8
  std::array<uint8_t, 33> UserName{};     // 205  UTF-8
  std::array<uint8_t, 63> Location{};     // 238  UTF-8
  std::array<uint8_t, 33> Region{};       // 301  UTF-8
  uint8_t MeasDir = 0;                   // 334  0 not set, 1 up, 2 down, 3 left, 4 right
  uint8_t Speed = 0;                     // 335
  uint8_t SpeedSub = 0;                  // 336
  std::array<uint8_t, 175> Reserved1{};  // 337
  std::array<ZtxMarkerSlot, kMarkerSlots> Markers{};  // 512, 7 bytes each
  std::array<uint8_t, 460> Reserved2{};  // 2612

  // Fills every field from the 3072 bytes at b.
  void unpack(const uint8_t* b) {
    Field f{const_cast<uint8_t*>(b)};
    f.get(Moodel);
    f.get(SensorVer);
    f.get(AppVer);
    f.get(Ser);
    f.get(Date);
    f.get(GPS_Data);
    f.get(GPS_Ido);
    f.get(GPS_Keido);
    f.get(DataNo);
    f.get(XSize);
    f.get(YSize);
    f.get(Mode);
    f.get(XAdjust);
    f.get(Er);
    f.get(Sens);
    f.get(Stc);
    f.get(ViewSetting);
    f.get(Processing);
    f.get(MeasurePrcs);
    f.get(ProcessingLine);
    f.get(PeakProcessing);
    f.get(ViewColor);
    f.get(Tire);
    f.get(Handle);
    f.get(Dir);
    f.get(DX);
    f.get(Range);
    f.get(XUnit);
    f.get(YUnit);
    f.get(Filtermode);
    f.get(CompanyName);
    f.get(UserName);
    f.get(Location);
    f.get(Region);
    f.get(MeasDir);
    f.get(Speed);
    f.get(SpeedSub);
    f.get(Reserved1);
    for (auto& s : Markers) {
      f.get(s.X);
      f.get(s.Y);
      f.get(s.Group);
    }
    f.get(Reserved2);
  }

  // Writes every field into the 3072 bytes at b.
  void pack(uint8_t* b) const {
    Field f{b};
    f.put(Moodel);
    f.put(SensorVer);
    f.put(AppVer);
    f.put(Ser);
    f.put(Date);
    f.put(GPS_Data);
    f.put(GPS_Ido);
    f.put(GPS_Keido);
    f.put(DataNo);
    f.put(XSize);
    f.put(YSize);
    f.put(Mode);
    f.put(XAdjust);
    f.put(Er);
    f.put(Sens);
    f.put(Stc);
    f.put(ViewSetting);
    f.put(Processing);
    f.put(MeasurePrcs);
    f.put(ProcessingLine);
    f.put(PeakProcessing);
    f.put(ViewColor);
    f.put(Tire);
    f.put(Handle);
    f.put(Dir);
    f.put(DX);
    f.put(Range);
    f.put(XUnit);
    f.put(YUnit);
    f.put(Filtermode);
    f.put(CompanyName);
    f.put(UserName);
    f.put(Location);
    f.put(Region);
    f.put(MeasDir);
    f.put(Speed);
    f.put(SpeedSub);
    f.put(Reserved1);
    for (const auto& s : Markers) {
      f.put(s.X);
      f.put(s.Y);
      f.put(s.Group);
    }
    f.put(Reserved2);
  }

  std::array<uint8_t, kSize> bytes() const {
    std::array<uint8_t, kSize> b{};
    pack(b.data());
    return b;
  }

 private:
  // Sequential little-endian access to the header bytes.
  struct Field {
    uint8_t* p;
    template <size_t N>
    void get(std::array<uint8_t, N>& a) {
      std::memcpy(a.data(), p, N);
      p += N;
    }
    template <size_t N>
    void put(const std::array<uint8_t, N>& a) {
      std::memcpy(p, a.data(), N);
      p += N;
    }
    void get(uint8_t& v) { v = *p++; }
    void put(uint8_t v) { *p++ = v; }
    void get(int16_t& v) {
      v = int16_t(uint16_t(p[0] | (p[1] << 8)));
      p += 2;
    }
    void put(int16_t v) {
      const auto u = uint16_t(v);
      p[0] = uint8_t(u);
      p[1] = uint8_t(u >> 8);
      p += 2;
    }
    void get(int32_t& v) {
      v = int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                  (uint32_t(p[3]) << 24));
      p += 4;
    }
    void put(int32_t v) {
      const auto u = uint32_t(v);
      p[0] = uint8_t(u);
      p[1] = uint8_t(u >> 8);
      p[2] = uint8_t(u >> 16);
      p[3] = uint8_t(u >> 24);
      p += 4;
    }
    void get(float& v) {
      int32_t i;
      get(i);
      std::memcpy(&v, &i, 4);
    }
    void put(float v) {
      int32_t i;
      std::memcpy(&i, &v, 4);
      put(i);
    }
  };
};

}  // namespace tq
