/*
 * Keeps one source pointer for the whole program and falls back to a neutral object that throws.
 * Install does not take ownership, so a source must be uninstalled before it is destroyed.
 */
#include "gui/styles/YStylePresetSource.h"

#include "foundation/system/YException.h"

namespace {

class NoPresets final : public YStylePresetSource {
 public:
  void GetPresetSettings(const YString&, std::int32_t, YXMLItem&) override {
    throw YException("Preset hasn't been found.");
  }
};

NoPresets neutral;
YStylePresetSource* installedSource = nullptr;

}  // namespace

YStylePresetSource& YStylePresetSource::Get() { return installedSource != nullptr ? *installedSource : neutral; }

YStylePresetSource* YStylePresetSource::Install(YStylePresetSource* source) {
  YStylePresetSource* previous = installedSource;
  installedSource = source;
  return previous;
}
