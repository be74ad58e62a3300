/*
 * Keeps the installed menu view in an atomic pointer; replacing it hands the old view back without
 * deleting it.
 */
#include "values/editing/YParameterMenuView.h"

#include <atomic>

namespace {

std::atomic<YParameterMenuView*> installedView{nullptr};

}  // namespace

YParameterMenuView* GetParameterMenuView() { return installedView.load(std::memory_order_acquire); }

YParameterMenuView* SetParameterMenuView(YParameterMenuView* view) {
  return installedView.exchange(view, std::memory_order_acq_rel);
}
