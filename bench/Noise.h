#pragma once

#include <random>
#include <vector>

// n uniform samples in [−1, 1) from a fixed seed, the same input in every run.
inline std::vector<float> Noise(int n, unsigned seed = 11) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  std::vector<float> x(static_cast<std::size_t>(n));
  for (float& v : x) v = uniform(random);
  return x;
}
