// The game's generated files as the engine loads them: every file the game reads, its animation
// sheets cut as the game cuts them, and its fixed texts laid out inside the screen.
#include <regex>
#include <set>

#include <winapi/test.h>

#include "audio/csoundmgr.h"
#include "audio/zyrmusicogg.h"
#include "media_manifest.h"
#include "text/text_fixture.h"

namespace {

using gametest::EndsWith;

class GameMedia : public texttest::Texts {
 protected:
  GameMedia() { displaytest::ResetDisplay({zyr::kRendererOpenGL2, 1080, 1920, 1080, 1920}); }

  void SetUp() override {
    Texts::SetUp();
    winapi::test::UseOfflineAudio();
    zyr::cSoundMgr::Init();
    delete new zyr::ZYRMusicOGG;  // the first music makes the service thread, which these tests do not need
    zyr::ZYRMusicOGG::g_pMusicThread->Stop();
    zyr::ZYRMusicOGG::g_pMusicThread->Join();
    TakeReports();
  }

  void TearDown() override {
    zyr::DeleteAllText();
    zyr::DeleteAllSprites();
    zyr::DeleteAllImages();
    zyr::ZYRMusicOGG::DeleteAll();
    zyr::cSoundMgr::DeleteFile(0);
    zyr::cSoundMgr::PlatformCleanUp();
    winapi::test::UseOfflineAudio(false);
  }

  static std::string Raw(const std::string& path) { return "raw:" + (gametest::ProgramFolder() / path).string(); }
};

// Every listed file loads with the loader the game uses for it, with no report; a missing or
// broken file fails here.
TEST_F(GameMedia, EveryListedFileLoadsWithoutAReport) {
  for (const gametest::MediaFile& file : gametest::ReadManifest()) {
    SCOPED_TRACE(file.path);
    if (EndsWith(file.path, ".png")) {
      const uint32_t image = zyr::LoadImage(Raw(file.path).c_str());
      ASSERT_NE(image, 0u);
      EXPECT_EQ(zyr::GetImageWidth(image), file.width);
      EXPECT_EQ(zyr::GetImageHeight(image), file.height);
    } else if (EndsWith(file.path, ".wav")) {
      EXPECT_NE(zyr::LoadSound(Raw(file.path).c_str()), 0u);
    } else if (EndsWith(file.path, ".ogg")) {
      EXPECT_NE(zyr::LoadMusicOGG(Raw(file.path).c_str()), 0u);
    } else {
      EXPECT_TRUE(std::filesystem::is_regular_file(gametest::ProgramFolder() / file.path));
    }
    EXPECT_EQ(TakeReports(), "");
  }
}

// Every asset name written in the game's code is in the manifest, so the generator makes it.
TEST_F(GameMedia, ManifestHoldsEveryFileTheGameCodeNames) {
  std::set<std::string> listed;
  for (const gametest::MediaFile& file : gametest::ReadManifest()) listed.insert(file.path);
  const std::regex name(R"re("([a-z0-9_/-]+\.(png|wav|ogg|ico))")re");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(gametest::MediaSourceFolder().parent_path())) {
    if (!EndsWith(entry.path().string(), ".cpp") && !EndsWith(entry.path().string(), ".h")) continue;
    const std::string code = zyrtest::TempFolder::Read(entry.path());
    for (std::sregex_iterator it(code.begin(), code.end(), name), end; it != end; ++it)
      EXPECT_TRUE(listed.count((*it)[1])) << (*it)[1] << " named in " << entry.path();
  }
}

// Each sheet takes the animation the game gives it, with every frame it asks for.
TEST_F(GameMedia, SheetsTakeTheirAnimations) {
  int sheets = 0;
  for (const gametest::MediaFile& file : gametest::ReadManifest()) {
    if (!file.frames) continue;
    SCOPED_TRACE(file.path);
    ++sheets;
    const uint32_t sprite = zyr::CreateSprite(zyr::LoadImage(Raw(file.path).c_str()));
    zyr::SetSpriteAnimation(sprite, file.frameWidth, file.frameHeight, file.frames);
    EXPECT_EQ(zyr::GetSpriteFrameCount(sprite), file.frames);
    EXPECT_EQ(TakeReports(), "");
  }
  EXPECT_EQ(sheets, 5);  // the fireball, the explosion and the three bullet explosions
}

// The game's fixed texts at their sizes and spacings stay inside the 1080 units of the screen
// around their anchors, in the engine's default font and in the game's bitmap font.
TEST_F(GameMedia, FixedTextsFitTheScreen) {
  struct Case {
    const char* text;
    float size, spacing, x;
    int alignment;  // 0 left, 1 centre
  };
  const Case cases[] = {
      {"Nebulox!", 300, -80, 540, 1},
      {"High Score: 999999", 100, -20, 540, 1},
      {"Score: 999999", 65, -15, 675, 0},
      {"Paused", 120, -30, 540, 1},
      {"Restart?", 120, -30, 540, 1},
      {"upgrade only", 50, -10, 540, 1},
      {"GAME OVER!", 150, -15, 540, 1},
      {"Wave #30", 100, -25, 540, 1},
      {"Wave 30 Completed!", 80, -20, 540, 1},
      {"Game Over!", 80, -20, 540, 1},
      {"Enemies Killed: 9999", 70, -20, 540, 1},
      {"Enemies Leaked: 9999", 70, -20, 540, 1},
      {"Bullets Fired: 9999", 70, -20, 540, 1},
      {"Bullets Connected: 9999", 70, -20, 540, 1},
      {"Bullet Accuracy: 100%", 70, -20, 540, 1},
      {"Asteroids Destroyed: 9999", 70, -20, 540, 1},
      {"Powerups Collected: 9999", 70, -20, 540, 1},
      {"2 LIVES REMAINING", 100, -15, 540, 1},
      {"1 LIFE REMAINING", 100, -15, 540, 1},
      {"BOOSTED!", 40, -10, 800, 1},
      {"DAMAGE SHIELD!", 100, -24, 540, 1},
      {"REFLECTOR SHIELD!", 100, -24, 540, 1},
      {"+1 EXTRA LIFE", 100, -24, 540, 1},
      {"HEALTH BOOSTED!", 100, -24, 540, 1},
      {"WEAPON BOOSTED!", 100, -24, 540, 1},
      {"NUCLEAR BOMB!", 100, -24, 540, 1},
      {"FIREBALLS!", 100, -24, 540, 1},
      {"SEEKER MISSILES!", 100, -24, 540, 1},
      {"DUAL SEEKERS!", 100, -24, 540, 1},
      {"DUAL YELLOW AMMO!", 100, -24, 540, 1},
      {"DUAL GREEN AMMO!", 100, -24, 540, 1},
      {"+100 BASIC AMMO!", 100, -24, 540, 1},
  };
  const uint32_t gameFont = zyr::LoadImage(Raw("fonts/nebulox_font_72.png").c_str());
  for (const uint32_t fontImage : {0u, gameFont}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.text) + (fontImage ? " in the game's font" : " in the default font"));
      const uint32_t text = zyr::CreateText(c.text);
      if (fontImage) zyr::SetTextFontImage(text, fontImage);
      zyr::SetTextSize(text, c.size);
      zyr::SetTextSpacing(text, c.spacing);
      const float width = zyr::GetTextTotalWidth(text);
      const float left = c.x - width * float(c.alignment) / 2;
      EXPECT_GT(width, 0);
      EXPECT_GE(left, 0);
      EXPECT_LE(left + width, 1080);
      zyr::DeleteText(text);
    }
  }
  EXPECT_EQ(TakeReports(), "");
}

}  // namespace
