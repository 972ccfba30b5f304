/*
 * Checks that ZtxHeader::bytes places each field at its fixed little-endian offset, and that
 * unpack followed by bytes returns any byte image unchanged.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "measurement/ztx_header.h"

namespace tq {
namespace {

// Each field lands at its file offset, little-endian; the byte image survives a
// pack/unpack cycle unchanged.
TEST(ZtxHeader, FieldsSitAtTheirOffsets) {
  ZtxHeader h;
  h.Moodel = -3;
  h.AppVer = {1, 5, 14};
  h.Ser[0] = 'S';
  h.Date[19] = 'D';
  h.GPS_Ido[0] = '3';
  h.GPS_Keido[20] = 'K';
  h.DataNo = 0x01020304;
  h.XSize = 7000;
  h.YSize = 768;
  h.XAdjust = -2;
  h.Er = 9.8f;
  h.ProcessingLine = 0x11223344;
  h.Dir = 255;
  h.DX = 0.5f;
  h.Filtermode = 7;
  h.CompanyName[0] = 0xE3;
  h.UserName[0] = 'u';
  h.Location[62] = 'l';
  h.Region[32] = 'r';
  h.MeasDir = 4;
  h.SpeedSub = 9;
  h.Markers[0] = {40, 300, 0};
  h.Markers[299] = {-1, -2, 3};
  h.Reserved2[459] = 0xAB;
  const auto b = h.bytes();

  // Moodel -3 shows as FD FF in its first two bytes.
  EXPECT_EQ(b[0], 0xFD);
  EXPECT_EQ(b[1], 0xFF);
  EXPECT_EQ(b[5], 1);
  EXPECT_EQ(b[7], 14);
  EXPECT_EQ(b[8], 'S');
  EXPECT_EQ(b[37], 'D');
  EXPECT_EQ(b[58], '3');
  EXPECT_EQ(b[99], 'K');
  EXPECT_EQ(b[100], 0x04);
  EXPECT_EQ(b[103], 0x01);
  EXPECT_EQ(b[104] | (b[105] << 8), 7000);
  EXPECT_EQ(b[108] | (b[109] << 8), 768);
  EXPECT_EQ(b[111], 0xFE);
  EXPECT_EQ(b[112], 0xFF);
  float er;
  std::memcpy(&er, &b[113], 4);
  EXPECT_EQ(er, 9.8f);
  EXPECT_EQ(b[122], 0x44);
  EXPECT_EQ(b[125], 0x11);
  EXPECT_EQ(b[130], 255);
  float dx;
  std::memcpy(&dx, &b[131], 4);
  EXPECT_EQ(dx, 0.5f);
  EXPECT_EQ(b[141], 7);
  EXPECT_EQ(b[142], 0xE3);
  EXPECT_EQ(b[205], 'u');
  EXPECT_EQ(b[300], 'l');
  EXPECT_EQ(b[333], 'r');
  EXPECT_EQ(b[334], 4);
  EXPECT_EQ(b[336], 9);
  EXPECT_EQ(b[512], 40);
  EXPECT_EQ(b[516] | (b[517] << 8), 300);
  // Marker slots are 7 bytes each from offset 512, so slot 299's third field sits at 512 + 299*7 +
  // 6.
  EXPECT_EQ(b[512 + 299 * 7 + 6], 3);
  EXPECT_EQ(b[3071], 0xAB);

  // Any byte image comes back unchanged.
  std::array<uint8_t, ZtxHeader::kSize> in;
  // i*131+7, truncated to a byte, varies across positions, so reserved bytes are covered by the
  // round trip too.
  for (size_t i = 0; i < in.size(); ++i) in[i] = uint8_t(i * 131 + 7);
  ZtxHeader g;
  g.unpack(in.data());
  EXPECT_EQ(g.bytes(), in);
}

}  // namespace
}  // namespace tq
