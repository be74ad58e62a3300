#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ManagerFixture.h"
#include "presets/window/PresetActions.h"

namespace {

// The file's folders and presets: "Drums{kick*[drum kick],snare}" with "*" for a favourite and the
// information in brackets.
std::string Outline(YXMLItem& folder) {
  std::string text;
  for (YXMLItem* child = folder.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (!text.empty()) text += ",";
    if (child->GetName() == YString("Directory")) {
      text += Printable(child->GetAttributeString(YHashedName("Name"), YString())) + "{" + Outline(*child) + "}";
      continue;
    }
    text += Printable(child->GetAttributeString(YHashedName("name"), YString()));
    if (child->GetAttributes().Find(YHashedName("Favourite")) != nullptr) text += "*";
    if (child->GetAttributes().Find(YHashedName("info")) != nullptr)
      text += "[" + Printable(child->GetAttributeString(YHashedName("info"), YString())) + "]";
  }
  return text;
}

// The child at the position, folders and presets counted alike.
YXMLItem& Child(YXMLItem& folder, std::int32_t index) {
  YXMLItem* child = folder.GetFirstSubItem();
  for (std::int32_t i = 0; i < index; ++i) child = child->GetNext();
  return *child;
}

using PresetActions = ManagerTest;

// Each action on the collection "Drums{Deep{},kick*[drum kick],snare,hat},b1" is in the file at once.
TEST_F(PresetActions, EachActionIsInTheFileAtOnce) {
  using Action = std::function<void(YPresetManager&, YXMLItem& drums)>;
  struct Row {
    const char* what;
    Action action;
    const char* saved;
  };
  const Row rows[] = {
      {"favourite off", [](YPresetManager& m, YXMLItem& d) { TogglePresetFavourite(m, Child(d, 1)); },
       "Drums{Deep{},kick[drum kick],snare,hat},b1"},
      {"favourite on", [](YPresetManager& m, YXMLItem& d) { TogglePresetFavourite(m, Child(d, 2)); },
       "Drums{Deep{},kick*[drum kick],snare*,hat},b1"},
      {"rename with information",
       [](YPresetManager& m, YXMLItem& d) { RenamePreset(m, Child(d, 2), YString("<cred>a&b"), YString("x<y")); },
       "Drums{Deep{},kick*[drum kick],<cred>a&b[x<y],hat},b1"},
      {"rename keeps an emptied information",
       [](YPresetManager& m, YXMLItem& d) { RenamePreset(m, Child(d, 1), YString("boom"), YString()); },
       "Drums{Deep{},boom*[drum kick],snare,hat},b1"},
      {"edit clears the information",
       [](YPresetManager& m, YXMLItem& d) { SetPresetInformation(m, Child(d, 1), YString()); },
       "Drums{Deep{},kick*[],snare,hat},b1"},
      {"delete", [](YPresetManager& m, YXMLItem& d) { DeletePreset(m, Child(d, 2)); },
       "Drums{Deep{},kick*[drum kick],hat},b1"},
      {"move down", [](YPresetManager& m, YXMLItem& d) { EXPECT_TRUE(MovePresetInFolder(m, Child(d, 1), 2)); },
       "Drums{Deep{},snare,hat,kick*[drum kick]},b1"},
      {"move up", [](YPresetManager& m, YXMLItem& d) { EXPECT_TRUE(MovePresetInFolder(m, Child(d, 3), 0)); },
       "Drums{Deep{},hat,kick*[drum kick],snare},b1"},
      {"move past the end goes last",
       [](YPresetManager& m, YXMLItem& d) { EXPECT_TRUE(MovePresetInFolder(m, Child(d, 1), 99)); },
       "Drums{Deep{},snare,hat,kick*[drum kick]},b1"},
      {"move before the folders stops at the first preset",
       [](YPresetManager& m, YXMLItem& d) { EXPECT_TRUE(MovePresetInFolder(m, Child(d, 2), -5)); },
       "Drums{Deep{},snare,kick*[drum kick],hat},b1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WriteUserXML("ytest.presets",
                 "<ytestpresets><Directory Name=\"Drums\"><Directory Name=\"Deep\"/>"
                 "<preset name=\"kick\" info=\"drum kick\" Favourite=\"1\" value=\"1\"/>"
                 "<preset name=\"snare\" value=\"2\"/><preset name=\"hat\" value=\"3\"/></Directory>"
                 "<preset name=\"b1\" value=\"4\"/></ytestpresets>");
    YPresetManager manager;
    Bind(manager);
    manager.LoadPresets();
    row.action(manager, *manager.GetCollection().GetFirstSubItem());
    EXPECT_EQ(Outline(manager.GetCollection()), row.saved) << "the collection";
    YPresetManager reader;
    Bind(reader);
    reader.LoadPresets();
    EXPECT_EQ(Outline(reader.GetCollection()), row.saved) << "the file";
  }
}

// A move to where the preset stands changes and saves nothing.
TEST_F(PresetActions, AMoveInPlaceSavesNothing) {
  WriteUserXML("ytest.presets", "<ytestpresets><preset name=\"a\" value=\"1\"/><preset name=\"b\" value=\"2\"/></ytestpresets>");
  YPresetManager manager;
  Bind(manager);
  manager.LoadPresets();
  YXMLItem& a = *manager.GetCollection().GetFirstSubItem();
  userRoot.Write(User("ytest.presets"), "<ytestpresets/>");
  EXPECT_FALSE(MovePresetInFolder(manager, a, 0));
  EXPECT_FALSE(MovePresetInFolder(manager, a, -1));
  EXPECT_EQ(Outline(manager.GetCollection()), "a,b");
  YPresetManager reader;
  Bind(reader);
  reader.LoadPresets();
  EXPECT_EQ(Outline(reader.GetCollection()), "") << "the file was not written";
}

}  // namespace
