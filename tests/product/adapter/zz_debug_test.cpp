/*
 * Prints the parameters of a freshly started VST3 instance whose titles match two fragments, then
 * the size and raw bytes of its state and its latency, to be read on stdout.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "ProductVST3Instance.h"
#include "storage/tree/DisableYBX.h"
TEST(ZZDebug, State) {
  const ManualTimers timers;
  const DialogSink dialogs;
  TestHostApplication host;
  FakeComponentHandler handler;
  SetDisableYBX(1);
  ProductVST3Instance k(host, handler);
  k.Start(48000.0, 512);
  for (std::int32_t i = 0; i < k.controller->getParameterCount(); ++i) {
    vst3::ParameterInfo info{};
    k.controller->getParameterInfo(i, &info);
    const std::string t = Narrow(info.title);
    // Leaving off the word's first letter lets it match with a capital or a small one.
    if (t.find("versampl") != std::string::npos || t.find("Bypass") != std::string::npos) std::printf("%d %u %s steps %d\n", i, info.id, t.c_str(), info.stepCount);
  }
  auto s = k.GetState();
  std::printf("size %zu\n", s.size());
  fwrite(s.data(), 1, s.size(), stdout);
  SetDisableYBX(0);
  std::printf("\nlatency %u\n", k.processor->getLatencySamples());
}
