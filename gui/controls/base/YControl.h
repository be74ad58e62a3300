#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/events/YTrackedObject.h"
#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YRect.h"
#include "foundation/graphics/YRegion.h"
#include "foundation/graphics/YSize.h"
#include "foundation/memory/YOwnedObjectSlot.h"
#include "foundation/text/YCaption.h"
#include "foundation/text/YString.h"
#include "gui/controls/base/ChildHitTable.h"
#include "gui/controls/base/StretchFlags.h"
#include "gui/controls/base/YCollapseRef.h"
#include "gui/controls/base/YControlEvents.h"
#include "gui/controls/base/YControlFlagSet.h"
#include "gui/controls/base/YControlGeometry.h"
#include "gui/controls/base/YControlInputState.h"
#include "gui/controls/base/YControlLook.h"
#include "gui/controls/base/YControlTreeLinks.h"
#include "gui/styles/YStyledControl.h"
#include "gui/windows/YInputEvent.h"
#include "gui/windows/YWindowClient.h"
#include "platform/windows/NativeWindows.h"
#include "values/editing/YParameterControl.h"

class YButton;
struct YCursorImage;
class YDrawer;
class YKnob;
class YStringList;
class YStyle;
class YWindowSystem;
class YWindowsModule;
class YWindowPaintTarget;
class YControlDeletionWatch;
struct RectPlacement;
class ControlDispatchScope;
class YLayout;
class YValue;
class YXMLItem;
struct YHelpExport;

// An object that hangs on a control without being one (a preset bar, a copy button); the control
// owns it and hands it its colour.
class YAttachedObject : public YOwnedObjectSlot::Object {
 public:
  YControl* GetControl() const { return control; }
  std::uint32_t GetColor() const { return color; }
  // Objects that keep their own colour are not recoloured when attached.
  virtual bool KeepsOwnColor() const { return false; }
  virtual void UpdatePlacement() {}
  // Objects that hold one switch under a name may take part in the control's saved state.
  virtual bool AllowsSavingState() const { return false; }
  virtual YString GetStateName() const { return {}; }
  virtual bool GetStateValue() const { return false; }
  // Stores a loaded value that differs and marks it changed.
  virtual void SetStateValue(bool) {}
  // Listed in the control's help window while its help flag is on (as it is when made).
  const YString& GetHelpText() const { return helpText; }
  void SetHelpText(const YString& text) { helpText = text; }
  bool ShowsHelp() const { return showsHelp; }
  void SetShowsHelp(bool on) { showsHelp = on; }

 protected:
  void SetColor(std::uint32_t value) { color = value; }

 private:
  friend class YControl;
  YControl* control = nullptr;
  std::uint32_t color = 0;
  YString helpText;
  bool showsHelp = true;
};

// The base of every control, panel and top-level window of the editor. Controls form a tree that
// the window (its root) owns; a control made under the desktop control is a window of its own.
// Everything here runs on the host's GUI thread. Its state is kept by job in the bases after the
// interfaces (tree links, geometry and layout attributes, look, input routing, flags): each base's
// header shows what a control may read and set of that job, and only the control writes its fields.
class YControl : public YTrackedObject,
                 public YStyledControl,
                 public YWindowClient,
                 public YParameterControl,
                 public YControlTreeLinks,
                 public YControlGeometry,
                 public YControlLook,
                 public YControlInputState,
                 public YControlFlagSet {
 public:
  // Draw state bits.
  static constexpr std::uint8_t kDrawEnabled = 0x01;
  static constexpr std::uint8_t kDrawFocused = 0x02;
  static constexpr std::uint8_t kDrawHovered = 0x04;
  static constexpr std::uint8_t kDrawPressed = 0x08;
  // Resize edges.
  static constexpr std::uint8_t kEdgeLeft = 0x01;
  static constexpr std::uint8_t kEdgeRight = 0x02;
  static constexpr std::uint8_t kEdgeTop = 0x04;
  static constexpr std::uint8_t kEdgeBottom = 0x08;
  // Attachment kinds.
  enum AttachmentKind : std::int32_t { kNoAttachment = 0, kBorrowed = 1, kOwned = 2 };
  // Four characters in memory order.
  static constexpr std::uint32_t Tag(const char (&text)[5]) {
    return std::uint32_t(std::uint8_t(text[0])) | std::uint32_t(std::uint8_t(text[1])) << 8 |
           std::uint32_t(std::uint8_t(text[2])) << 16 | std::uint32_t(std::uint8_t(text[3])) << 24;
  }

  YControl(YControl* parent, const YString& name);
  ~YControl() override;
  YControl(const YControl&) = delete;
  YControl& operator=(const YControl&) = delete;

  // The forty-five operations, in their order.
  virtual void* QueryExtension() { return nullptr; }
  virtual void PresetHook() {}
  // Takes the control's attributes from a GUI description node (an absent attribute leaves its
  // property), then builds the node's elements as children of this control, in document order.
  // Overrides call this first. An element's failure passes on; the children built before stay.
  virtual void ReadDefinition(YXMLItem& node);
  virtual void OnParentDestroying() {}
  virtual void CommitPlacement();
  virtual void AdjustMinimalSize(YSize&) {}
  virtual void GetContentSize(std::int32_t& width, std::int32_t& height) {
    width = 0;
    height = 0;
  }
  // Direction 0: the content height for a width; 1: the width for a height.
  virtual std::int32_t ComputePlasticSize(std::int32_t direction, std::int32_t length);
  virtual void OnSizeChanged(YSize, YSize) {}
  std::uint8_t GetDrawState() const override;
  virtual bool PaintBackground(YDrawer& drawer);
  virtual void Paint(YDrawer&) {}
  // Whether painting the control copies over every pixel of the rectangle (its own coordinates),
  // so that nothing drawn there before shows: a window that does needs no cleared surface first.
  virtual bool CopiesOver(const YRect&) { return false; }
  void Invalidate() override;
  virtual void Actualise() { Invalidate(); }
  virtual std::int32_t WantsMouseWheel() { return 0; }
  // Pixels of this control per pixel of the design it was laid out in, for a tree drawn at a zoom
  // of its own (an editor whose controls are placed at the zoom's size): what a drag measures its
  // movement in. 0 for none, as the parent answers: the window's scale is the design's.
  virtual double GetDesignScale() const { return parent != nullptr ? parent->GetDesignScale() : 0.0; }
  // The look the help export's pictures want (expanded, enabled), here and below; a control whose
  // pictures want its values at their defaults keeps its own until PutBackAfterRestore.
  virtual void Restore();
  // The pictures Restore was for are taken: what it changed of the values goes back, here and
  // below. The look stays restored.
  virtual void PutBackAfterRestore();
  virtual void OnRestored() {}
  virtual std::int32_t PreFilterEvent(YControl* child, YInputEvent* event);
  virtual std::int32_t OnUnhandledEvent(YInputEvent* event);
  virtual std::int32_t OnEvent(YInputEvent* event);
  // Asks the user first when the window has the ask-before-closing flag.
  virtual bool QueryClose();
  virtual void OnCollapsedChanged(const YCollapseRef&) {}
  // Drag and drop between controls: would the control take a drop of the source here, and take
  // it (non-zero: taken). Points are the asked control's own; the base asks its parent, the top
  // control answers 0.
  virtual std::int32_t OnDragOver(YControl* source, const YString& data, YPoint point);
  virtual std::int32_t AcceptDrop(YControl* source, const YString& data, YPoint point);
  // Told to the source when its drag ended; the target is null for a drag cancelled by Escape.
  virtual void OnDragFinished(YControl* /*target*/, const YString& /*data*/, YPoint /*point*/, bool /*accepted*/) {}
  // A standard cursor id; -1 lets the control behind decide.
  virtual std::int32_t GetCursorShape(YPoint point);
  virtual void OnWindowClosed();
  virtual void OnWindowHidden();
  virtual void StartResize(YPoint point, std::uint8_t edges);
  virtual YSize ConstrainResize(YSize proposed) { return proposed; }
  virtual std::int32_t GetResizeBorderWidth() { return resizeBorderWidth; }
  virtual std::int32_t AcceptFiles(const YStringList& files, bool drop);
  // Saved state: the user-visible state (collapsed, window place and size, attached switches,
  // named children) in a node the caller gives. True when something was written.
  virtual bool SaveState(YXMLItem& node);
  virtual void LoadState(YXMLItem& node);
  // For the built-in help: "info" with the help text when there is one; classes add their own.
  virtual void ExportHelp(YXMLItem& node);
  // The HTML help export's hook, called while an export runs: a control that opens windows exports
  // them here. The base has none.
  virtual void ExportSubWindowHelp(YHelpExport&) {}
  // The developer's view of the tree under this control, written to ControlStructure_<name>.xml
  // in the framework's temporary folder; a failure shows an error box (ControlStructureExport.cpp).
  void ExportControlStructure();
  void WriteControlStructure(YXMLItem& node);
  // Resets the named children that take part in the state.
  virtual void ResetSavedState();
  // The GUI part of presets: the state under "state", with the sub-control state forced on. 0 when
  // the preset header step refuses.
  virtual std::int32_t StorePreset(YXMLItem& node);
  // Loads "state" without moving, resizing or collapsing the window.
  virtual bool RestorePreset(YXMLItem& node);

  // The window state file "Window_<name>.winstate" in the per-user data folder; the name keeps only
  // [A-Za-z0-9_.-] (others become '_') and no leading dot, so it never leads out of the folder.
  YString GetWindowStateFileName() const;
  // 0 when written, 1 on a failure; never raises.
  std::int32_t SaveWindowStateFile();
  // 0 when read and applied, 1 when there is no file or it failed; never raises.
  std::int32_t LoadWindowStateFile();
  // On close: the state file of a window with "autosavestate" (and, with the acceptance switch,
  // only for the results 0 and 1).
  void AutoSaveWindowState();
  // The common first step of storing a preset; false stops it. Until presets install theirs every
  // store goes on.
  using PresetHeaderHook = bool (*)(YControl& control, YXMLItem& node);
  static void SetPresetHeaderHook(PresetHeaderHook hook);

  // Starts the one drag of the process: the control under the pointer gets the pointer events from
  // now on. Never raises.
  static void StartDragDrop(YControl* source, const YString& data);
  // The release over the target: the target is offered the drop, the source told the answer, and
  // the pressed and capture state of both is cleared. Without a drag only the target's. Never raises.
  static void FinishDragDrop(YControl* target, const YInputEvent& release);

  // Dialog buttons. A row along the bottom edge, laid out before the control's older layouts:
  // "Ok" (1) and "Cancel" (2), the default chosen by the selector (0 Ok, 1 Cancel, else none);
  // returns Cancel. A wide caption with content replaces the short one where it fits.
  YButton* AddOkButton(std::int32_t defaultSelector, YButton** okButton = nullptr,
                       const YCaptionRef* okWideCaption = nullptr, const YCaptionRef* cancelWideCaption = nullptr);
  // "Close" (1), the default.
  YButton* AddCloseButton(const YCaptionRef* wideCaption = nullptr);
  // One button in the last layout.
  YButton* AddDialogButton(const YCaptionRef& caption, std::int32_t modalValue, bool isDefault);

  // Tree.
  bool IsWindow() const { return window == this; }
  bool IsDesktop() const { return HasFlag(flags::kDesktop); }
  // Whether root is this control or one of its ancestors.
  bool IsInSubtreeOf(const YControl* root) const;
  YControl* GetWindow() const { return window; }
  void SetClientControl(YControl* child);
  // Children in ascending order key; children with equal keys keep their order.
  void SortChildren();
  // True when the window's focused control was among the deleted controls.
  bool DeleteChildren(std::int32_t first);
  void Reparent(YControl* newParent);
  std::int32_t CountDescendants() const;
  YString GetPathName(std::int32_t maximalLength) const;
  // Shows this control's window, writes it into the running help export through the help service
  // and closes it again, however the export of it ends.
  void ShowHelpPage(YHelpExport& help, const YString& topic, std::int32_t placement);

  // Attachments: sixteen tagged entries.
  void SetAttachment(std::uint32_t tag, void* object, AttachmentKind kind, bool owned);
  void* GetAttachment(std::uint32_t tag) const;
  // Frees the tag's entry, deleting an object it owns.
  void ReleaseAttachment(std::uint32_t tag);
  // The entry that holds the tag, or -1.
  std::int32_t FindAttachmentEntry(std::uint32_t tag) const;
  void AttachObject(std::unique_ptr<YAttachedObject> object);
  // Hands an attached object back (null when it is not attached here); the caption is made again.
  std::unique_ptr<YAttachedObject> DetachObject(const YAttachedObject* object);
  const std::vector<std::unique_ptr<YAttachedObject>>& GetAttachedObjects() const { return attachedObjects; }

  // Flags.
  // The kEndOnDeactivation flag of new controls; off until the product turns it on.
  static void SetEndOnDeactivationDefault(bool on);

  // Geometry, in pixels of the window. The size getters are final: layout and hit tests call them
  // on every control of a pass.
  YSize GetSize() const final { return size; }
  YSize GetEffectiveSize() const {
    if (!IsCollapsed()) return size;
    return {std::max(size.width, collapsedSize.width), collapsedSize.height};
  }
  YSize GetCollapsedSize() const final { return collapsedSize; }
  YSize GetMinimalSize() const final { return minimalSize; }
  // Places the control in the window: its window position, and its frame and visible rectangles
  // over its whole size, cut by the parent's visible rectangle. The layout pass does more.
  void Place(YPoint positionInParent, YSize newSize);
  // Stores the size; in a laid-out window it places again what the change moves: the parent of
  // its client control, else the control itself; a window is laid out again and kept inside the
  // work area of its monitor.
  void SetSize(YSize newSize);
  // Inline: every paint pass asks it of every control.
  bool IsShown() const {
    const YSize effective = GetEffectiveSize();
    return effective.width > 0 && effective.height > 0 && IsVisibleInTree();
  }

  // Visibility, enabling, collapsing.
  bool SetVisible(bool show) override;
  void SetEnabled(bool enable) override;
  bool IsVisibleInTree() const {
    for (const YControl* control = this; control != nullptr; control = control->parent)
      if (!control->HasFlag(flags::kVisible)) return false;
    return true;
  }
  bool IsEnabledInTree() const;
  void SetCollapsed(const YCollapseRef& ref);
  void ToggleCollapsed();
  bool IsCollapsed() const final { return *collapsedState != 0; }
  std::uint8_t* GetOwnCollapsedByte() { return &ownCollapsed; }
  // Joins the other control's collapse group: both follow one collapsed byte from now on.
  void JoinCollapseGroup(YControl& other);

  // Captions, style.
  void SetCaption(const YString& text, std::int32_t type);
  void SetCaptionType(std::int32_t type);
  YCaptionRef GetCaption() const;
  // A caption object of its own, not only a caption text.
  bool HasCaptionObject() const { return caption != nullptr; }
  void SetCaptionObject(const YCaptionRef& caption);
  std::int32_t GetCaptionType() const override { return captionType; }
  // The window's style instance for its scale; null when neither window nor desktop has one.
  YStyle* GetStyle() const;
  // The style the control's window is given, else its module's default style; unscaled.
  YStyle* GetBaseStyle() const;
  void SetStyle(YStyle* style);
  void AdoptStyle(YControl* other);
  std::uint32_t GetColorize() const override;
  // 0 to 6 and above 6: the control types whose colourising follows each switch.
  static void SetColorizeSwitches(bool lowTypes, bool highTypes);
  std::int32_t GetBackgroundKind() const;
  bool TestWindowStyleFlags(bool second) const;
  bool ShowsCollapseButton() const;
  void SetHelpText(const YString& text);

  // Knobs with labels (defined with the knob): a knob under this control labelled by the caption,
  // put into the innermost layout, or into a new two-column grid across both columns.
  YKnob* AddLabeledEditor(const YCaptionRef& caption, const YString& name, YValue* value, bool ownsValue);
  // A knob labelled by the text, not put into a layout.
  static YKnob* CreateLabeledKnob(YControl* parent, const YString& label, const YString& name, YValue* value,
                                  bool ownsValue);
  // Into the innermost layout, which the control must have.
  YKnob* AddLabeledKnob(const YString& label, const YString& name, YValue* value, bool ownsValue);

  // Caption-bar actions.
  void ToggleMaximize();
  void RestoreWindowSize();
  void MaximizeWindow();
  void MinimizeWindow();
  void CloseFromCaptionBar();
  void OnCollapseCheckBox(YControlEventArgs& args);
  // A check box's switched state; other controls are never switched on.
  virtual bool IsSwitchedOn() const { return false; }

  // Routing.
  std::int32_t DispatchEvent(YInputEvent* event);
  std::int32_t SendEvent(YInputEvent* event, bool redispatch);
  std::int32_t InjectEvent(YInputEvent* event) { return DispatchEvent(event); }
  std::int32_t ForwardEvent(YControl* target, YInputEvent* event);
  void SetFocus();
  bool HasFocus() const { return window->focusedControl == this; }
  bool AcceptsFocus() const;
  void FocusNext();
  void FocusPrevious();
  void BuildTabRing();
  void SetCapture();
  YControl* HitTestChild(YPoint point, bool forMouse) const;
  // A changed flag the hit test reads leaves the parent's table of its children stale; one a
  // layout reads counts as a change of a layout input.
  void SetFlag(flags::Bit bit, bool on) {
    if (!YControlFlagSet::SetFlag(bit, on)) return;
    if (DecidesHit(bit)) HitFlagChanged(bit);
    if (DecidesLayout(bit)) LayoutInputChanged();
  }
  YControl* GetDeepestControlAt(YPoint point, bool forMouse);
  void OnMouseLeave();
  void ClearInputState();
  void UpdateMouseHover() override;
  std::uint8_t GetKeyModifiers() const;
  YPoint GetCursorPosition() const;
  YControl* FindActiveModalWindow() const;
  // True when a control under the pointer took the files.
  bool OnFilesDropped(const YStringList& files) override;
  void ShowHelpFor(std::int32_t mode, YControl* target);
  YControl* GetFocusedControl() const { return window->focusedControl; }
  // The shortcut table: a matching key down posts the handler's call, with the key and the held
  // modifiers, to the GUI queue.
  template <class Object, class Class, class Result>
  void AddShortcut(std::int32_t key, std::uint8_t modifiers, bool allowExtraModifiers, bool windowLevel,
                   Object* target, Result (Class::*method)(YShortcutRecord&)) {
    YShortcutEntry entry{key, modifiers, allowExtraModifiers, windowLevel,
                         std::make_unique<YControlShortcutEvent>(*events)};
    entry.handler->AddHandler(key, modifiers & YShortcutRecord::kKeyModifiers, allowExtraModifiers, entry.GetKind(),
                              nullptr, false, target, method);
    events->Shortcuts.push_back(std::move(entry));
  }
  YControlEvents& Events() { return *events; }

  // Window move, resize and cursor.
  std::uint8_t HitTestResizeBorder(YPoint point);
  void StartMove(YPoint point);
  void ComputeResizeRect(YPoint point);
  bool ContinueWindowDrag(YPoint point);
  bool EndWindowDrag(YPoint point);
  void UpdateCursor(YPoint point);
  YControl* HitTestNextSibling(YPoint point, bool forInput) const;
  YPoint GetScreenCursorPosition() const;
  YPoint GetCursorPositionInControl() const;
  YPoint SetCursorPosition(YPoint point, YPoint fallback, bool keep);
  void OnMouseEnter();
  void OnPointerLeftWindow() override;
  // While set the window shows no resize borders and is neither moved nor resized.
  bool IsWindowMaximized() const { return window->maximized; }
  bool IsWindowMinimized() const { return window->minimized; }
  // Fills the work area, remembering the rectangle; off puts it back.
  void SetMaximized(bool on);
  // "TabletMode": warping the pointer is off.
  static void SetTabletMode(bool on);
  // "EnablePluginKeyboardInput".
  static void SetPluginKeyboardInput(bool on);

  // The native window: made, shown and given its rectangle; the top-level window operations that
  // build on it come with the windows.
  bool HasNativeWindow() const { return HasFlag(flags::kHasNativeWindow); }
  bool CreateNativeWindow(const YRect& screenRect, bool child);
  void DestroyNativeWindow();
  void ShowNativeWindow();
  bool IsWindowShown() const;
  YPoint GetScreenPosition() const { return screenPosition; }
  void SetScreenPosition(YPoint point) { screenPosition = point; }
  void ResizeWindow(YSize newWindowSize);
  void ApplyWindowRect();
  void CloseWindow();
  void EndModal(std::int32_t result);
  void ActivateWindow() override;
  void SetOwnerWindow(YControl* owner);
  // Top-level windows (YControlWindow.cpp). A position with a coordinate above 0 is taken, and
  // then a width of 2 or more with its height, scaled; else the layout decides.
  void CreateTopLevelWindow(YControl* owner, const YString& title, bool taskBar, YPoint at, YSize requested,
                            bool hostedChild);
  // For a control that already is its own root (the editor root).
  bool CreateNativeWindow(bool taskBar, bool hostedChild);
  // Embeds the native window into the host's window (0: back to a window of its own).
  void SetHostWindow(platform::NativeWindowId host, std::int32_t argument);
  void ShowWindow();
  // Modeless dialog.
  void Show();
  // The modal result; 2 without a native window, or when the window was destroyed meanwhile
  // (then nothing of the control is touched again: callers re-check theirs).
  std::int32_t ShowModal();
  std::int32_t ShowModalAtCursor();
  void HideWindow();
  bool IsInActiveModalChain() const override;
  bool EndDialogOnPressBelow() override;
  // A dialog that a press in a window below it ends (a transient one, as a value's entry).
  virtual bool EndsOnPressBelow() const { return false; }
  bool IsStandaloneWindow() const;
  void SetFixedSize(YSize fixed);
  YSize GetScreenWorkAreaSize() const;
  void MoveWindowOnScreen(YPoint point);
  // Centred under (or on) the anchor, pulled into the anchor window's work area.
  void PlaceNextTo(YControl* anchor, bool below);
  // The layout pass: measured bottom-up, placed top-down, a window centred once.
  virtual void LayoutWindow();
  void UpdatePlacementTree();
  void ComputeMinimalSizes();
  virtual void UpdatePlacement();
  void ArrangeChildren();
  void RefreshLayout();
  void InvalidateLayout();
  void GrowToMinimalSize(bool grow);
  void ResetLayoutSizes();
  void Rescale(double oldScale, double newScale);
  // A plastic size near the aspect of the work area: raises width and height to it.
  void PlasticAdaptSize(std::int32_t& width, std::int32_t& height);

  // Layout attributes and the layouts that arrange the children.
  // The effective border: per axis the larger of the layout border and the style's least one.
  void ComputeBorder();
  bool IsPlastic() const { return HasFlag(flags::kPlastic); }
  // A label named after the child with "Label" appended, then the child, into the container's
  // last layout (a two-column grid when it has none): one label-and-control pair per row. The
  // child takes the extra width and records the label. Returns the label.
  static YControl* AddLabelledControl(YControl& container, const YString& text, YControl& child);
  void DeleteLayouts();
  // kStretchesWidth: the control can use extra width; kStretchesHeight: extra height (its client
  // control's and its layouts' answers).
  virtual std::uint8_t GetCustomGUIFlags();
  // Takes position and size inside the rectangle a layout gives, by its layout attributes.
  void PlaceInRect(const YRect& rect);
  // Takes what PlacementInRect gave (RectPlacement.h), for a layout that computed it inline.
  void TakePlacement(const RectPlacement& placed);
  // Asks for the cache lines a layout pass reads of the control (its parent link and sizes lie
  // together, its flags and collapsed state together), for a sweep over many controls to call
  // some controls ahead.
  void PrefetchLayoutFields() const {
    __builtin_prefetch(&parent);
    __builtin_prefetch(&layoutPlacement);
    __builtin_prefetch(&flagBytes);
    __builtin_prefetch(&collapsedState);
  }

  // Invalidation and painting. Areas are in the control's own coordinates with inclusive edges.
  void InvalidateRect(const YRect& rect);
  // Adds the area to the control's pending paint area, on the GUI thread; false when empty, in an
  // OpenGL window or already pending.
  bool PaintRect(const YRect& rect);
  bool PaintWhole();
  void UpdateWindowNow();
  void RepaintNow();
  // The two passes of the paint dispatch: pending areas become paint clips down the tree, then
  // each shown control is painted inside its clip.
  void PropagatePaintArea(const YRect* rect);
  void PaintTree();
  // Forgets every pending area of the tree below.
  void DropPendingPaintAreas();
  // An OpenGL window is repainted whole.
  bool IsOpenGLWindow() const { return window->HasFlag(flags::kOpenGLWindow); }
  YWindowPaintTarget* GetPaintTarget() const { return window->paintTarget.get(); }
  void SetPaintTarget(std::unique_ptr<YWindowPaintTarget> target);
  // The window's dirty rectangle: window coordinates, right and bottom edges exclusive.
  YRect GetDirtyRect() const;
  // A window just given an OpenGL context: a fresh paint target, and whole-window repainting
  // unless the set-up left it a frame buffer of its own.
  void BindOpenGLWindow(bool repaintWhole) override;
  bool IsDirty() const;
  YRect GetPendingPaintArea() const;
  YRect GetPaintClip() const;
  bool IsPaintPending() const;
  bool IsPaintAreaValid() const { return paintAreaValid; }

  // YStyledControl.
  std::int32_t GetFontIndex() const override { return fontIndex; }
  std::int32_t GetLookKind() const override { return controlType; }
  bool HasTextShadow() const override { return HasFlag(flags::kTextShadow); }
  bool IsUpperCase() const override { return HasFlag(flags::kUpperCase); }
  bool HasInvertedText() const override { return invertedText; }
  void SetInvertedText(bool on) override { invertedText = on; }
  bool InvertsColors() const override { return false; }
  bool HasWindowFrame() const override { return IsWindow(); }
  std::int16_t GetValueAlpha() const override { return -1; }
  std::int16_t GetValueColorize() const override { return -1; }
  void SetHeight(std::int32_t height) override { Store(size, {size.width, height}); }
  void SetMinimalHeight(std::int32_t height) override { Store(minimalSize, {minimalSize.width, height}); }
  YStyledControl* GetStyledParent() const override { return parent; }
  YWindowClient* GetWindowClient() const override;

  // YWindowClient: what the window system calls on a window.
  YAttachmentSlots& GetAttachments() override { return attachments; }
  std::int32_t GetSurfaceWidth() const override { return size.width; }
  std::int32_t GetSurfaceHeight() const override { return size.height; }
  void InvalidateAll() override;
  void PerformPaintDispatch(YBitmap& backBuffer) override;
  bool CanPaintThroughDrawer() const override { return true; }
  void PaintThroughDrawer(YDrawer& surface, bool whole) override;
  void FlushInvalidation() override;
  void OnScaleChanged(double oldScale, double newScale) override { Rescale(oldScale, newScale); }
  void OnCloseRequest() override;
  std::int32_t GetModalResult() const override { return modalResult; }
  void SetModalResult(std::int32_t result) override { modalResult = result; }
  YControl* GetControl() override { return this; }
  YWindowFlags GetWindowFlags() const override;
  void SetWindowPosition(std::int32_t x, std::int32_t y) override { screenPosition = {x, y}; }
  std::int32_t DispatchEvent(const YInputEvent& event) override;
  std::int32_t SendEvent(YControl* target, const YInputEvent& event, bool redispatch) override;
  YControl* GetDeepestControlAt(std::int32_t x, std::int32_t y) override;
  void OnNativeResize(std::int32_t width, std::int32_t height) override;
  void OnCaptureLost() override;
  std::int32_t ScaleLength(std::int32_t length) const override;
  void SetCursorPosition(std::int32_t x, std::int32_t y) override;

  // The window system of the control's window, null without one.
  YWindowSystem* GetWindowSystem() const;
  // The work area of the monitor of a window (null: the primary one); never empty.
  YRect GetLayoutWorkArea(const YControl* onMonitorOf) const;
  // Debug check: no focus, hover or capture pointer of the window leads out of its tree.
  bool InputPointersAreValid() const;

 protected:
  // Fires a control event at once with this control; its handlers may delete the control.
  bool Fire(YControlEvent& event, YPoint point = {});
  bool Post(YControlEvent& event, YPoint point = {});

 private:
  friend class YDesktop;
  friend class YWindowPaintTarget;
  friend class YControlDeletionWatch;
  YControl(YWindowsModule* desktopModule);

  void ResetToDefaults();
  void HitFlagChanged(flags::Bit bit);
  // This control's place, visibility, enabling or membership among its siblings changed.
  void HitRectChanged() {
    if (parent != nullptr) parent->childHits.MarkStale();
  }
  const ChildHitTable& GetChildHits() const;
  void ClearAttachments();
  bool IsFlagChainEnabled() const;
  // Whether a child the mouse's hit test found is shown, as IsShown, without walking up again
  // when the route already knows this control's chain.
  bool IsShownOnRoute(const YControl& hit, std::uint32_t hitAt, ControlDispatchScope& scope) const;
  YControl* HitTestChild(YPoint point, bool forMouse, const ControlDispatchScope* scope) const;
  // The walks of the layout pass below its entries, which keep the window's style for them.
  void MeasureTree();
  void PlaceTree();
  // The steps of a walk with the style it asked for once.
  void ComputeBorder(YStyle* scaled);
  void ArrangeChildren(YStyle* scaled);
  // A mouse event's route from this control down, under the dispatch scope of its window.
  std::int32_t RouteMouse(YInputEvent* event, ControlDispatchScope& scope);
  // One level of the route before its child: answered there (nothing more of this level runs),
  // done (delivered here or held by the filter), or routed on to `next`.
  enum class MouseStep : std::uint8_t { kAnswered, kDone, kRoutedOn };
  MouseStep StepMouse(YInputEvent* event, ControlDispatchScope& scope, std::int32_t& result, YControl*& next);
  // Whether input handlers listen here; the bit on the control spares the route reading the
  // handler list of every level.
  bool ListensToInput() const { return inputHandlersJoined && events->Input.HasHandlers(); }
  // Whether the base's PreFilterEvent does anything with a mouse event of the kind here (beside it).
  bool BaseFilterActs(std::int32_t mouseType) const;
  // The input handlers before the route; true when they took the event or deleted the control.
  bool FireInputFirst(YInputEvent* event);
  // The event delivered to this control as the end of its route, and the cursor updated.
  std::int32_t DeliverMouseHere(YInputEvent* event);
  bool InFrame(YPoint windowPoint) const;
  bool RepaintsOnPressAndHover() const;
  void DeliverBefore(YInputEvent* event);
  void DeliverAfter(YInputEvent* event);
  // Deliver's part for the pointer's enter and leave.
  std::int32_t DeliverHoverChange(YInputEvent* event);
  // What a leave does after OnEvent: the held buttons released, the hover look repainted.
  void FinishLeave();
  // The pointer's enter or leave (the event's kind) delivered here.
  void DeliverPointerChange(std::int32_t type);
  std::int32_t Deliver(YInputEvent* event);
  std::int32_t Tail(YInputEvent* event, std::int32_t result);
  // OnEvent's defaults: a right release offers the help menu, Tab, Escape and the arrows move the
  // focus (or cancel a drag, close the window), an activation goes on to every child.
  std::int32_t OfferHelpMenu();
  std::int32_t MoveFocusOnKey(const YInputEvent& event);
  void PassActivation(YInputEvent* event);
  bool RunShortcut(YInputEvent* event, bool windowLevel);
  bool MatchesShortcut(YInputEvent* event, bool windowLevel) const;
  void TrackHover(YPoint point, YControl* hit, const ControlDispatchScope& scope);
  void ReleaseCaptureChain();
  void ClearWindowInput();
  bool FocusIsInside() const;
  void MoveFocusAfter(bool includeSelf);
  bool WalkRing(bool forward);
  void ForgetSubtree(YControl* removed);
  static bool ContainsPoint(const YControl& control, YPoint localPoint);
  void ShowCursorId(std::int32_t id, YCursorImage* image);
  void ApplyResize();
  // An event of the type with the pointer's position in the window and the key modifiers.
  YInputEvent MakePointerEvent(std::int32_t type) const;
  // The caption-bar actions' common part: nothing unless the window is native and resizable;
  // else the capture goes, the window is maximised or not, and no drag is left running.
  void ApplyMaximized(bool on);
  // The control's origin in its parent's coordinates, by how it is placed.
  YPoint OriginInParent() const;
  void MoveToScreenCentre();
  // The root part of becoming a top-level window, and the native window made for it.
  void BecomeRoot();
  bool MakeNativeWindow(bool taskBar, bool hostedChild);
  void HideWithOwner(bool keepWish);
  // LoadState's window part: maximised, or the saved place pulled into its monitor's work area.
  void LoadWindowPlacement(YXMLItem& node);
  // The paint passes' steps down the tree, under the paint lock the public call took.
  void PropagateHeldPaintArea(const YRect* rect);
  void DropHeldPendingPaintAreas();
  // The window's recorded areas into its pending and dirty areas, under the paint lock.
  void MergeRecordedAreas() const;
  // Whether the control is shown in a laid-out native window painted in software; a yes is kept
  // while the tree state count stays, so a control invalidated every frame walks up the tree once.
  // The owner's thread of the paint target only.
  bool IsReadyToPaint();
  void AddReadyArea(const YRect& rect);
  // An invalidation from another thread than the paint target's owner: only the window's part,
  // under the paint lock.
  void InvalidateElsewhere(const YRect& rect);
  // A control moved while an area of it waits for painting: it is painted at the new place, so
  // the window repaints and presents it there too (it has the old place already).
  void RecordPendingAreaAtNewPlace();
  // Its visible rectangle or window position is about to change.
  void ForgetPaintPlace() { paintReadyAt = ~0u; }

  // First, beside the input state and flag bytes of the bases: what every level of the mouse's
  // route reads, so a control it passes costs few cache lines.
  std::uint8_t ownCollapsed = 0;
  // The innermost running watch of this control; the destructor marks them all.
  YControlDeletionWatch* deletionWatches = nullptr;
  YControl* window = this;
  std::uint8_t* collapsedState = &ownCollapsed;
  mutable ChildHitTable childHits;
  YAttachmentSlots attachments{};
  struct AttachmentHolder {
    std::int32_t kind = kNoAttachment;
    bool owned = false;
  };
  std::array<AttachmentHolder, 16> holders{};
  YStyle* style = nullptr;
  YControl* nextInCollapseGroup = nullptr;
  std::unique_ptr<YCaptionRef> caption;
  std::vector<std::unique_ptr<YAttachedObject>> attachedObjects;
  YControlEvents* events;
  std::int32_t modalResult = 0;
  YPoint screenPosition;
  bool maximized = false;
  bool minimized = false;
  // The window's dirty area (window coordinates) waits for the next flush.
  bool dirty = false;
  YRegion dirtyRegion;
  // What an invalidation on the GUI thread reads and writes, side by side: the tree state count at
  // which IsReadyToPaint last said yes to a control showing some of itself, with the window's
  // paint target, the visible rectangle it found (kEmpty when nothing shows) and that rectangle in
  // window coordinates (any change of the visible rectangle or the window position forgets the
  // yes). Not aligned to a cache line of its own: that padding moved the fields the mouse's route
  // reads apart.
  std::uint32_t paintReadyAt = ~0u;
  bool paintPending = false;
  bool paintAreaValid = false;
  YRect pendingPaintArea{0, 0, -1, -1};
  YRect readyVisibleRect{0, 0, -1, -1};
  YRect readyWindowRect{0, 0, -1, -1};
  YWindowPaintTarget* readyTarget = nullptr;
  YRect paintClip{0, 0, -1, -1};
  // Another thread invalidated it since its last paint pass.
  std::atomic<bool> pendingElsewhere{false};
  // A window's pending areas one by one (window coordinates): each is painted on its own.
  YRegion pendingRegion;
  std::unique_ptr<YWindowPaintTarget> paintTarget;
  // Keeps ApplyWindowRect from re-entering itself through window-system callbacks.
  std::atomic<std::int32_t> windowRectGuard{0};
};

// The child order: negative when a's order key is below b's, positive above, 0 when equal.
std::int32_t CompareChildOrderKey(const YControl* a, const YControl* b);
