#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../vst3/KelvoryLibrary.h"
#include "VSTTestHost.h"

// The library's VST 2.4 entry as a host reaches it: dlopen, one of the three entry names, then only
// the effect record, its dispatcher and its process entry.
namespace {

std::intptr_t Dispatch(vst2::Effect* effect, std::int32_t opcode, std::int32_t index = 0, std::intptr_t value = 0,
                       void* ptr = nullptr, float opt = 0.0f) {
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

std::string Query(vst2::Effect* effect, std::int32_t opcode, std::int32_t index = 0) {
  char text[256] = {};
  Dispatch(effect, opcode, index, 0, text);
  return text;
}

// A running stereo effect at 48 kHz and one block of a left and a right tone.
class Running {
 public:
  explicit Running(vst2::Effect* effect) : effect(effect) {
    Dispatch(effect, vst2::kSetSampleRate, 0, 0, nullptr, 48000.0f);
    Dispatch(effect, vst2::kSetBlockSize, 0, kBlock);
    Dispatch(effect, vst2::kMainsChanged, 0, 1);
    for (std::int32_t c = 0; c < 2; ++c) {
      in[c].resize(kBlock);
      out[c].assign(kBlock, 0.0f);
      for (std::int32_t i = 0; i < kBlock; ++i) in[c][i] = 0.25f * std::sin(0.01f * static_cast<float>(i) * (c + 1));
    }
  }
  ~Running() {
    Dispatch(effect, vst2::kMainsChanged, 0, 0);
    Dispatch(effect, vst2::kClose);
  }
  // Blocks until the gain ramp has settled; answers the largest |out - factor * in| of the last.
  double Settle(double factor) {
    float* inputs[2] = {in[0].data(), in[1].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    for (int block = 0; block < 40; ++block) effect->processReplacing(effect, inputs, outputs, kBlock);
    double worst = 0.0;
    for (std::int32_t c = 0; c < 2; ++c)
      for (std::int32_t i = 0; i < kBlock; ++i) worst = std::max(worst, std::fabs(out[c][i] - factor * in[c][i]));
    return worst;
  }

  static constexpr std::int32_t kBlock = 512;
  vst2::Effect* effect;
  std::vector<float> in[2];
  std::vector<float> out[2];
};

TEST(VST2Library, EveryEntryNameMakesTheEffect) {
  FakeHost host;
  for (auto* entry : KelvoryLibrary::Get().vstPluginMain) {
    vst2::Effect* effect = entry(&FakeHost::Callback);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->magic, vst2::kEffectMagic);
    EXPECT_EQ(effect->uniqueID, 0x4B764C79);
    EXPECT_EQ(effect->numInputs, 2);
    EXPECT_EQ(effect->numOutputs, 2);
    EXPECT_EQ(effect->numParams, 1);
    // No editor while the plug-in has no editor root.
    EXPECT_EQ(effect->flags, vst2::kCanReplacing | vst2::kProgramChunks);
    EXPECT_EQ(Query(effect, vst2::kGetEffectName), "Kelvory");
    EXPECT_EQ(Query(effect, vst2::kGetVendorString), "Tessvane");
    EXPECT_EQ(Query(effect, vst2::kGetParamName), "Output gain");
    Dispatch(effect, vst2::kClose);
  }
}

TEST(VST2Library, TheEntryRefusesAHostWithoutVersionAndAProgramsArgumentCount) {
  FakeHost host;
  host.version = 0;
  for (auto* entry : KelvoryLibrary::Get().vstPluginMain) {
    EXPECT_EQ(entry(&FakeHost::Callback), nullptr);
    // Run as a program, the entry gets the argument count where the callback belongs.
    EXPECT_EQ(entry(reinterpret_cast<vst2::HostCallback>(std::uintptr_t{1})), nullptr);
  }
}

TEST(VST2Library, TheGainFollowsTheHostAndComesBackFromTheChunk) {
  FakeHost host;
  std::vector<std::uint8_t> chunk;
  {
    Running first(KelvoryLibrary::Get().vstPluginMain[0](&FakeHost::Callback));
    EXPECT_LT(first.Settle(1.0), 1e-6) << "0 dB in the middle of the range";
    first.effect->setParameter(first.effect, 0, 0.375f);
    EXPECT_FLOAT_EQ(first.effect->getParameter(first.effect, 0), 0.375f);
    EXPECT_LT(first.Settle(std::pow(10.0, -6.0 / 20.0)), 1e-6);
    void* data = nullptr;
    const std::intptr_t size = Dispatch(first.effect, vst2::kGetChunk, 0, 0, &data);
    ASSERT_GT(size, 0);
    ASSERT_NE(data, nullptr);
    chunk.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
  }
  Running second(KelvoryLibrary::Get().vstPluginMain[1](&FakeHost::Callback));
  EXPECT_FLOAT_EQ(second.effect->getParameter(second.effect, 0), 0.5f);
  // A corrupt chunk is refused and changes nothing.
  std::vector<std::uint8_t> corrupt(chunk);
  corrupt.resize(corrupt.size() / 2);
  EXPECT_EQ(Dispatch(second.effect, vst2::kSetChunk, 0, static_cast<std::intptr_t>(corrupt.size()), corrupt.data()), 0);
  EXPECT_FLOAT_EQ(second.effect->getParameter(second.effect, 0), 0.5f);
  EXPECT_EQ(Dispatch(second.effect, vst2::kSetChunk, 0, static_cast<std::intptr_t>(chunk.size()), chunk.data()), 1);
  EXPECT_FLOAT_EQ(second.effect->getParameter(second.effect, 0), 0.375f);
  EXPECT_LT(second.Settle(std::pow(10.0, -6.0 / 20.0)), 1e-6);
}

}  // namespace
