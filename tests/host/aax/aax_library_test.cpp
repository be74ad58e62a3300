/*
 * Loads the AAX entry points from the built library by name and takes one instance through
 * information, chunks, processing and destruction. The process callback receives no instance
 * pointer, so the private data filled by ResetFieldData has to come before it. The GUI is created
 * and deleted without being bound to the instance.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <vector>

#include "platform/aax/AAXEffectParameters.h"
#include "host/aax/YAAXDescription.h"
#include "host/vst3/KelvoryLibrary.h"
#include "platform/aax/AAXEffectGUI.h"

namespace {

template <class Function>
Function Export(const char* name) {
  // A missing name gives null, which the caller must check before calling. The cast checks
  // nothing, so the signatures in the test have to match the exports by hand.
  return reinterpret_cast<Function>(dlsym(KelvoryLibrary::Get().handle, name));
}

// The library's AAX exports, driven as the tests' host drives them: its objects are reached only
// through their virtual operations.
TEST(AAXLibrary, TheDispatchExportsMakeInstancesThatProcess) {
  auto information = Export<void (*)(const char*, const char*, YAAXPluginInformation*)>("YAAXDispatchGetPluginInformation");
  auto createInstance = Export<AAX_CEffectParameters* (*)(const char*, const char*)>("YAAXDispatchCreateInstance");
  auto createGUI = Export<AAX_CEffectGUI* (*)(const char*)>("YAAXDispatchCreateGUI");
  auto process = Export<void (*)(void* const[], const void*)>("YAAXProcessCallback");
  ASSERT_NE(information, nullptr);
  ASSERT_NE(createInstance, nullptr);
  ASSERT_NE(createGUI, nullptr);
  ASSERT_NE(process, nullptr);

  YAAXPluginInformation info;
  information("Kelvory", "", &info);
  EXPECT_GE(info.outputBuses, 1);
  EXPECT_GE(info.maximumChannels, info.minimumChannels);

  AAX_CEffectParameters* instance = createInstance("Kelvory", "");
  ASSERT_NE(instance, nullptr);
  std::int32_t chunks = 0;
  EXPECT_EQ(instance->GetNumberOfChunks(&chunks), AAX_SUCCESS);
  // One chunk is the base's, the other is the plug-in state under 'Vtrl'.
  EXPECT_EQ(chunks, 2);
  std::uint32_t size = 0;
  EXPECT_EQ(instance->GetChunkSize(AAXFourCharacters('V', 't', 'r', 'l'), &size), AAX_SUCCESS);
  EXPECT_GT(size, 2u);

  std::uint8_t privateData[8] = {};
  // Field 7 is the private data, described to the host with a size of 8 bytes, the same as this
  // buffer.
  EXPECT_EQ(instance->ResetFieldData(7, privateData, sizeof privateData), AAX_SUCCESS);
  std::vector<float> silence(32, 0.0f);
  std::vector<float> left(32, 1.0f);
  std::vector<float> right(32, 1.0f);
  float* inputs[2] = {silence.data(), silence.data()};
  float* outputs[2] = {left.data(), right.data()};
  std::int32_t length = 32;
  // The slots follow the described field order: audio in, side chain, audio out, length, one
  // unused here, MIDI in, MIDI out and private data. The optional ones stay null.
  void* fields[8] = {inputs, nullptr, outputs, &length, nullptr, nullptr, nullptr, privateData};
  void* contexts[] = {fields};
  // The callback takes a range of contexts, and contexts + 1 is the end just past the single
  // entry.
  process(contexts, contexts + 1);
  for (float sample : left) EXPECT_TRUE(std::isfinite(sample));

  AAX_CEffectGUI* gui = createGUI("Kelvory");
  ASSERT_NE(gui, nullptr);
  // Both deletions go through base pointers, so the virtual destructors run the library's own
  // code.
  delete gui;
  delete instance;
}

}  // namespace
