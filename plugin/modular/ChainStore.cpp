/*
 * Saves a modular chain into an XML tree and loads it back. StoreChain picks the direction: saving
 * writes the lane switches and one Plugin item per occupied cell, loading runs a ChainLoad, and
 * the base plug-in's Store follows either one unless an exception escapes. A load first compares
 * the stored list with the grid, then stores into the processors already there or clears the chain
 * and builds it anew. A tree without a usable list is converted into one processor at most. A load
 * that fails with a YException empties the chain and still passes through Finish, which rebuilds
 * the routing.
 */
#include <array>
#include <cstdint>

#include "foundation/system/MessageBox.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "plugin/base/PluginBaseCalls.h"
#include "plugin/modular/YAudioPluginModular.h"
#include "plugin/modular/YModularProcessor.h"
#include "storage/tree/YSubItemIterator.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

using Processor = YAudioPluginModular::Processor;
constexpr std::int32_t kLanes = YAudioPluginModular::kLaneCount;
constexpr std::int32_t kPositions = YAudioPluginModular::kPositionCount;

YString OutputItemName(std::int32_t lane) { return NumberedText("Output", lane); }

void SetInt32(YXMLItem& item, const char* key, std::int32_t number) {
  YVariant value;
  value.SetInt32(number);
  item.SetAttribute(YString::Literal(key), value);
}

// Walks up to the item that has no parent; an item without a parent is its own top.
YXMLItem& Topmost(YXMLItem& item) {
  YXMLItem* top = &item;
  while (top->GetParent() != nullptr) top = top->GetParent();
  return *top;
}

bool EqualNoCase(const YString& a, const YString& b) { return a.CompareNoCase(b) == 0; }

// Removes every occurrence of word, case ignored.
void RemoveEvery(YString& text, const YString& word) {
  // The search resumes at the place of the cut, because the text behind the word has moved there.
  // Starting one further would miss the second of two adjacent occurrences.
  for (std::int32_t at = text.FindNoCase(word); at >= 0; at = text.FindNoCase(word, at)) {
    text.Delete(at, word.GetLength());
  }
}

class ChainLoad {
 public:
  ChainLoad(YAudioPluginModular& plugin, const YStoreContext& context) : plugin(plugin), context(context) {}

  void Run() {
    YXMLItem* chain = context.item;
    // The chain may sit one level down, inside band0. Only the local pointer moves there;
    // context.item stays as it was, so Convert still finds the root's name from it.
    if (chain->FindSubItem(YString::Literal("Plugins")) == nullptr) {
      YXMLItem* band = chain->FindSubItem(YString::Literal("band0"));
      if (band != nullptr && band->FindSubItem(YString::Literal("Plugins")) != nullptr) chain = band;
    }
    bool failed = false;
    YString failure;
    YString failureTitle;
    try {
      const bool foreignRoot = EqualNoCase(chain->GetName(), YString::Literal("Tamrowsettings")) &&
                               !EqualNoCase(plugin.GetName(), YString::Literal("Tamrow"));
      YXMLItem* list = chain->FindSubItem(YString::Literal("Plugins"));
      // Must be decided before anything below touches the grid, since HoldsSameChain compares the
      // list with the processors that are there now. ClearChain first would make every comparison
      // with a filled list fail.
      reuse = list != nullptr && !foreignRoot && HoldsSameChain(*list);
      // The same processors make the same rows: an outermost table waits for the end of the load,
      // which takes it back unless something marked its layout changed meanwhile.
      if (reuse && plugin.GetParentPlugin() == nullptr) {
        plugin.ParkHostTable();
      } else {
        plugin_calls::AnnounceTableCleared(plugin);
      }
      if (!reuse) plugin.ClearChain();
      if (list == nullptr || foreignRoot) {
        Convert(*chain);
      } else {
        LoadPlugins(*chain, *list);
      }
    } catch (const YException& exception) {
      // The text is copied out because the exception ends with this block, while the load message
      // is appended only after Finish. The title falls back to the plug-in's name when the
      // exception carries no context.
      failed = true;
      failure = exception.GetMessage();
      failureTitle = exception.GetContext().IsEmpty() ? plugin.GetName() : exception.GetContext();
      Show(failure);
      plugin.ClearChain();
    } catch (...) {
      // Not a load failure of ours: nothing half-loaded stays in the grid.
      plugin.ClearChain();
      // The routing has to be rebuilt for the emptied grid even on this way out, because the
      // rethrow skips the Finish below.
      Finish();
      throw;
    }
    Finish();
    if (failed) plugin.AppendLoadMessage(failure, failureTitle);
  }

 private:
  // Shown at once and kept for the load messages.
  void Report(const YString& message) {
    Show(message);
    plugin.AppendLoadMessage(message, plugin.GetName());
  }
  // A stand-in's load shows nothing: the instance it stands in for loads the same tree.
  void Show(const YString& message) {
    if (plugin.ShowsUser()) ShowMessageBox(message);
  }

  void LoadPlugins(YXMLItem& chain, YXMLItem& list) {
    // A lane without its item is enabled; the loaded tree gains no empty items.
    for (std::int32_t lane = 0; lane < kLanes; ++lane) {
      YXMLItem* output = chain.FindSubItem(OutputItemName(lane));
      plugin.laneEnabled[lane] = 1;
      if (output != nullptr) YAudioPluginModular::StoreLaneEnabled(plugin.laneEnabled[lane], context.WithItem(output));
    }
    YSubItemIterator items;
    for (items.Begin(&list, YString::Literal("Plugin")); items.Next();) {
      YXMLItem& item = *items.GetCurrent();
      const std::int32_t x = item.GetRequiredAttribute(YString::Literal("X")).AsInt32();
      const std::int32_t y = item.GetRequiredAttribute(YString::Literal("Y")).AsInt32();
      const YString name = item.GetRequiredAttribute(YString::Literal("Name")).AsString();
      const YAudioPluginModular::ModuleInfo* kind = plugin.FindModuleInfo(name);
      // An unknown module costs only its own item: it is reported and the rest of the list still
      // loads. This happens only in a rebuild, because HoldsSameChain refuses a list with a name
      // that has no module info.
      if (kind == nullptr) {
        YString message = YString::Literal("Module not found: ");
        message.Append(name);
        Report(message);
        continue;
      }
      // X is the lane and Y the position in it. With reuse the cell cannot be null, as
      // HoldsSameChain found a processor for each item. Without it SetProcessor throws for a cell
      // outside the grid, which fails the whole load, and a second item for the same cell replaces
      // the first one's processor.
      Processor* processor = reuse ? plugin.GetCell({x, y}) : plugin.SetProcessor({x, y}, *kind);
      if (reuse) processor->ResetMeters();
      processor->Store(context.WithItem(&item));
    }
  }

  // True when the stored list names exactly the processors in the grid: each cell once, of the
  // same kind and under the same names. A load then stores into them as they stand, meters back
  // at rest.
  bool HoldsSameChain(YXMLItem& list) {
    std::array<std::array<bool, kPositions>, kLanes> named{};
    std::int32_t count = 0;
    YSubItemIterator items;
    for (items.Begin(&list, YString::Literal("Plugin")); items.Next();) {
      YXMLItem& item = *items.GetCurrent();
      std::int32_t cell[2] = {0, 0};
      const char* const keys[2] = {"X", "Y"};
      for (int axis = 0; axis < 2; ++axis) {
        // HasAttribute also selects the attribute that the following GetAttribute reads, so the
        // two calls must stay paired, with no other lookup on the item between them.
        if (!item.HasAttribute(YString::Literal(keys[axis]))) return false;
        cell[axis] = item.GetAttribute().AsInt32();
      }
      Processor* processor = plugin.GetCell({cell[0], cell[1]});
      // GetCell gives null outside the grid, so this test also guards the indexing of named; the
      // null check has to come first.
      if (processor == nullptr || named[cell[0]][cell[1]]) return false;
      named[cell[0]][cell[1]] = true;
      ++count;
      if (!item.HasAttribute(YString::Literal("Name"))) return false;
      const YString name = item.GetAttribute().AsString();
      if (plugin.FindModuleInfo(name) != &processor->GetModuleKind() || !(name == processor->name)) return false;
      if (!item.HasAttribute(YString::Literal("FullName")) || !(item.GetAttribute().AsString() == processor->fullName)) {
        return false;
      }
    }
    // Each counted item named a different occupied cell, so equal counts mean no processor was
    // left out. With three processors in the grid and two matching items the result is false and
    // the chain is rebuilt.
    return count == plugin.processors.GetCount();
  }

  // The tree of a single module plug-in becomes one processor holding the whole tree.
  void Convert(YXMLItem& chain) {
    Report(YString::Literal("Modular with incorrect settings."));
    plugin.laneEnabled.fill(1);
    YString name = Topmost(*context.item).GetName();
    // Reduces the root's name to a module name: "YMultiBandFoosettings" loses its Y and then both
    // words, leaving "Foo", and "YFooMBsettings" becomes "FooMB" and then "Foo". The MB test comes
    // after the word removal because only then does MB stand at the end.
    if (name.GetLength() > 0 && name[0] == u'Y') name.Delete(0, 1);
    YString own = plugin.GetName();
    own.Delete(0, 1);
    // The tree is named like this plug-in itself, so there is no single module to make from it.
    if (EqualNoCase(name, own)) return;
    RemoveEvery(name, YString::Literal("MultiBand"));
    RemoveEvery(name, YString::Literal("settings"));
    const std::int32_t length = name.GetLength();
    if (length > 2 && name.CompareNoCaseAt(length - 2, YString::Literal("MB"), 0, 2) == 0) name.Delete(length - 2, 2);
    const YAudioPluginModular::ModuleInfo* kind = plugin.FindModuleInfo(name);
    if (kind == nullptr) return;
    Processor& processor = *plugin.SetProcessor({0, 1}, *kind);
    if (YAudioPlugin* module = processor.GetPlugin()) YAudioPlugin::StoreNested(*module, context.WithItem(&chain));
    // The side-chain input reads the last lane.
    if (kind->inputCount == 2) processor.inputIndex[1] = kLanes - 1;
  }

  // GetModuleById returns the first processor with a matching name, so a later duplicate could not
  // be found by its id. The earlier processor keeps its name. MakeProcessorName checks against the
  // whole chain, so a new name cannot clash with one compared before: of two "Foo 1" with the
  // identifier "Foo", the second becomes "Foo 2" if that is free.
  void MakeFullNamesUnique() {
    auto& processors = plugin.processors;
    for (std::int32_t i = 0; i < processors.GetCount(); ++i) {
      for (std::int32_t j = i + 1; j < processors.GetCount(); ++j) {
        if (!EqualNoCase(processors[j]->fullName, processors[i]->fullName)) continue;
        auto& later = static_cast<Processor&>(*processors[j]);
        later.fullName = plugin.MakeProcessorName(later.GetModuleKind().identifier);
        plugin.MarkHostLayoutChanged();
      }
    }
  }

  void Finish() {
    MakeFullNamesUnique();
    plugin_calls::AnnounceTableChanged(plugin);
    plugin.BuildRouting(false);
  }

  // Both are references, so the plug-in and the context must outlive the load; StoreChain runs it
  // within one expression.
  YAudioPluginModular& plugin;
  const YStoreContext& context;
  // The load stores into the processors already in the grid.
  bool reuse = false;
};

void SaveChain(YAudioPluginModular& plugin, const YStoreContext& context) {
  YXMLItem& item = *context.item;
  for (std::int32_t lane = 0; lane < kLanes; ++lane) {
    YXMLItem* output = item.GetOrAddSubItem(OutputItemName(lane));
    YAudioPluginModular::StoreLaneEnabled(plugin.laneEnabled[lane], context.WithItem(output));
    // StoreLaneEnabled writes nothing for an enabled lane, so an item that is still empty is taken
    // out again.
    if (output->GetAttributeCount() == 0 && output->GetSubItemCount() == 0) item.RemoveSubItem(output, false);
  }
  YXMLItem& list = *item.GetOrAddSubItem(YString::Literal("Plugins"));
  // Items of an earlier save go first; otherwise the list could name a cell twice, and
  // HoldsSameChain would refuse it.
  list.Clear();
  for (std::int32_t y = 0; y < kPositions; ++y) {
    for (std::int32_t x = 0; x < kLanes; ++x) {
      Processor* processor = plugin.GetCell({x, y});
      if (processor == nullptr) continue;
      YXMLItem& stored = *list.AddSubItem(YString::Literal("Plugin"));
      SetInt32(stored, "X", x);
      SetInt32(stored, "Y", y);
      processor->Store(context.WithItem(&stored));
    }
  }
}

}  // namespace

// One function serves both directions, which is why the switch is passed by reference. Only a
// disabled lane is written, as 0; on loading, a missing attribute means enabled.
void YAudioPluginModular::StoreLaneEnabled(std::uint8_t& enabled, const YStoreContext& context) {
  const YString key = YString::Literal("Enabled");
  if (context.IsSaving()) {
    if (enabled != 0) return;
    YVariant value;
    value.SetInt8(0);
    context.item->SetAttribute(key, value);
    return;
  }
  // Any stored number other than 0 enables the lane.
  enabled = context.item->HasAttribute(key) && !context.item->GetAttribute().AsBool() ? 0 : 1;
}

void YAudioPluginModular::StoreChain(const YStoreContext& context) {
  if (context.IsSaving()) {
    SaveChain(*this, context);
  } else {
    PrepareLoad(context);
    ChainLoad(*this, context).Run();
  }
  YAudioPlugin::Store(context);
}
