/*
 * Edits one value, or a value and a maximum as an interval, and keeps the caption, bar, saved
 * state and changed event in step with it. Steps, positions, taps, typed text and resets go to the
 * value object; most report whether it moved, and a move leads to Actualise, which repaints and
 * rebuilds the caption. Measuring and painting rebuild the caption as well, so a value changed
 * elsewhere shows at the next paint. An editor holds at most one text entry, which must close
 * before the value it points into is deleted. The time tap and the right-click setting are shared
 * by the whole process.
 */
#include "gui/controls/standard/YValueEditor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/text/YCharacterFilter.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/base/ParameterContextMenu.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/controls/base/YControlServices.h"
#include "gui/controls/description/YGUITypeRegistry.h"
#include "gui/controls/standard/YValueChooser.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "platform/PlatformClock.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "values/YValue.h"

namespace {

// One tap for the whole process: started on one editor, it may end on another.
struct TapState {
  bool running = false;
  std::uint32_t start = 0;
};
TapState tap;

bool rightClickResetsValue = false;

// The busy cursor is off while the user types a value, and back afterwards.
class BusyCursorSuspension {
 public:
  // Without a YWindows object saved is -1, and both the end and the begin are skipped, so the two
  // calls stay paired.
  BusyCursorSuspension() : windows(YWindows::Get()), saved(windows != nullptr ? windows->GetBusyCursor() : -1) {
    if (saved != -1) windows->EndBusyCursor();
  }
  ~BusyCursorSuspension() {
    if (saved != -1) windows->BeginBusyCursor();
  }
  // A copy would begin the busy cursor a second time when destroyed.
  BusyCursorSuspension(const BusyCursorSuspension&) = delete;
  BusyCursorSuspension& operator=(const BusyCursorSuspension&) = delete;

 private:
  YWindows* windows;
  std::int32_t saved;
};

// B and V mixed by a: the text colour of a caption tinted by the value colour.
std::uint32_t TintedTextColor(std::uint32_t base, std::uint32_t valueColor, std::uint32_t strength) {
  // The value colour's alpha scales the strength: alpha 255 with strength 128 gives 256 * 128 >> 8
  // = 128. Alpha 0 gives 0 for a strength up to 255, which leaves the base colour alone.
  const std::uint32_t a = (((valueColor >> 24) + 1) * strength) >> 8;
  if (a == 0) return base;
  // The base alpha is kept here and in the mix. Both ends return early because the shift divides
  // by 256 while the weights sum to 255, so mixing would darken an exact colour slightly.
  if (a >= 255) return (base & 0xFF000000u) | (valueColor & 0x00FFFFFFu);
  std::uint32_t out = base & 0xFF000000u;
  for (const int shift : {0, 8, 16}) {
    const std::uint32_t b = (base >> shift) & 0xFF;
    const std::uint32_t v = (valueColor >> shift) & 0xFF;
    // With a = 128, a base channel of 200 and a value channel of 100 give (200 * 127 + 100 * 128)
    // >> 8 = 149.
    out |= ((b * (255 - a) + v * a) >> 8) << shift;
  }
  return out;
}

// Under the default rounding mode ties go to the even number: 2.5 gives 2 and 3.5 gives 4.
std::int32_t RoundHalfEven(double x) { return static_cast<std::int32_t>(std::nearbyint(x)); }

}  // namespace

// The values handed over are the editor's even when it is not built: a failed construction
// (the base's or the caption's) gives them back, as the destructor would.
YValueEditor::YValueEditor(YControl* parent, const YString& name, YValue* value, bool ownsValue, YValue* maximum,
                           bool ownsMaximum) try
    : YTextControl(parent, name, YCaptionRef()),
      value(value),
      maximum(maximum),
      editorFlags(std::uint8_t(kDefaultEditorFlags | (ownsValue ? kOwnsValue : 0) | (ownsMaximum ? kOwnsMaximum : 0))) {
  if (value != nullptr) {
    InvalidateRect(GetVisibleRect());
    UpdateCaption();
  }
} catch (...) {
  // The names here are the parameters, since members may not be read in a constructor's handler.
  // The exception is thrown on when the handler ends, and the destructor does not run for this
  // object.
  if (ownsValue) delete value;
  if (ownsMaximum && maximum != value) delete maximum;
}

YValueEditor::~YValueEditor() {
  // The dialog goes first: its request holds the target's character filter and a callback into
  // this editor.
  textEntry.reset();
  if (HasEditorFlag(kOwnsValue)) delete value;
  if (HasEditorFlag(kOwnsMaximum)) delete maximum;
}

void YValueEditor::SetOwned(YValue*& slot, std::uint8_t ownFlag, YValue* newValue, bool owns) {
  // A dialog still open that types into the value that goes (and holds its character filter)
  // closes with it.
  if (slot != newValue && textEntryForMaximum == (ownFlag == kOwnsMaximum)) textEntry.reset();
  // Handing over the pointer already held deletes nothing and only updates the ownership flag.
  if (HasEditorFlag(ownFlag) && slot != newValue) delete slot;
  slot = newValue;
  // A null value is never marked as owned.
  SetEditorFlag(ownFlag, owns && newValue != nullptr);
}

void YValueEditor::SetValue(YValue* newValue, bool owns) {
  SetOwned(value, kOwnsValue, newValue, owns);
  Actualise();
}

YCaptionRef YValueEditor::GetLabelCaption() { return YCaptionRef(YString(), YCaption::kSingleLineCentred); }

// Both ends of an interval get the same name, as the parameter is not used. A linked control with
// an empty caption text falls through to the label caption.
YString YValueEditor::GetValueLabel(bool) {
  if (auto* linked = dynamic_cast<YTextControl*>(GetLinkedControl())) {
    const YString text = YCaption::GetText(linked->GetCaption(nullptr, {}));
    if (!text.IsEmpty()) return text;
  }
  return YCaption::GetText(GetLabelCaption());
}

void YValueEditor::ApplyCaptionStyling(YCaption& caption) {
  YStyle* scaled = GetStyle();
  // The style metric wins over valueOpacity when one is set and a style exists. It is clamped
  // before narrowing, as 300 would otherwise wrap to 44.
  const std::uint8_t opacity = opacityMetric >= 0 && scaled != nullptr
                                   ? std::uint8_t(std::clamp(scaled->GetMetric(opacityMetric), 0, 255))
                                   : valueOpacity;
  caption.TextOpacity = opacity;
  caption.IconOpacity = opacity;
  if (colorMetric < 0 || scaled == nullptr) return;
  const std::uint32_t base = scaled->GetColor(style::kColorShape, this, GetDrawState());
  const std::uint32_t valueColor = scaled->GetValueColor(*this);
  const std::uint32_t strength = std::uint32_t(std::clamp(scaled->GetMetric(colorMetric), 0, 255));
  caption.ColorIndex = -1;
  caption.TextColor = TintedTextColor(base, valueColor, strength);
}

void YValueEditor::UpdateCaption() {
  if (value == nullptr) {
    ReplaceCaption(YCaptionRef(YString(), YCaption::kSingleLineCentred));
    return;
  }
  TextLockHold hold(*this);
  // A single value supplies its own caption. An interval starts from the caption the control
  // already has and replaces its text, for example with "20 .. 80".
  YCaptionRef caption = maximum != nullptr ? YCaptionRef(*GetCaptionRef()) : value->GetCaption();
  if (maximum != nullptr) {
    const double low = value->GetNormalized();
    const double high = maximum->GetNormalized();
    // A value at 0.8 with a maximum at 0.3 becomes 0.3 and 0.8. As GetContentSize and Paint come
    // through here, the changed event can fire during layout or painting. The swap comes before
    // the text is built, so the text shows the new order.
    if (low > high && !HasEditorFlag(kKeepsOrder)) {
      value->SetNormalized(high);
      maximum->SetNormalized(low);
      ExecuteOnChange(*this);
    }
    YString text = value->GetDisplayText();
    text.Append(YString::Literal(" .. "));
    text.Append(maximum->GetDisplayText());
    YCaption& own = caption.Edit();
    own.SetText(text);
  }
  YCaption& own = caption.Edit();
  if ((captionStyling & kStylesCaption) != 0) ApplyCaptionStyling(own);
  own.Alignment = kCentredSingleLine;
  ReplaceCaption(caption);
}

void YValueEditor::Actualise() {
  Invalidate();
  UpdateCaption();
}

// The event fires even when the value did not move, such as a step down at the lower end; only the
// refresh depends on a move.
void YValueEditor::Step(std::int32_t units, bool forMaximum) {
  YValue* target = Target(forMaximum);
  if (units == 0 || target == nullptr) return;
  if (target->WheelStep(units)) Actualise();
  ExecuteOnChange(*this);
}

void YValueEditor::SetNormalized(double position, bool forMaximum) {
  YValue* target = Target(forMaximum);
  if (target == nullptr) return;
  // A position that is no number counts as the start.
  position = std::isnan(position) ? 0.0 : std::clamp(position, 0.0, 1.0);
  if (target->SetNormalized(position)) Actualise();
  ExecuteOnChange(*this);
}

// A handled key returns true even when there is no target, in which case Step and SetNormalized do
// nothing.
bool YValueEditor::StepByKey(const YInputEvent& event, bool forMaximum) {
  const std::int32_t units = event.Holds(YInputEvent::kControl) ? 1 : 10;
  switch (event.key) {
    case virtual_keys::kEnd: SetNormalized(1.0, forMaximum); return true;
    case virtual_keys::kHome: SetNormalized(0.0, forMaximum); return true;
    case virtual_keys::kLeft:
    case virtual_keys::kDown: Step(-units, forMaximum); return true;
    case virtual_keys::kUp:
    case virtual_keys::kRight: Step(units, forMaximum); return true;
    default: return false;
  }
}

// Starting again while a tap runs restarts the time from now.
void YValueEditor::StartTap() {
  tap.running = true;
  tap.start = platform::MillisecondTicks();
}

bool YValueEditor::IsTapRunning() { return tap.running; }

void YValueEditor::EndTap(YValue* target) {
  // A null target leaves the tap running, so another editor can still end it.
  if (target == nullptr || !tap.running) return;
  // Unsigned difference: right across the wrap of the millisecond clock.
  const double seconds = double(std::uint32_t(platform::MillisecondTicks() - tap.start)) * 0.001;
  // Cleared before the value and its listeners are called, so a tap started by a changed handler
  // is not lost and a second end does nothing.
  tap.running = false;
  if (target->SetFromTime(seconds)) Actualise();
  ExecuteOnChange(*this);
}

// The target is checked for a start too: an editor without a maximum cannot start a tap for it.
void YValueEditor::Tap(bool start, bool forMaximum) {
  YValue* target = Target(forMaximum);
  if (target == nullptr) return;
  if (start) {
    StartTap();
  } else {
    EndTap(target);
  }
}

double YValueEditor::GetDragScale() const {
  const double design = GetDesignScale();
  if (design > 0.0) return design;
  YWindowSystem* system = GetWindowSystem();
  const double scale = system != nullptr ? system->GetWindowScale(*GetWindow(), GetGPUSettings().highDpi) : 1.0;
  return scale > 0 ? scale : 1.0;
}

void YValueEditor::SetRightClickResetsValue(bool on) { rightClickResetsValue = on; }

bool YValueEditor::RightClickResetsValue() { return rightClickResetsValue; }

// The inequality works as an exclusive or. With the setting off, modifiers that pass
// IsExactlyControl reset and others open the menu; with it on, both outcomes swap.
bool YValueEditor::RightClickResets(std::uint8_t modifiers) {
  return ParameterContextMenu::IsExactlyControl(modifiers) != rightClickResetsValue;
}

bool YValueEditor::ResetBoth() {
  bool changed = false;
  if (value != nullptr) changed = value->SetDefault();
  // SetDefault stands left of the || so that it runs even when the value has already changed.
  if (maximum != nullptr) changed = maximum->SetDefault() || changed;
  if (changed) Actualise();
  ExecuteOnChange(*this);
  return changed;
}

bool YValueEditor::ResetOrShowMenu(const YInputEvent* event) {
  // Without an event, or without a value, no menu is shown and the call goes straight to the
  // reset.
  if (event != nullptr && value != nullptr && !RightClickResets(event->modifiers)) {
    ShowContextMenu();
    return true;
  }
  return ResetBoth();
}

bool YValueEditor::ShowContextMenu() {
  return ParameterContextMenu::Show(*this, [this] { ResetBoth(); });
}

void YValueEditor::StepChoice(std::int32_t delta) {
  if (value == nullptr || maximum != nullptr || !value->Discrete) return;
  const std::int64_t n = value->GetStepCount();
  if (n < 1) return;
  // The nearest step to the position: 5 steps at 0.5 give index 2. The 64-bit type keeps the sum
  // with delta from overflowing.
  const std::int64_t current = n >= 2 ? std::int64_t(std::nearbyint(double(n - 1) * value->GetNormalized())) : 0;
  // A proper modulo, so any delta lands on a step.
  const std::int64_t step = ((std::int64_t(delta) + current) % n + n) % n;
  // With 5 steps, delta -1 from step 0 gives (-1 % 5 + 5) % 5 = 4, the last step.
  value->SetIndex(std::int32_t(step));
  ExecuteOnChange(*this);
  RefreshLayout();
}

void YValueEditor::ShowValueChooser() {
  if (value == nullptr || !HasEditorFlag(kOffersChooser)) return;
  // The value is tested again after the choice, so one set to null in the meantime is not
  // dereferenced. A result that is neither kTextEntry nor a step from 0 up changes nothing.
  const std::int32_t step = YValueChooser::Choose(*this, *value, HasEditorFlag(kMultiColumnChooser));
  if (step == YValueChooser::kTextEntry) {
    EditByText(false);
  } else if (step >= 0 && value != nullptr) {
    YValueChooser::Apply(*this, *value, step);
  }
}

// The target is looked up when the text is confirmed, not when the dialog opened. Clamp follows
// the parsing so that typed text cannot leave the value outside its range, and the event fires
// whether or not the value changed.
void YValueEditor::OnTextEntered(bool forMaximum, const YString& text) {
  YValue* target = Target(forMaximum);
  if (target == nullptr) return;
  target->SetFormattedText(text);
  target->Clamp();
  Actualise();
  ExecuteOnChange(*this);
}

void YValueEditor::EditByText(bool forMaximum) {
  YValue* target = Target(forMaximum);
  YTextEntryService* service = GetTextEntryService();
  if (target == nullptr || service == nullptr) return;
  BusyCursorSuspension suspension;
  const YString label = GetValueLabel(forMaximum);
  YString prompt = YString::Literal(forMaximum ? "Enter new maximum value" : "Enter new value");
  if (!label.IsEmpty()) {
    prompt.Append(YString::Literal(" : "));
    prompt.Append(label);
  }
  YTextEntryRequest request;
  request.owner = this;
  request.windowName = YString::Literal(forMaximum ? "EditDialog" : "ValueByText");
  request.prompt = prompt;
  request.text = target->GetDisplayText();
  // A pointer to the target's own filter, so the target has to outlive the dialog; SetOwned and
  // the destructor see to that.
  request.filter = &target->GetInputFilter();
  request.placeBelow = forMaximum ? nullptr : this;
  request.onConfirm = [this, forMaximum](const YString& text) { OnTextEntered(forMaximum, text); };
  // The dialog still open goes first, so only one ever answers.
  textEntry.reset();
  textEntry = service->CreateTextEntry(request);
  // Tells SetOwned which of the two values the dialog belongs to, so replacing the other one
  // leaves it open.
  textEntryForMaximum = forMaximum;
  if (textEntry == nullptr) return;
  if (!forMaximum) {
    if (YValueEntryAids* aids = textEntry->GetEntryAids()) target->AddEntryAids(*aids);
  }
  textEntry->Show();
}

void YValueEditor::ReadDefinition(YXMLItem& node) {
  YTextControl::ReadDefinition(node);
  if (YXMLItem* item = node.FindSubItem(YString::Literal("value"))) {
    std::unique_ptr<YValue> created = EnsureTypeRegistry().CreateValue(*item);
    // SetOwned is used rather than SetValue because the latter refreshes at once, and
    // UpdateCaption could then swap a new value with the old maximum. A definition without the
    // item keeps the present value.
    SetOwned(value, kOwnsValue, created.release(), true);
  }
  if (YXMLItem* item = node.FindSubItem(YString::Literal("maxvalue"))) {
    std::unique_ptr<YValue> created = EnsureTypeRegistry().CreateValue(*item);
    SetOwned(maximum, kOwnsMaximum, created.release(), true);
  }
  Actualise();
}

// The caption is rebuilt first so that the size measured is that of the current text.
void YValueEditor::GetContentSize(std::int32_t& width, std::int32_t& height) {
  UpdateCaption();
  YTextControl::GetContentSize(width, height);
}

void YValueEditor::Paint(YDrawer& drawer) {
  UpdateCaption();
  if (value != nullptr && valueBar != 0) {
    const YRect& frame = GetFrameRect();
    // The bar runs from the value's centre to its stepped position, on either side. In a frame
    // from 0 to 200, a centre of 0.5 and a position of 0.25 fill 50 to 100.
    const double origin = value->GetCentreNormalized();
    const double position = value->GetSteppedNormalized();
    YRect bar = frame;
    if (HasEditorFlag(kHorizontalBar)) {
      const std::int32_t span = frame.right - frame.left;
      const std::int32_t x1 = std::clamp(frame.left + RoundHalfEven(origin * span), frame.left, frame.right);
      const std::int32_t x2 = std::clamp(frame.left + RoundHalfEven(position * span), frame.left, frame.right);
      bar.left = std::min(x1, x2);
      bar.right = std::max(x1, x2);
    } else {
      const std::int32_t span = frame.bottom - frame.top;
      // Heights are measured up from the bottom, as y grows downwards: in a frame from 0 to 100,
      // 0.3 lies at y = 70.
      const std::int32_t y1 = std::clamp(frame.bottom - RoundHalfEven(origin * span), frame.top, frame.bottom);
      const std::int32_t y2 = std::clamp(frame.bottom - RoundHalfEven(position * span), frame.top, frame.bottom);
      bar.top = std::min(y1, y2);
      bar.bottom = std::max(y1, y2);
    }
    if (YStyle* scaled = GetStyle()) drawer.FillRectangle(bar, scaled->GetValueColor(*this), kPaintAlphaBlend);
  }
  // The shadow flag is off only while the base class paints, then gets its former state back.
  const bool shadow = HasFlag(flags::kTextShadow);
  SetFlag(flags::kTextShadow, false);
  YTextControl::Paint(drawer);
  SetFlag(flags::kTextShadow, shadow);
}

bool YValueEditor::SaveState(YXMLItem& node) {
  const bool saved = YControl::SaveState(node);
  const auto store = [&node](YValue* target, const char* name) {
    if (target == nullptr) return;
    YXMLItem* item = node.GetOrAddSubItem(YString::Literal(name));
    target->Store(YStoreContext{YStoreContext::kSaving, item});
    // A value that stored nothing leaves no empty item behind. The result is still true whenever a
    // value or maximum exists.
    if (item->GetAttributeCount() == 0 && item->GetSubItemCount() == 0) node.RemoveSubItem(item, false);
  };
  store(value, "Value");
  store(maximum, "MaxValue");
  return value != nullptr || maximum != nullptr || saved;
}

void YValueEditor::LoadState(YXMLItem& node) {
  YControl::LoadState(node);
  if (node.HasAttribute("selected")) {
    // A stored index comes from outside: one past the steps would show past an enumeration's names.
    const std::int32_t steps = value != nullptr ? value->GetStepCount() : 0;
    // With 4 steps a stored 9 becomes 3. The maximum is not touched on this path.
    if (steps >= 1) value->SetIndex(std::clamp(node.GetAttribute().AsInt32(), 0, steps - 1));
  } else {
    if (value != nullptr) {
      YXMLItem* item = node.FindSubItem(YString::Literal("Value"));
      // Without a "Value" item the value reads from the node itself.
      value->Store(YStoreContext{0, item != nullptr ? item : &node});
    }
    if (maximum != nullptr) {
      YXMLItem empty;
      YXMLItem* item = node.FindSubItem(YString::Literal("MaxValue"));
      // The maximum falls back to an empty item instead of the node, whose data would be the
      // value's.
      maximum->Store(YStoreContext{0, item != nullptr ? item : &empty});
    }
  }
  // Refreshed only after both ends are loaded, so the order check never compares a new end with an
  // old one.
  Actualise();
  Fire(Events().StateRestored);
}

// Calls SetDefault directly rather than ResetBoth, which would fire the changed event itself;
// listeners get StateRestored.
void YValueEditor::ResetSavedState() {
  YControl::ResetSavedState();
  if (value != nullptr) value->SetDefault();
  if (maximum != nullptr) maximum->SetDefault();
  Actualise();
  Fire(Events().StateRestored);
}
