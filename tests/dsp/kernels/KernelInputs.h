#pragma once

#include <limits>
#include <random>
#include <vector>

// Uniform noise in (−2, 2) with NaN, both infinities, both zeros, denormals of both signs and
// huge values of both signs at random places: the inputs of the kernel comparisons.
inline std::vector<float> FloatsWithSpecials(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-2.0f, 2.0f);
  std::vector<float> values(count);
  for (float& v : values) v = uniform(random);
  const float specials[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 0.0f, -0.0f, 1e-40f, -1e-40f, 1e30f, -1e30f};
  for (int k = 0; k < 9 && k < count; ++k) values[random() % count] = specials[k];
  return values;
}
