// A modulator's settings come from host chunks, presets and pasted text: whatever item a load
// meets, on a plug-in without inputs, with a main input, and with a side chain and feedback
// channels, the values that blocks divide and index by end inside their ranges, a save of the
// result loads back to the same item, and blocks then run without a value that is not finite.
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/system/MessageBox.h"
#include "foundation/system/YException.h"
#include "modulation/modulators/YLFO.h"
#include "modulation/modulators/YLFOFactory.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YPluginFeatureFactory.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzServices.h"
#include "tests/fuzz/FuzzTree.h"

namespace {

// The bus count picks the shape under test: 0 has no input, 1 has a main input, and 2 adds a side
// chain and is the only one with feedback channels.
class Plugin final : public YAudioPlugin {
 public:
  Plugin(const YPluginCreationInfo& info, std::int32_t buses) : YAudioPlugin(info) {
    inputBusCount = buses;
    totalInputBusCount = buses;
    feedbackChannelsEnabled = buses == 2;
    features.lfoCount = 1;
  }
  // The cast is unchecked, so the first slot must already hold a YLFO; call this only on a plug-in
  // that Live has initialised.
  YLFO& LFO() { return *static_cast<YLFO*>(lfos[0]); }
};

// The services and the feature factory are installed before the first plug-in is created and
// initialised. The index in plugins equals the number of input buses.
struct Live {
  Live() {
    SetTimerService(&timers);
    SetDialogService(&dialogs);
    SetMessageBoxPresenter([](const YString&) {});
    SetPluginFeatureFactory(&factory);
    for (std::int32_t buses = 0; buses < 3; ++buses) {
      plugins[buses] = new Plugin(YPluginCreationInfo(nullptr, YString("Fuzz"), YString("FuzzVST3")), buses);
      plugins[buses]->InitializePlugin();
      plugins[buses]->sampleRate = 8000.0;
    }
  }
  NoTimers timers;
  QuietDialogs dialogs;
  YLFOFactory factory;
  Plugin* plugins[3] = {};
};

// Called straight after a load that did not throw, before any block runs, so a bad value is caught
// here and not inside the processing.
void CheckRanges(YLFO& lfo) {
  FuzzCheck(lfo.Mode >= YLFO::Normal && lfo.Mode <= YLFO::Pitch);
  const double frequency = lfo.Frequency.GetApplied();
  FuzzCheck(std::isfinite(frequency) && frequency >= 0.001 && frequency <= 100.0);
  FuzzCheck(lfo.PhaseSyncGroup >= 0 && lfo.FeedbackChannel >= 0);
  const YLFOPitch& p = lfo.PitchPart;
  FuzzCheck(p.FFTSize.Value.Get() >= 8 && p.FFTSize.Value.Get() <= 14);
  FuzzCheck(p.DetectionMode.Value.Get() >= 0 && p.DetectionMode.Value.Get() <= 2);
  const YLFOEnvelope& e = lfo.EnvelopePart;
  FuzzCheck(e.Channel >= 0 && e.Channel <= 16);
  // Each note limit is tested at one end only and the two are not compared, so a lowest note of 90
  // with a highest of 20 passes.
  FuzzCheck(e.LowestNote >= 0 && e.HighestNote <= 127);
  FuzzCheck(e.ActionOn >= 0 && e.ActionOn <= 6 && e.ActionOff >= 0 && e.ActionOff <= 6);
  FuzzCheck(e.TriggerSource == 0 || e.TriggerSource == 1);
  FuzzCheck(lfo.RandomizerPart.RandomMode >= 0 && lfo.RandomizerPart.RandomMode <= 2);
  FuzzCheck(lfo.FollowerPart.FollowerMode >= 0 && lfo.FollowerPart.FollowerMode <= 3);
  FuzzCheck(lfo.FollowerPart.ReleaseTimeMode >= 0 && lfo.FollowerPart.ReleaseTimeMode <= 5);
  FuzzCheck(lfo.TransientMode >= 0 && lfo.TransientMode <= 3);
  // These values need only be finite; no range is asked of them here.
  for (double value : {lfo.FollowerPart.BandpassMin.GetApplied(), lfo.FollowerPart.BandpassMax.GetApplied(),
                       lfo.EnvelopePart.BandpassMin.GetApplied(), lfo.RandomizerPart.Speed.GetApplied(),
                       p.MinFrequency.GetApplied(), p.Speed.GetApplied()}) {
    FuzzCheck(std::isfinite(value));
  }
}

// Four channels share one buffer of 4 * 256 samples, so channel 2 starts at sample 512. No block
// may exceed the 256 given to Setup.
void Run(YLFO& lfo, Plugin& plugin) {
  lfo.Setup(plugin.GetSampleRate(), 256);
  std::vector<float> samples(4 * 256);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(0.05f * static_cast<float>(i)) * 0.5f;
  float* channels[4] = {samples.data(), samples.data() + 256, samples.data() + 512, samples.data() + 768};
  // A full block, a single sample, an empty block and a partial one, run in a row on the same LFO
  // so that state carries over between them.
  for (std::int32_t n : {256, 1, 0, 100}) {
    // A plug-in without inputs gets a null channel array, so the LFO must not read samples there.
    lfo.ProcessBlock(plugin.GetInputBusCount() != 0 ? channels : nullptr, n, 2);
    FuzzCheck(std::isfinite(lfo.Phase) && std::isfinite(lfo.FollowerValue) && std::isfinite(lfo.EnvelopeValue));
    FuzzCheck(std::isfinite(lfo.HighlightPosition));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Live live;
  YXMLItem tree;
  if (!LoadFuzzTree(data, size, tree)) return 0;
  for (Plugin* plugin : live.plugins) {
    YLFO& lfo = plugin->LFO();
    // The LFO outlives the input, so it is initialised again before each load.
    lfo.InitParameters();
    YXMLItem item;
    // Each plug-in loads its own copy, so nothing one load does to the item can reach the next.
    item.Assign(tree);
    try {
      lfo.Store(YStoreContext{YStoreContext::kCurrentKeyForm, &item});
    } catch (const YException&) {
      // An exception skips the checks and blocks for this plug-in only; the others still load the
      // same tree.
      continue;
    }
    CheckRanges(lfo);
    YXMLItem saved("LFO0");
    lfo.Store(YStoreContext{YStoreContext::kSaving, &saved});
    // The range switch stays on only beside links, which the list stores as "Parameter" children.
    const bool ranges = lfo.ParameterRangesEnabled;
    // Without such a child the reload would turn the switch off and the second save would differ.
    // The second save gets the same child below, so the two trees stay comparable.
    if (ranges) saved.AddSubItem(YString("Parameter"));
    lfo.Store(YStoreContext{YStoreContext::kCurrentKeyForm, &saved});
    YXMLItem resaved("LFO0");
    lfo.Store(YStoreContext{YStoreContext::kSaving, &resaved});
    if (ranges) resaved.AddSubItem(YString("Parameter"));
    FuzzCheck(saved.Compare(resaved) == 0);
    // Blocks run last, on values reloaded from the LFO's own save.
    Run(lfo, *plugin);
  }
  return 0;
}
