#pragma once

#include <cstdint>
#include <random>
#include <vector>

// The block a chain module's benchmark runs: two main channels and two side-chain channels of
// uniform noise in ±0.5, two outputs.
struct StereoModuleBlock {
  StereoModuleBlock(int length, unsigned seed) : in(4, std::vector<float>(static_cast<std::size_t>(length))),
                                                 out(2, std::vector<float>(static_cast<std::size_t>(length))) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    for (auto& channel : in) {
      for (float& v : channel) v = uniform(random);
    }
    for (int c = 0; c < 4; ++c) inputs[c] = in[static_cast<std::size_t>(c)].data();
    for (int c = 0; c < 2; ++c) outputs[c] = out[static_cast<std::size_t>(c)].data();
  }

  std::vector<std::vector<float>> in;
  std::vector<std::vector<float>> out;
  float* inputs[4];
  float* outputs[2];
};

// A module set up as a stereo chain slot would be: the rate, two channels, blocks of up to block.
template <class Module>
void SetUpStereoModule(Module& module, double rate, std::int32_t block) {
  module.InitializePlugin();
  module.sampleRate = rate;
  module.SetProcessChannelCount(2);
  module.SetChannelStride(2);
  module.SetMaximumBlockLength(block);
}
