/*
 * Checks the font engine's lifetime: two module acquires add one engine user between them, and the
 * last stop empties the face list and the font list.
 */
#include "gui/drawing/fonts/FontFolders.h"
#include "gui/drawing/fonts/FontLibraryUsers.h"
#include "gui/drawing/fonts/YFontFace.h"

namespace {

TEST(FontEngine, FirstModuleStartsAndLastStopsIt) {
  ASSERT_EQ(FontLibraryUsers::GetCount(), 0);
  const std::int32_t before = YFont::GetEngineUsers();
  FontLibraryUsers::Acquire();
  FontLibraryUsers::Acquire();
  EXPECT_EQ(YFont::GetEngineUsers(), before + 1);
  FontLibraryUsers::Release();
  EXPECT_EQ(YFont::GetEngineUsers(), before + 1);
  FontLibraryUsers::Release();
  EXPECT_EQ(YFont::GetEngineUsers(), before);
}

class FontEngineStop : public FontFolders {};

TEST_F(FontEngineStop, LastStopDeletesFacesAndTheList) {
  AddDejaVu("DejaVuSans.ttf", "Fonts/Sans.ttf");
  {
    // The block's end drops this font's hold, so the face counted later is held by the bare
    // Acquire alone.
    YFont font;
    YFontRequest request;
    request.Family = YString("DejaVu Sans Book");
    request.Height = 12;
    font.Assign(request);
    EXPECT_EQ(YFont::GetSystemFontCount(), 1);
  }
  // A face left in the list by nobody's fault is deleted with the engine.
  YFontDescription description;
  YFont::FindSystemFont(YString("DejaVu Sans Book"), false, false, false, description);
  // The returned reference is never released, so the face is still listed when the engine stops.
  YFontFace::Acquire(description, 12, 0);
  EXPECT_EQ(YFontFace::GetSharedFaceCount(), 1);
  YFont::StopFontEngine();
  EXPECT_EQ(YFontFace::GetSharedFaceCount(), 0);
  EXPECT_EQ(YFont::GetSystemFontCount(), 0);
  // TearDown stops the engine again, so this start pairs with that stop.
  YFont::StartFontEngine();
}

}  // namespace
