/*
 * Turns a position on a colour scale into an RGB colour by blending the two nearest anchor colours
 * in CIELAB and converting the blend back through linear sRGB. The anchors are given as 0xRRGGBB
 * values and converted to Lab once per scale, on its first call. Diverging first maps u from [-1,
 * 1] onto [0, 1]. Contrast is a separate curve that the callers apply to the amplitude before
 * picking a colour.
 */
#include "colour_scales.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace gen {
namespace {

struct Lab {
  double L, a, b;
};

// Takes an 8-bit channel (0..255) to linear light (0..1) by the sRGB transfer curve. FromLinear
// clamps before inverting, so blends that fall outside the gamut come out at 0 or 255.
double ToLinear(double c) {
  c /= 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double FromLinear(double c) {
  c = std::clamp(c, 0.0, 1.0);
  return 255.0 * (c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055);
}

// D65 white.
constexpr double kXn = 0.95047, kYn = 1.0, kZn = 1.08883;

// This is CIELAB's cube-root function, with its linear segment below 216/24389. FInv switches back
// at the same threshold, so the pair invert each other.
double F(double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; }
double FInv(double f) {
  const double t = f * f * f;
  return t > 216.0 / 24389.0 ? t : (116.0 * f - 16.0) * 27.0 / 24389.0;
}

Lab ToLab(Rgb c) {
  const double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
  const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
  const double fx = F(x / kXn), fy = F(y / kYn), fz = F(z / kZn);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

Rgb FromLab(Lab c) {
  const double fy = (c.L + 16.0) / 116.0;
  const double x = kXn * FInv(fy + c.a / 500.0);
  const double y = kYn * FInv(fy);
  const double z = kZn * FInv(fy - c.b / 200.0);
  const double r = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
  const double g = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
  const double b = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
  return {FromLinear(r), FromLinear(g), FromLinear(b)};
}

Rgb Hex(unsigned v) { return {double((v >> 16) & 255), double((v >> 8) & 255), double(v & 255)}; }

// Anchors equally spaced over t in [0, 1]; linear interpolation in CIELAB.
Rgb Interpolate(const std::vector<Lab>& anchors, double t) {
  // With eleven anchors there are ten segments. For t = 0.55: pos = 5.5, i = 5, f = 0.5, which is
  // halfway between anchors 5 and 6. At t = 1, pos = 10 and i is capped at 9, so anchors[i + 1]
  // stays in range and f = 1 returns the last anchor. At least two anchors are needed.
  t = std::clamp(t, 0.0, 1.0);
  const double pos = t * double(anchors.size() - 1);
  const size_t i = std::min(size_t(pos), anchors.size() - 2);
  const double f = pos - double(i);
  const Lab& p = anchors[i];
  const Lab& q = anchors[i + 1];
  return FromLab({p.L + f * (q.L - p.L), p.a + f * (q.a - p.a), p.b + f * (q.b - p.b)});
}

std::vector<Lab> Anchors(std::initializer_list<unsigned> hex) {
  std::vector<Lab> out;
  for (unsigned h : hex) out.push_back(ToLab(Hex(h)));
  return out;
}

}  // namespace

Rgb Diverging(double u) {
  static const std::vector<Lab> anchors =
      Anchors({0x053061, 0x2166ac, 0x4393c3, 0x92c5de, 0xd1e5f0, 0xf7f7f7, 0xfddbc7, 0xf4a582,
               0xd6604d, 0xb2182b, 0x67001f});
  // u = -1 gives t = 0, the first anchor. u = 0 gives t = 0.5, the sixth of the eleven anchors.
  return Interpolate(anchors, (u + 1.0) / 2.0);
}

Rgb Sequential(double x) {
  static const std::vector<Lab> anchors =
      Anchors({0x000004, 0x1b0c41, 0x4a0c6b, 0x781c6d, 0xa52c60, 0xcf4446, 0xed6925, 0xfb9b06,
               0xf7d13d, 0xfcffa4});
  return Interpolate(anchors, x);
}

// Dividing by tanh(k) makes Contrast(1, k) exactly 1. k must not be 0, where this is 0/0.
double Contrast(double a, double k) { return std::tanh(k * a) / std::tanh(k); }

}  // namespace gen
