/*
 * Runs a textured style's life around its look records: a definition read either builds them at
 * once or marks them pending, and the first access through Looks then builds them with the colours
 * of that read. For a window at another scale it makes and keeps a copy of itself that reads the
 * definition with an adjusted size factor; a new read destroys these copies. Painting and caption
 * work go to the YControlLooks instance, with a neutral answer when there is none.
 */
#include "gui/styles/YTexturedStyle.h"

#include <atomic>
#include <cmath>
#include <new>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "gui/styles/StyleReading.h"
#include "gui/styles/StyleScales.h"
#include "gui/styles/YControlLooks.h"
#include "gui/styles/YStyledControl.h"
#include "gui/styles/YStyledScrollBar.h"
#include "platform/PlatformMemory.h"

// Used by std::make_unique in the constructor and paired with the operator delete below, since an
// aligned block must go back through FreeAligned. Declaring it hides placement new for this type,
// which is why Looks rebuilds the records with ::new.
void* YTexturedLooks::operator new(std::size_t byteCount) {
  void* block = platform::AllocateAligned(byteCount, alignof(YTexturedLooks));
  if (block == nullptr) throw std::bad_alloc();
  platform::PrefaultLargeBlock(block, byteCount);
  return block;
}

void YTexturedLooks::operator delete(void* block) { platform::FreeAligned(block); }

YTexturedStyle::YTexturedStyle() : looks(std::make_unique<YTexturedLooks>()), settingsTree("settings") {}

YTexturedStyle::~YTexturedStyle() { DestroyCopies(); }

void YTexturedStyle::DestroyCopies() {
  // When this instance's library was given to it, its copies hold the same library in an owning
  // pointer. Each must let go before it is destroyed, or the library would be deleted while still
  // in use here.
  for (std::unique_ptr<YTexturedStyle>& copy : copies)
    if (AreResourcesGiven()) copy->DetachResources();
  copies.clear();
  unbuildableScales.clear();
}

void YTexturedStyle::GetDescription(YStyleDescription& description) {
  description.first = 0;
  description.second = 1;
  description.className = "YTexturedStyle";
  description.description = "Universal textured style using XML definition";
}

std::unique_ptr<YStyle> YTexturedStyle::Clone() { return std::make_unique<YTexturedStyle>(); }

YStyledControl* YTexturedStyle::CreateSettingsPanel(YStyledControl* parent) {
  YControlLooks* controls = YControlLooks::Get();
  return controls != nullptr ? controls->CreateSettingsPanel(*this, parent) : nullptr;
}

namespace {

// Relaxed access is enough, as the value stands alone and no other data is published through it.
std::atomic<YTexturedStyle::LooksBuilding> looksBuilding{YTexturedStyle::LooksBuilding::kBuiltInAtFirstUse};

}  // namespace

void YTexturedStyle::SetLooksBuilding(LooksBuilding when) { looksBuilding.store(when, std::memory_order_relaxed); }

void YTexturedStyle::ReadDefinition(YWindowsModule* module) {
  // The copies were built from the former definition and may share its library, so they go before
  // anything is read. The scales that failed are forgotten too and may be tried again.
  DestroyCopies();
  scaleKey = style::GetBaseScale();
  // Cleared before the base read, so that nothing is left pending if that read throws.
  looksPending = false;
  YStyle::ReadDefinition(module);
  const LooksBuilding when = looksBuilding.load(std::memory_order_relaxed);
  if (when == LooksBuilding::kAtFirstUse || (when == LooksBuilding::kBuiltInAtFirstUse && HasBuiltInResources())) {
    looksPending = true;
    colorsAtRead = GetUserColors();
    return;
  }
  ReadLooks(GetResources().GetDefinition());
}

YTexturedLooks& YTexturedStyle::Looks() {
  if (!looksPending) return *looks;
  // Cleared before the build, so a call to Looks during it returns the records instead of starting
  // a second build, and a failed build is not repeated at each paint.
  looksPending = false;
  // Built as the read would have built them.
  const UserColors now = GetUserColors();
  // The build must see the colours of the definition read, not those set since. The present ones
  // come back on every way out: after success, after a YException and before any other exception
  // travels on.
  RestoreUserColors(colorsAtRead);
  try {
    ReadLooks(GetResources().GetDefinition());
  } catch (const YException&) {
    // Reached from a paint or a measure, where nothing may throw: the looks go back to their state
    // before any definition, at the address every read fills.
    looks->~YTexturedLooks();
    ::new (looks.get()) YTexturedLooks();
    // The failed build may already have stored borders for some kinds, so all are reset along with
    // the records.
    for (std::int32_t kind = 0; kind < style::kLookKindCount; ++kind) SetDefaultLayoutBorder(kind, {});
  } catch (...) {
    RestoreUserColors(now);
    throw;
  }
  RestoreUserColors(now);
  return *looks;
}

YSize YTexturedStyle::GetDefaultLayoutBorder(const YStyledControl& control) {
  // The look table's build stores the borders.
  Looks();
  return YStyle::GetDefaultLayoutBorder(control);
}

// Looks for the scale in this instance, then among the copies, then among the scales known to
// fail, and only then builds a copy. Scales are computed doubles, so they are matched within 1e-10
// rather than for equality. A scale that cannot be built is served by this instance.
YStyle* YTexturedStyle::GetStyleForWindow(const YStyledControl* window) {
  const double scale = style::GetWindowScale(window);
  if (std::abs(scale - scaleKey) < 1e-10) return this;
  for (const std::unique_ptr<YTexturedStyle>& copy : copies)
    if (std::abs(scale - copy->scaleKey) < 1e-10) return copy.get();
  for (double unbuildable : unbuildableScales)
    if (std::abs(scale - unbuildable) < 1e-10) return this;

  // The copy reads its definition with the size factor that gives it the window's scale. A
  // definition that is not a style file (given, or the module's built-in one) carries its own.
  // Resources read from a caller's stream have no style file to read again: the copy reads the
  // same library, and its definition carries the size factor.
  const bool streamed = !styleFileRead && HasResources() && !AreResourcesGiven() && !HasBuiltInResources();
  const bool ownDefinition = AreResourcesGiven() || HasBuiltInResources() || streamed;
  YXMLItem& settings = ownDefinition ? GetResources().GetDefinition() : settingsTree;
  const double resize = style::ReadDouble(settings, "Resize", 1.0);
  YVariant scaledResize;
  // With a base scale of 1.25 and a Resize of 1, a window scale of 1.5 gives 1.5 * 1 / 1.25 = 1.2,
  // which the base scale brings back to 1.5.
  scaledResize.SetDouble(scale * resize / style::GetBaseScale());
  const auto setResize = [&settings](const YVariant& value) { settings.SetAttribute("Resize", value); };
  YVariant keptResize;
  keptResize.SetDouble(resize);
  // Written into this instance's own tree only while the copy is made, because the copy may read
  // that very tree. Both the failure path and the normal one put the former factor back.
  setResize(scaledResize);
  auto copy = std::make_unique<YTexturedStyle>();
  try {
    copy->SetOwner(GetOwner());
    copy->SetStylesFolder(GetOwnStylesFolder());
    if (AreResourcesGiven()) {
      // A second owning pointer to a library this instance goes on using. It is valid only because
      // DetachResources is called before such a copy dies, here on failure and otherwise in
      // DestroyCopies.
      copy->SetResources(std::unique_ptr<YResourceLibrary>(&GetResources()));
    } else if (HasBuiltInResources()) {
      // The same definition as this instance's, not a style file of the folder.
      copy->LoadBuiltInResources();
      // The copy has loaded a definition of its own, which the change to this instance's tree does
      // not reach, so the factor is set there as well, before ReadDefinition uses it.
      copy->GetResources().GetDefinition().SetAttribute("Resize", scaledResize);
    } else if (streamed) {
      YMemoryStream library;
      SaveResources(library);
      // Saving leaves the stream at its end; the copy has to load from the start.
      library.Seek(0, 0);
      copy->LoadResources(library);
      copy->GetResources().GetDefinition().SetAttribute("Resize", scaledResize);
    } else {
      copy->LoadStyle(settingsTree);
    }
    copy->ReadDefinition(GetOwner());
  } catch (const YException&) {
    setResize(keptResize);
    if (copy->AreResourcesGiven()) copy->DetachResources();
    unbuildableScales.push_back(scale);
    return this;
  }
  setResize(keptResize);
  // Set after ReadDefinition, which puts the base scale into scaleKey; set earlier, it would be
  // overwritten and the copy never found again for this scale.
  copy->scaleKey = scale;
  copies.push_back(std::move(copy));
  // The vector holds pointers, so adding further copies does not move this one.
  return copies.back().get();
}

void YTexturedStyle::StoreSettings(YXMLItem& settings) {
  YStyle::StoreSettings(settings);
  YVariant name;
  name.SetString(styleName);
  settings.SetAttribute("Style", name);
}

bool YTexturedStyle::MatchesSettings(YXMLItem& settings) {
  // The style name is compared without regard to case, and the base class is asked only when it
  // agrees.
  if (style::ReadText(settings, "Style").CompareNoCase(styleName) != 0) return false;
  return YStyle::MatchesSettings(settings);
}

bool YTexturedStyle::PaintLook(YStyledControl& control, YDrawer& drawer) {
  YControlLooks* painter = YControlLooks::Get();
  // Without a painter nothing is drawn and the answer is true.
  return painter == nullptr || painter->PaintLook(*this, control, drawer);
}

void YTexturedStyle::UpdateTextInversion(YStyledControl& control) {
  if (YControlLooks* painter = YControlLooks::Get()) painter->UpdateTextInversion(*this, control);
}

void YTexturedStyle::PrepareCaption(YStyledControl& control) {
  if (YControlLooks* painter = YControlLooks::Get()) painter->PrepareCaption(*this, control);
}

void YTexturedStyle::ReleaseCaption(YStyledControl& control) {
  if (YControlLooks* painter = YControlLooks::Get()) painter->ReleaseCaption(*this, control);
}

YStyledControl* YTexturedStyle::GetCaptionButton(YStyledControl& control, YAttachedObject* object) {
  YControlLooks* painter = YControlLooks::Get();
  return painter != nullptr ? painter->GetCaptionButton(control, object) : nullptr;
}

YSize YTexturedStyle::GetCollapsedSize(const YStyledControl& control) {
  const YSize borders = GetLookBorders(control.GetLookKind(), 1);
  const YCaptionLook* caption = GetCaptionLook(control.GetLookKind(), control.GetCaptionType());
  if (caption == nullptr) return {0, 2 * borders.height};
  // With a caption height of 24 and a border of 3 the result is 27, or 24 when the background runs
  // under the caption.
  const std::int32_t height = caption->captionheight + (caption->backgroundundercaption ? 0 : borders.height);
  YControlLooks* painter = YControlLooks::Get();
  const std::int32_t width =
      painter != nullptr ? painter->GetCaptionRowWidth(control) : 0;
  return {width, height};
}

void YTexturedStyle::MeasureKnobTexts(const YStyledControl& control, std::int32_t& width, std::int32_t& height) {
  if (YControlLooks* painter = YControlLooks::Get()) {
    painter->MeasureKnobTexts(*this, control, width, height);
  } else {
    YStyle::MeasureKnobTexts(control, width, height);
  }
}

// The scroll-bar look's lengths along the bar; before a definition gave them, those an empty look
// reads: arrows of 16 and a least thumb of 16, scaled.
std::int32_t YTexturedStyle::ScrollBarArrowLength(const YStyledControl& control) {
  return ScrollBarLength(control, &YScrollBarLook::arrowSize);
}

std::int32_t YTexturedStyle::ScrollBarMinimalThumb(const YStyledControl& control) {
  return ScrollBarLength(control, &YScrollBarLook::minimalLocatorSize);
}

// The member pointer selects which size of the look is wanted, so arrows and thumb share the
// choice of bar and the fallback. A control that is not a scroll bar is treated as a vertical one.
// Reading the size may build pending looks.
std::int32_t YTexturedStyle::ScrollBarLength(const YStyledControl& control, YSize YScrollBarLook::*size) {
  const YStyledScrollBar* bar = YStyledScrollBar::Of(control);
  const bool horizontal = bar != nullptr && bar->IsHorizontal();
  const YSize given = (horizontal ? Looks().hscrollBar : Looks().vscrollBar).*size;
  const std::int32_t length = horizontal ? given.width : given.height;
  return length > 0 ? length : horizontal ? ScaleX(16) : ScaleY(16);
}

void YTexturedStyle::ScrollBarClick(YStyledControl& control, const YInputEvent& event) {
  // Takes its lengths from the same two functions that callers outside can ask; the cursor below
  // uses the same arrow length, so clicks and cursor agree on where the arrows end.
  StyleScrollBarClick(control, ScrollBarArrowLength(control), ScrollBarMinimalThumb(control), event);
}

std::int32_t YTexturedStyle::GetScrollBarCursor(const YStyledControl& control, YPoint point) {
  return StyleScrollBarCursor(control, ScrollBarArrowLength(control), point);
}
