/*
 * Runs the same three calls for saving and loading, the context deciding which.
 */
#include "gui/editors/equalizer/EqGraphPoint.h"

#include "storage/store/StoreSettings.h"

void EqGraphPoint::Store(const YStoreContext& context) {
  StoreDouble(context, "X", X, 0.0);
  StoreDouble(context, "Y", Y, 0.0);
  StoreBool(context, "Enabled", Enabled, true);
}
