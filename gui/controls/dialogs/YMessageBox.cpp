#include "gui/controls/dialogs/YMessageBox.h"

#include <algorithm>
#include <string>

#include "gui/controls/base/YDesktop.h"
#include "gui/controls/layouts/YSideLayout.h"
#include "gui/controls/lists/YMeasuringDrawer.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YStatic.h"
#include "gui/styles/YStyle.h"

namespace {

// Vertically centred and wrapping: the layout a single-line centred message takes.
constexpr std::uint8_t kWrappingCentred = 0x08;
// "center,center" as a content placement.
constexpr std::uint8_t kCentreCentre = 0;

// The message at the width the box gives it (the natural width, at most the limit), however the
// layout asks: a short one stays on one line, a long one wraps at the limit.
class MessageText final : public YStatic {
 public:
  MessageText(YControl* parent, const YCaptionRef& caption, std::int32_t width)
      : YStatic(parent, YString::Literal("Info"), caption, true), width(std::max(width, 1)) {}

  void GetContentSize(std::int32_t& contentWidth, std::int32_t& contentHeight) override {
    YStatic::GetContentSize(contentWidth, contentHeight);
    contentWidth = width;
  }
  std::int32_t ComputePlasticSize(std::int32_t direction, std::int32_t) override {
    return direction == 0 ? YStatic::ComputePlasticSize(0, width) : width;
  }

 private:
  std::int32_t width;
};

}  // namespace

YMessageBox::YMessageBox(YControl* parent, const YString& title, const YCaptionRef& message, const YCaptionRef& symbol,
                         std::int32_t buttonCount, std::int32_t defaultIndex)
    : YControl(YDesktop::WindowContextOf(parent), YString()), symbol(symbol), count(std::clamp(buttonCount, 1, kMaxButtons)) {
  YControl* owner = parent != nullptr && !parent->IsDesktop() ? parent->GetWindow() : nullptr;
  CreateTopLevelWindow(owner, title.IsEmpty() ? YString::Literal("Error") : title, false, {}, {}, false);
  SetFlag(flags::kAutoSaveState, false);

  YCaptionRef shown(message);
  YCaption& caption = shown.Edit();
  const bool singleLineCentred = caption.Alignment == YCaption::kSingleLineCentred;
  caption.Alignment = singleLineCentred ? kWrappingCentred : caption.Alignment;
  caption.ContentPlacement = kCentreCentre;
  YStyle* style = GetStyle();
  const std::int32_t limit = style != nullptr ? style->ScaleX(kMaxWidth) : kMaxWidth;
  std::int32_t textWidth = 0;
  {
    // A message over the limit wraps into as many lines as the limit needs, balanced as the caption
    // draws them: the box is as wide as those lines, which may be well short of the limit.
    YMeasuringDrawer measuring(*this);
    YDrawer& drawer = measuring.Get();
    textWidth = YCaption::GetSize(shown, drawer).width;
    if (textWidth > limit) {
      textWidth = YCaption::GetWidthForHeight(shown, drawer, YCaption::GetHeightForWidth(shown, drawer, limit));
    }
    textWidth = std::min(textWidth, limit);
  }
  SetSize({textWidth, GetSize().height});

  info = new MessageText(this, shown, textWidth);
  info->SetFlag(flags::kPlastic, true);
  info->SetFlag(flags::kPlasticAdaptsSize, true);
  info->SetLayoutRatio(100, 100);
  info->SetLayoutBorder({10, 10});
  info->SetMinimalClientSize({150, info->GetMinimalClientSize().height});
  SetClientControl(info);

  auto* row = new YSideLayout(this, YSideLayout::kBottom);
  row->SetCentred(true);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string name = "Button" + std::to_string(i);
    auto* button = new YButton(this, YString::FromLatin1(name.c_str()), YCaptionRef(YString(), YCaption::kSingleLineCentred));
    button->SetModalValue(1);
    button->SetMinimalClientSize({button->GetMinimalClientSize().width, 24});
    row->AddControl(*button);
    buttons[static_cast<std::size_t>(i)] = button;
  }
  if (defaultIndex >= 0 && defaultIndex < count) {
    YButton* chosen = buttons[static_cast<std::size_t>(defaultIndex)];
    chosen->MakeDefault();
    chosen->SetFocus();
  }
}

YButton* YMessageBox::GetButton(std::int32_t index) const {
  return index >= 0 && index < count ? buttons[static_cast<std::size_t>(index)] : nullptr;
}

void YMessageBox::SetButton(std::int32_t index, const YString& caption, std::int32_t modalValue) {
  YButton* button = GetButton(index);
  if (button == nullptr) return;
  button->SetText(YCaptionRef(caption, YCaption::kSingleLineCentred));
  button->SetModalValue(modalValue);
}
