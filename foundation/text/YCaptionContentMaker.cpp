/*
 * Holds one global pointer to the installed maker and routes mark-up to it, with a plain caption
 * or null as the fallback.
 */
#include "foundation/text/YCaptionContentMaker.h"

#include <atomic>

namespace {

std::atomic<YCaptionContentMaker*> installedMaker{nullptr};

}  // namespace

YCaptionRef MakeMarkupCaption(const YString& markup) {
  // Loaded once, so the null test and the call use the same maker even if another thread swaps it.
  YCaptionContentMaker* maker = installedMaker.load(std::memory_order_acquire);
  return maker != nullptr ? maker->MakeMarkupCaption(markup) : YCaptionRef(markup, YCaption::kSingleLineCentred);
}

YCaptionPainter* MakeMarkupPainter(const YString& markup, bool singleLine) {
  YCaptionContentMaker* maker = installedMaker.load(std::memory_order_acquire);
  return maker != nullptr ? maker->MakeMarkupPainter(markup, singleLine) : nullptr;
}

bool HasCaptionContentMaker() { return installedMaker.load(std::memory_order_acquire) != nullptr; }

YCaptionContentMaker* SetCaptionContentMaker(YCaptionContentMaker* maker) {
  return installedMaker.exchange(maker, std::memory_order_acq_rel);
}
