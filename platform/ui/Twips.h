#pragma once
// Screen geometry is designed in twips (1440 to the inch, 15 to the pixel at
// 96 dpi); printing works in centimetres (567 twips to the centimetre).
#include <cmath>

namespace Twips {
constexpr double PerInch = 1440.0;
constexpr double PerPixel = 15.0;  // at 96 dpi
constexpr double PerCentimetre = 567.0;

inline int toPixels(double twips, double dpi = 96.0) { return static_cast<int>(std::lround(twips * dpi / PerInch)); }
inline double fromPixels(double pixels, double dpi = 96.0) { return pixels * PerInch / dpi; }
inline double toCentimetres(double twips) { return twips / PerCentimetre; }
inline double fromCentimetres(double cm) { return cm * PerCentimetre; }
}  // namespace Twips
