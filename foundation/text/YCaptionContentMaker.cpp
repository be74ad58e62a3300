#include "foundation/text/YCaptionContentMaker.h"

#include <atomic>

namespace {

std::atomic<YCaptionContentMaker*> installed{nullptr};

}  // namespace

YCaptionRef MakeMarkupCaption(const YString& markup) {
  YCaptionContentMaker* maker = installed.load(std::memory_order_acquire);
  return maker != nullptr ? maker->MakeMarkupCaption(markup) : YCaptionRef(markup, YCaption::kSingleLineCentred);
}

YCaptionPainter* MakeMarkupPainter(const YString& markup, bool singleLine) {
  YCaptionContentMaker* maker = installed.load(std::memory_order_acquire);
  return maker != nullptr ? maker->MakeMarkupPainter(markup, singleLine) : nullptr;
}

bool HasCaptionContentMaker() { return installed.load(std::memory_order_acquire) != nullptr; }

YCaptionContentMaker* SetCaptionContentMaker(YCaptionContentMaker* maker) {
  return installed.exchange(maker, std::memory_order_acq_rel);
}
