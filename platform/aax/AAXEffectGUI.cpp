/*
 * Binds a GUI object to its parameters object and turns the host's container changes into calls on
 * the derived class's view hooks.
 */
#include "platform/aax/AAXEffectGUI.h"

AAX_Result AAX_CEffectGUI::Initialize(AAX_CEffectParameters* parameters) {
  if (parameters == nullptr) return AAX_ERROR_NULL_OBJECT;
  effectParameters = parameters;
  CreateViewContents();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::SetViewContainer(AAX_IViewContainer* container) {
  if (container == nullptr) {
    // The hook runs before the pointer is cleared, so it can still reach the old container.
    if (viewContainer != nullptr) DeleteViewContainer();
    viewContainer = nullptr;
    return AAX_SUCCESS;
  }
  viewContainer = container;
  CreateViewContainer();
  return AAX_SUCCESS;
}
