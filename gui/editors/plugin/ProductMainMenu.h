#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/YString.h"

class YMultiParameter;
class YPluginGUIEditor;

// The pop-up menu of the product editor as an ordered list of rows, built afresh each time it
// opens from the current options, and the commands its rows run. GUI thread only.
class ProductMainMenu {
 public:
  // Command numbers of the rows.
  enum Command : std::int32_t {
    kZoom50 = 0,
    kZoom75 = 1,
    kZoom100 = 2,
    kZoom150 = 3,
    kZoom200 = 4,
    kWebsite = 200,
    kDocumentation = 201,
    kContactSupport = 202,
    kPresetsFolder = 203,
    kVersionCheck = 204,
    kScreenshot = 210,
    kCopySettings = 220,
    kShowEqualizerGraph = 230,
    kPasteSettings = 221,
    kGPUAcceleration = 300,
    kSleepOnSilence = 301,
    kSleepStatus = 302,
    kTabletMode = 303,
    // Plus the number of the definition's switch entry, from 0.
    kFirstSwitch = 1000,
    // Plus the level.
    kFirstOversampling = 2000,
  };
  // The publisher's site that the web page and the version check are under.
  static constexpr const char* kPublisherSite = "https://kelvory.com";
  static constexpr const char* kVersion = "1.0";

  struct Item {
    YString caption;
    // The standard icon's name; empty for a separator.
    YString icon;
    std::int32_t command = -1;
    bool enabled = true;
    bool IsSeparator() const { return icon.IsEmpty(); }
  };

  explicit ProductMainMenu(YPluginGUIEditor& editor) : editor(editor) {}

  // The rows of the definition's "menu" entries first (a multiparameter switch, or the
  // oversampling levels), then the editor's own. An entry without "target" raises the reader's
  // message; a number outside the multiparameters lists nothing.
  std::vector<Item> BuildItems() const;
  // Shows the rows modally (through the modal runner) and runs the chosen one; a failure's message
  // goes to the error box.
  void Show();
  // Unknown numbers do nothing.
  void RunCommand(std::int32_t command);

  // The zoom rows' percentages, in row order.
  static constexpr std::int32_t kZoomPercent[] = {50, 75, 100, 150, 200};
  // The zoom row the editor's size is at, -1 for none.
  std::int32_t CurrentZoomRow() const;

 private:
  // The editor's size over its background's at that zoom.
  double ZoomFactor(std::int32_t percent) const;
  void Zoom(std::int32_t percent);
  void CopySettings();
  void PasteSettings();
  void SaveScreenshot();
  // Made when missing, then opened in the desktop's file manager.
  void OpenPresetsFolder();
  void ToggleOption(std::int32_t command);
  // The definition's "menu" entries in order: the multiparameter of each switch entry into
  // switches, and with items their rows.
  void WalkEntries(std::vector<Item>* items, std::vector<YMultiParameter*>& switches) const;
  void FlipSwitch(YMultiParameter& multi);

  YPluginGUIEditor& editor;
};
