// Arpeggiator settings come from host chunks and presets: whatever "Arp" item a load meets, the
// values the engine divides and indexes by end inside their ranges, a save of the result loads
// back to the same item, and the loaded settings play only well-formed notes.
#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/system/MessageBox.h"
#include "foundation/system/YException.h"
#include "modulation/arp/YArp.h"
#include "plugin/base/YAudioPlugin.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzServices.h"
#include "tests/fuzz/FuzzTree.h"

namespace {

// Every message the arpeggiator sends is a note-on or note-off with 7-bit data.
class Plugin final : public YAudioPlugin {
 public:
  explicit Plugin(const YPluginCreationInfo& info) : YAudioPlugin(info) {}
  void SendMIDIEvent(std::int32_t offset, const std::uint8_t* message) override {
    // The status byte's high nibble must be 8 or 9 and its low nibble, the channel, may be
    // anything: 0x9F passes as a note-on on the sixteenth channel, 0xA0 fails.
    FuzzCheck(offset >= 0);
    FuzzCheck(message[0] >= 0x80 && message[0] <= 0x9F);
    FuzzCheck(message[1] <= 127 && message[2] <= 127);
  }
};

// The services are handed out by address, so this object has to outlive every use of the plug-in;
// the entry point keeps it in a static.
struct Live {
  Live() {
    SetTimerService(&timers);
    SetDialogService(&dialogs);
    SetMessageBoxPresenter([](const YString&) {});
    plugin = new Plugin(YPluginCreationInfo(nullptr, YString("Fuzz"), YString("FuzzVST3")));
    plugin->sampleRate = 8000.0;
  }
  NoTimers timers;
  QuietDialogs dialogs;
  Plugin* plugin = nullptr;
};

void CheckRanges(const YArp& arp) {
  FuzzCheck(arp.StepsValue >= 1 && arp.StepsValue <= 32);
  FuzzCheck(arp.RateValue >= 0 && arp.RateValue <= 9);
  FuzzCheck(arp.OctavesValue >= 1 && arp.OctavesValue <= 5);
  FuzzCheck(arp.SequenceLengthValue >= 1 && arp.SequenceLengthValue <= 32);
  FuzzCheck(arp.ChannelValue >= 0 && arp.ChannelValue <= 16);
  FuzzCheck(arp.BankValue >= 1 && arp.BankValue <= 64);
  // Note length and shuffle need only be finite here, while the tempo must also lie in a range.
  for (const double value : {arp.NoteLength.GetApplied(), arp.Shuffle.GetApplied(), arp.Tempo.GetApplied()}) {
    FuzzCheck(std::isfinite(value));
  }
  FuzzCheck(arp.Tempo.GetApplied() >= 10.0 && arp.Tempo.GetApplied() <= 3200.0);
}

void Play(YArp& arp, Plugin& plugin) {
  // Overrides the loaded switch, so that settings stored as disabled are played too.
  arp.EnabledValue = true;
  for (std::int32_t key : {0, 36, 60, 64, 67, 127}) {
    YMIDINoteEvent note;
    note.key = static_cast<std::int8_t>(key);
    note.kind = YMIDINoteEvent::NoteOn;
    note.velocity = 0.7;
    arp.GetNoteInput().ProcessNotePerformCore(note, true);
  }
  for (const double tempo : {120.0, 0.0, std::numeric_limits<double>::quiet_NaN(), 1e6}) {
    plugin.transportRecord.tempo = tempo;
    // At 8000 Hz and 120 BPM a beat is 4000 samples, so the three blocks (3513 samples) stay
    // within one; at 1e6 BPM a beat is 0.48 samples.
    for (std::int32_t block : {512, 1, 3000}) arp.Process(block);
    arp.MakeWantedBank();
  }
  arp.Reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Live live;
  YXMLItem tree;
  if (!LoadFuzzTree(data, size, tree)) return 0;
  for (YXMLItem* item = &tree; item != nullptr; item = item == &tree ? tree.GetFirstSubItem() : item->GetNext()) {
    // A new arpeggiator for each item: one left half loaded by an exception is dropped with it.
    YArp arp(*live.plugin);
    try {
      arp.Store(YStoreContext{0, item}, true);
    } catch (const YException&) {
      continue;
    }
    CheckRanges(arp);
    YXMLItem saved("Arp");
    arp.Store(YStoreContext{YStoreContext::kSaving, &saved}, true);
    YArp again(*live.plugin);
    // Not guarded: a YException on the arpeggiator's own save escapes and ends the run.
    again.Store(YStoreContext{0, &saved}, true);
    YXMLItem resaved("Arp");
    again.Store(YStoreContext{YStoreContext::kSaving, &resaved}, true);
    // Two saves are compared, not the save with the input, which may hold values the load had to
    // change.
    FuzzCheck(saved.Compare(resaved) == 0);
    // Comes last because it changes the enabled switch, which the saves above must not see.
    Play(arp, *live.plugin);
  }
  return 0;
}
