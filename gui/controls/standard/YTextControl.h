#pragma once

#include <cstdint>
#include <memory>

#include "foundation/events/YEvent.h"
#include "foundation/text/YCaption.h"
#include "foundation/text/YString.h"
#include "foundation/threads/YCriticalSection.h"
#include "gui/controls/base/YControl.h"
#include "gui/drawing/images/YAlphaMask.h"

class YDrawer;
class YXMLItem;

// The base of every control that shows a caption: static texts, labels, buttons, check boxes,
// value editors, colour boxes. The caption sits behind the text lock, so another thread may
// replace it while the GUI thread measures and paints; a text may also be shown as a bitmap that
// is rendered once into an 8-bit mask with the control's font and rendered anew after each
// placement.
class YTextControl : public YControl {
 public:
  // Content-size flags: which axes GetContentSize reports.
  static constexpr std::uint8_t kContentWidth = 0x01;
  static constexpr std::uint8_t kContentHeight = 0x02;
  // Single line, centred both ways.
  static constexpr std::uint8_t kCentredSingleLine = 0x19;

  // The reference must hold a caption; the control shares it.
  YTextControl(YControl* parent, const YString& name, const YCaptionRef& caption);
  ~YTextControl() override;

  // The control's own caption, and YControl's caption-bar one.
  using YControl::GetCaption;

  // Called by SetText with the caption member, under the text lock; buttons adjust it.
  virtual void AdjustCaption(YCaptionRef& caption);
  // The caption to show for the drawer (null while measuring) and the available size; the base
  // shares its caption, taken under the text lock.
  virtual YCaptionRef GetCaption(YDrawer* drawer, YSize available);
  // The caption member itself; the caller holds the text lock while it uses it.
  virtual YCaptionRef* GetCaptionRef() { return caption.get(); }

  // Replaces the caption (any thread): the old reference goes, the control repaints. Off the GUI
  // thread the repaint is posted to the GUI queue instead of walking the control tree.
  void SetText(const YCaptionRef& newCaption);
  // The text is shown as a rendered bitmap from the next measuring or painting on.
  void SetMaskText(const YString& text, std::uint8_t option);
  // Fills its row and centres a single line of text.
  void CenterCaption();

  std::uint8_t GetContentSizeFlags() const { return contentSizeFlags; }
  void SetContentSizeFlags(std::uint8_t flags) { contentSizeFlags = flags; }
  std::uint8_t GetCaptionOpacity() const { return captionOpacity; }
  void SetCaptionOpacity(std::uint8_t opacity) { captionOpacity = opacity; }
  YCriticalSection& GetTextLock() { return textLock; }
  // How often the mask text was rendered; a render is dear, so it happens once per placement.
  std::int32_t GetMaskRenderCount() const { return maskRenderCount; }

  // A drawer that measures for this control: the paint target's, else one without a surface.
  std::unique_ptr<YDrawer> AcquireMeasuringDrawer();
  void ReleaseMeasuringDrawer(std::unique_ptr<YDrawer> drawer);

  void ReadDefinition(YXMLItem& node) override;
  void CommitPlacement() override;
  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  std::int32_t ComputePlasticSize(std::int32_t direction, std::int32_t length) override;
  bool PaintBackground(YDrawer& drawer) override;
  void Paint(YDrawer& drawer) override;

 protected:
  // The text lock held for a scope.
  class TextLockHold {
   public:
    explicit TextLockHold(YTextControl& control) : lock(control.textLock) { lock.Lock(true, false); }
    ~TextLockHold() { lock.Unlock(false); }
    TextLockHold(const TextLockHold&) = delete;
    TextLockHold& operator=(const TextLockHold&) = delete;

   private:
    YCriticalSection& lock;
  };

  // Under the text lock: renders a pending mask text and makes it the caption.
  void UpdateMaskCaption(YDrawer& drawer);
  // Under the text lock: the caption becomes the given one, without adjusting or repainting (for
  // captions rebuilt while measuring or painting).
  void ReplaceCaption(const YCaptionRef& newCaption);
  // Paints the caption into the frame rectangle, clipped to it.
  void PaintCaption(YDrawer& drawer, const YCaptionRef& shown);
  // Invalidate on the GUI thread; from another thread the repaint is posted to the GUI queue
  // instead of walking the control tree.
  void InvalidateFromAnyThread();

 private:
  // Always holds a reference; replacing it lets the old one go.
  std::unique_ptr<YCaptionRef> caption;
  YCriticalSection textLock;
  YString maskText;
  // Shared with the caption that shows it, so a caption handed out never points at a freed mask.
  std::shared_ptr<YAlphaMask> textMask;
  std::uint8_t maskOption = 1;
  std::uint8_t contentSizeFlags = kContentWidth | kContentHeight;
  std::uint8_t captionOpacity = 255;
  std::int32_t maskRenderCount = 0;
  YEventOf<YEventRecord> invalidateLater;
};
