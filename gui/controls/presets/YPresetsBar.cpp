/*
 * Keeps the process-wide presets bar service behind a pointer that is not owned, so an installed
 * service must outlive its use; callers must expect a null bar from the neutral one.
 */
#include "gui/controls/presets/YPresetsBar.h"

namespace {

class NeutralPresetsBarService final : public YPresetsBarService {
 public:
  std::unique_ptr<YPresetsBar> Attach(YControl&, YPresetNameSource&, YPresetsBarRequest) override { return nullptr; }
};

NeutralPresetsBarService neutralService;
YPresetsBarService* installedService = nullptr;

}  // namespace

YPresetsBarService& GetPresetsBarService() {
  return installedService != nullptr ? *installedService : static_cast<YPresetsBarService&>(neutralService);
}

void SetPresetsBarService(YPresetsBarService* service) { installedService = service; }
