/*
 * Fills a caller's float array with one window curve chosen by type number. The array starts as
 * ones, which the platform routines scale and the local formulas overwrite. Nothing is allocated
 * or kept between calls.
 */
#include "foundation/signal/SignalWindowShapes.h"

#include <algorithm>
#include <cmath>

#include "platform/vector/PlatformVector.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The modified Bessel function of order 0 by its power series, to a relative 1e-8.
double BesselI0(double x) {
  // The term is (x/2)^k / k!, built from the one before, and its square is what the series adds; x
  // = 0 returns 1 on the first pass.
  const double h = x / 2.0;
  double term = h;
  double sum = 1.0 + h * h;
  for (int k = 2;; ++k) {
    term *= h / k;
    const double square = term * term;
    if (1e-8 * sum > square) return sum;
    sum += square;
  }
}

template <typename Shape>
void FillWith(float* values, std::int32_t length, Shape shape) {
  // A single value has no span to spread a shape over; it is the window's top.
  const double d = length > 1 ? 1.0 / (length - 1) : 0.0;
  for (std::int32_t i = 0; i < length; ++i) values[i] = length > 1 ? static_cast<float>(shape(i, d)) : 1.0f;
}

void FillKaiser(float* values, std::int32_t length, double attenuation) {
  // Below 20 dB beta is 0, which makes every value 1.
  const double beta = attenuation < 20.0 ? 0.0 : 0.1102 * attenuation - 0.95874;
  const double top = BesselI0(beta);
  const double n = length;
  for (std::int32_t i = 0; i < length; ++i) {
    // Centred on length / 2, so the ends differ: length 4 gives offsets -2, -1, 0, 1, starting at
    // 1 / top and peaking at index 2.
    const double offset = i - n / 2.0;
    values[i] = static_cast<float>(BesselI0(beta * std::sqrt(std::max(0.0, 1.0 - 4.0 * offset * offset / (n * n)))) / top);
  }
}

}  // namespace

void FillSignalWindow(float* values, std::int32_t length, std::int32_t type, double kaiserAttenuation) {
  // The vector windows multiply what is there and leave windows shorter than 3 values at 1.
  std::fill(values, values + length, 1.0f);
  switch (type) {
    case 1:
      FillWith(values, length, [](double i, double d) { return 0.53836 - 0.46164 * std::cos(2.0 * kPi * i * d); });
      break;
    case 2:
      platform::VectorWindowBlackmanOptimalInPlace(values, length);
      break;
    case 3:
      platform::VectorWindowBlackmanInPlace(values, length, -0.16f);
      break;
    case 4:
      FillWith(values, length, [](double i, double d) { return std::sin(kPi * i * d); });
      break;
    case 5:
      FillWith(values, length, [](double i, double d) {
        const double v = 2.0 * i * d - 1.0;
        // An odd length meets v = 0 in the middle (i = 2 of 5), where the division would be 0 / 0.
        return std::fabs(v) < 1e-10 ? 1.0 : std::sin(v) / v;
      });
      break;
    case 6:
      platform::VectorWindowBartlettInPlace(values, length);
      break;
    case 7:
      FillWith(values, length, [length](double i, double d) {
        // x runs from -2.5 to 2.5, so both ends are about 0.044.
        const double x = (i - (length - 1) / 2.0) * 5.0 * d;
        return std::exp(-0.5 * x * x);
      });
      break;
    case 8:
      FillKaiser(values, length, kaiserAttenuation);
      break;
    // Type 0 and unknown types keep the ones.
    default:
      break;
  }
}
