#pragma once

#include <cstdint>

#include "platform/aax/AAXHost.h"
#include "platform/aax/AAXTypes.h"

class AAX_CEffectParameters;

// The GUI object of one instance. The host binds it to the instance's effect-parameters object,
// which creates the view contents, then hands it its view container to embed into and later takes
// the container away again.
class AAX_CEffectGUI {
 public:
  AAX_CEffectGUI() = default;
  virtual ~AAX_CEffectGUI() = default;
  AAX_CEffectGUI(const AAX_CEffectGUI&) = delete;
  AAX_CEffectGUI& operator=(const AAX_CEffectGUI&) = delete;

  // Host side.
  AAX_Result Initialize(AAX_CEffectParameters* parameters);
  // A container embeds the view; null removes it.
  AAX_Result SetViewContainer(AAX_IViewContainer* container);

  virtual AAX_Result GetViewSize(AAX_Point* size) const = 0;
  virtual AAX_Result ParameterUpdated(AAX_CParamID) { return AAX_SUCCESS; }
  virtual AAX_Result SetControlHighlightInfo(AAX_CParamID, bool, std::int32_t) { return AAX_SUCCESS; }

  AAX_IViewContainer* GetViewContainer() const { return viewContainer; }

 protected:
  virtual void CreateViewContents() = 0;
  virtual void CreateViewContainer() = 0;
  virtual void DeleteViewContainer() = 0;

  AAX_CEffectParameters* GetEffectParameters() const { return effectParameters; }
  void* GetViewContainerPtr() const { return viewContainer != nullptr ? viewContainer->GetPtr() : nullptr; }
  std::int32_t GetViewContainerType() const { return viewContainer != nullptr ? viewContainer->GetType() : 0; }

 private:
  AAX_CEffectParameters* effectParameters = nullptr;
  AAX_IViewContainer* viewContainer = nullptr;
};
