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
YStylePresetSource* installed = nullptr;

}  // namespace

YStylePresetSource& YStylePresetSource::Get() { return installed != nullptr ? *installed : neutral; }

YStylePresetSource* YStylePresetSource::Install(YStylePresetSource* source) {
  YStylePresetSource* previous = installed;
  installed = source;
  return previous;
}
