// The module kinds the product's chain can hold, in the order the module table lists them, and
// the earlier names under which stored settings may still know them.

#include "product/CustomPlugin.h"
#include "product/agc/YAGC.h"
#include "product/pellary/PellaryPlugin.h"
#include "product/saldrey/SaldreyPlugin.h"

void CustomPlugin::RegisterModules() {
  // The plug-in names of the modules that are no name of their kind: the single-module trees and
  // chains stored under them load as that kind. Orvinth is both Pellarix kinds; the Ex kind keeps
  // a standalone tree's multiparameters.
  struct Alias {
    const char* earlier;
    const char* current;
  };
  const Alias earlierNames[] = {
      {"Orvinth", "PellarixEx"},
      {"Saldrey", "Equalizer"},
      {"YAGC", "AGC"},
  };
  for (const Alias& alias : earlierNames) aliases.Set(YString::Literal(alias.earlier), YString::Literal(alias.current));

  struct Kind {
    const char* shortName;
    const char* name;
    const char* id;
    const char* category;
    YModuleDescriptor::Factory factory;
    std::int32_t inputs;
    std::int32_t outputs;
  };
  const Kind kinds[] = {
      {"Pell Eq", "Pellarix", "Pellary", "EQ & filters", CreatePellarix, 2, 1},
      {"Pell Eq Ex", "PellarixEx", "PellaryEx", "EQ & filters", CreatePellaryEx, 2, 1},
      {"Eq", "Equalizer", "Equalizer", "EQ & filters", CreateSaldreyPlugin, 2, 1},
      {"Quenfold", "Quenfold", "Quenfold", "EQ & filters", CreateQuenfold, 1, 1},
      {"AGC", "AGC", "AGC", "Utility", CreateYAGC, 2, 1},
  };
  for (const Kind& kind : kinds) {
    RegisterModule(std::make_unique<YModuleDescriptor>(YString::Literal(kind.shortName), YString::Literal(kind.name), YString::Literal(kind.id),
                                                       YString::Literal(kind.category), kind.factory, YString(), kind.inputs,
                                                       kind.outputs, 0));
  }
}
