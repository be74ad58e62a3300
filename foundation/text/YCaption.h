#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YRect.h"
#include "foundation/graphics/YSize.h"
#include "foundation/memory/YSharedRef.h"
#include "foundation/text/YString.h"

class YCaptionRef;
class YDrawer;
class YImage;
class YVariant;
class YXMLItem;

// Content that a caption measures and paints through an object of its own.
class YCaptionPainter {
 public:
  virtual ~YCaptionPainter() = default;
  // A copy for a caption that owns its painter and is copied.
  virtual YCaptionPainter* Clone() const = 0;
  virtual YSize GetSize(YDrawer& drawer) = 0;
  virtual std::int32_t GetMinimalWidth(YDrawer& drawer) = 0;
  virtual std::int32_t GetHeight(YDrawer& drawer) = 0;
  virtual std::int32_t GetHeightForWidth(YDrawer& drawer, std::int32_t width, std::int32_t* outWidth) = 0;
  virtual std::int32_t GetWidthForHeight(YDrawer& drawer, std::int32_t height) = 0;
  virtual bool WrapsText(std::int32_t argument) = 0;
  virtual void Paint(const YCaptionRef& caption, YDrawer& drawer, const YRect& box, std::uint32_t textAlpha) = 0;
};

// A caption's painter: cloned with the caption when the caption owns it, shared when not.
class YCaptionPainterSlot {
 public:
  YCaptionPainterSlot() = default;
  YCaptionPainterSlot(const YCaptionPainterSlot& other)
      : painter(other.owned ? other.painter->Clone() : other.painter), owned(other.owned) {}
  YCaptionPainterSlot& operator=(const YCaptionPainterSlot& other) {
    if (this == &other) return *this;
    YCaptionPainterSlot copy(other);
    Reset(std::exchange(copy.painter, nullptr), std::exchange(copy.owned, false));
    return *this;
  }
  ~YCaptionPainterSlot() { Reset(); }

  // With owned, the slot deletes the painter.
  void Reset(YCaptionPainter* newPainter = nullptr, bool own = false) {
    if (owned) delete painter;
    painter = newPainter;
    owned = own && newPainter != nullptr;
  }
  YCaptionPainter* Get() const { return painter; }
  YCaptionPainter* operator->() const { return painter; }
  bool IsOwned() const { return owned; }

 private:
  YCaptionPainter* painter = nullptr;
  bool owned = false;
};

// What a control, a menu item, a list row or a button shows as its label: a text, an icon, both,
// or content painted by an object of its own, with font, colours, opacities, borders and
// placements. The content is used on the GUI thread; references may travel between threads.
// Measuring, painting and reading a definition need fonts, drawer and style: the controls define
// them (gui/controls/base/YCaptionDrawing.cpp, YCaptionDefinition.cpp).
struct YCaption {
  // Content flags.
  static constexpr std::uint16_t kHasText = 0x01;
  static constexpr std::uint16_t kHasIcon = 0x02;
  static constexpr std::uint16_t kCustomPainter = 0x04;
  // Mark-up: until the rich text draws it, the mark-up shows as its plain text.
  static constexpr std::uint16_t kMarkup = 0x08;
  static constexpr std::uint16_t kOwnsPainter = 0x10;
  static constexpr std::uint16_t kBorderX = 0x20;
  static constexpr std::uint16_t kBorderY = 0x40;

  // Text flags (the drawer's text layout): 0x01 centre, 0x02 right, 0x04 bottom, 0x08 vertical
  // centre, 0x10 single line.
  static constexpr std::uint8_t kSingleLine = 0x10;
  // Single line, vertically centred: the layout of value and item captions.
  static constexpr std::uint8_t kSingleLineCentred = 24;

  // Icon kinds.
  enum IconKind : std::int32_t { kImage, kTintedImage, kStdIcon, kStdBitmap, kIconCallback };
  // Where the icon sits against the text.
  enum IconPlacement : std::int32_t { kIconRight, kIconLeft, kIconBelow, kIconAbove };
  // Content placement as "layoutplacement" bits: 0x01 left, 0x02 right, 0x04 top, 0x08 bottom;
  // 5 ("left,top") fills the paint rectangle without measuring.
  static constexpr std::uint8_t kFillRect = 5;

  using TextCallback = std::function<void(const YCaptionRef& caption, YString& text)>;
  using IconCallback = std::function<const YImage*(const YCaptionRef& caption, YDrawer& drawer)>;
  using PaintCallback =
      std::function<void(const YCaptionRef& caption, YDrawer& drawer, const YRect& box, std::uint32_t textAlpha)>;

  YCaption() { Clear(); }
  YCaption(YString text, std::uint8_t textFlags) {
    Clear();
    SetText(std::move(text));
    Alignment = textFlags;
  }
  // Copies clone an owned painter and share the icon image.

  // Everything but the text colour and the content placement back to the defaults.
  void Clear();
  // Drops the text callback.
  void SetText(YString text);
  void SetMarkupText(YString markup);
  void SetIcon(std::shared_ptr<YImage> image);
  void SetIconIndexed(std::shared_ptr<YImage> image, std::int32_t colorIndex);
  void SetStdIcon(std::uint32_t id);
  void SetStdBitmap(std::uint32_t id);
  void SetIconCallback(IconCallback callback);
  // With owned, the caption deletes the painter.
  void SetPainter(YCaptionPainter* painter, bool owned);
  void SetBorders(YPoint borders);

  const YString& GetText() const { return Text; }
  // The callback's text when one is set, else the text.
  static YString GetText(const YCaptionRef& caption);
  bool HasFlags(std::uint16_t flags) const { return (ContentFlags & flags) == flags; }

  // A new unshared caption of a description value's text.
  static YCaptionRef FromVariant(const YVariant& value, std::uint8_t textFlags);
  // A new unshared caption that shows only a standard icon.
  static YCaptionRef FromStdIcon(std::uint32_t id, std::uint8_t iconFlags);
  // A new shared caption that shows only the standard bitmap of a message box's symbol ("yes" 0,
  // "no" 1, "notice" 2, "question" 3, "exclamation" 4), or only the given bitmap.
  static YCaptionRef FromMessageIcon(std::uint32_t index, std::uint8_t iconFlags);
  static YCaptionRef FromBitmap(std::shared_ptr<YImage> bitmap, std::uint8_t iconFlags);
  // A new unshared caption of a constant text with a standard icon at the placement (kIconLeft ...).
  static YCaptionRef FromTextAndIcon(const char* text, std::uint32_t icon, std::int32_t placement);
  // A new unshared caption that shows the content object (owned by the caption).
  static YCaptionRef FromText(YCaptionPainter* content);

  // Measuring and painting (gui/controls/base/YCaptionDrawing.cpp).
  static std::int32_t GetBorderX(const YCaption& caption, YDrawer& drawer);
  static std::int32_t GetBorderY(const YCaption& caption, YDrawer& drawer);
  static YSize GetSize(const YCaptionRef& caption, YDrawer& drawer);
  static std::int32_t GetMinimalWidth(const YCaptionRef& caption, YDrawer& drawer);
  static std::int32_t GetHeight(const YCaptionRef& caption, YDrawer& drawer);
  static std::int32_t GetHeightForWidth(const YCaptionRef& caption, YDrawer& drawer, std::int32_t width,
                                        std::int32_t* outWidth = nullptr);
  static std::int32_t GetWidthForHeight(const YCaptionRef& caption, YDrawer& drawer, std::int32_t height);
  static bool WrapsText(const YCaptionRef& caption, std::int32_t argument);
  // placement < 0 keeps the caption's content placement.
  static constexpr std::int32_t kLeftCentred = 1;
  static void Paint(const YCaptionRef& caption, YDrawer& drawer, const YRect& rect, std::int32_t placement = -1,
                    std::uint32_t opacity = 255);
  static void PaintIcon(const YCaption& caption, YDrawer& drawer, const YRect& rect, const YImage& image,
                        std::uint8_t iconFlags, std::uint32_t opacity);
  // Reads "stml", "text", "icon", "bitmap", "font", "alignment", "borderx", "bordery" and
  // "spacebetweentextandbitmap" (gui/controls/base/YCaptionDefinition.cpp).
  void ReadDefinition(YXMLItem& node);

  std::uint16_t ContentFlags = 0;
  YString Text;
  // The text flags.
  std::uint8_t Alignment = 0x08;
  std::uint8_t TextOpacity = 255;
  // An index into the style's colours; -1 uses TextColor.
  std::int32_t ColorIndex = 0;
  std::uint32_t TextColor = 0xFFFFFFFF;
  TextCallback GetTextCallback;
  // An index into the style's fonts; -1 keeps the font of whoever draws the caption.
  std::int32_t FontIndex = -1;
  std::uint8_t IconFlags = 0;
  std::uint8_t IconOpacity = 255;
  // The style colour that tints icons of kinds 1 and 2; -1 uses TextColor.
  std::int32_t IconColorIndex = 1;
  std::int32_t IconKind = kImage;
  // Kinds 0 and 1; shared by every copy, so no caption shows a freed image.
  std::shared_ptr<YImage> Icon;
  // Kinds 2 and 3.
  std::uint32_t IconId = 0;
  IconCallback GetIconCallback;
  std::int32_t IconPlacement = kIconLeft;
  std::int32_t IconSpacing = 0;
  PaintCallback PaintContent;
  YCaptionPainterSlot Painter;
  std::int16_t BorderX = 0;
  std::int16_t BorderY = 0;
  std::uint8_t ContentPlacement = kFillRect;
};

// A shared reference to a caption: copies share one caption, writing through Edit copies a
// shared one first (the copy is made before the shared one is let go), and the last reference
// deletes it.
class YCaptionRef : public YSharedRef<YCaption> {
 public:
  YCaptionRef() : YSharedRef(std::in_place) {}
  YCaptionRef(YString text, std::uint8_t textFlags) : YSharedRef(std::in_place, std::move(text), textFlags) {}
  // Borrows a constant text (a table entry) that lives as long as the program.
  YCaptionRef(const char* text, std::uint8_t textFlags) : YCaptionRef(YString::Literal(text), textFlags) {}
  YCaptionRef(const YCaptionRef&) = default;

  const YString& GetText() const { return Get().Text; }
  std::uint8_t GetAlignment() const { return Get().Alignment; }
  // Unlike YCaption::SetText a text callback stays and keeps supplying the text.
  void SetText(YString text) {
    YCaption& caption = Edit();
    caption.Text = std::move(text);
    caption.ContentFlags |= YCaption::kHasText;
  }
  // The image of the icon kind: the stored one, the drawer's standard icon or bitmap, or the
  // callback's; null for none (gui/controls/base/YCaptionDrawing.cpp).
  const YImage* GetIcon(YDrawer& drawer) const;
  // Reads a definition into a private caption.
  void ReadDefinition(YXMLItem& node) { Edit().ReadDefinition(node); }
};

// Every " # " becomes " ", the search going on behind the inserted space.
YString FilterCaptionText(const YString& text);
