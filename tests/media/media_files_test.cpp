// The generated files as the tools see them: the same bytes on every run, the sizes the game
// relies on, 16-bit sound, valid music, a starfield that tiles, and sprites with clear edges.
#include <array>
#include <cstdio>
#include <map>
#include <sstream>

#include "game/media_manifest.h"
#include "support/temp_folder.h"

namespace {

using gametest::EndsWith;
using gametest::MediaFile;
using gametest::ProgramFolder;

// The standard output of a shell command of fixed text, which must succeed.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer;
  for (size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), got);
  EXPECT_EQ(pclose(pipe), 0) << command;
  return out;
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// An image's pixels, 4 bytes each, row by row.
struct Rgba {
  int width = 0, height = 0;
  std::string bytes;
  uint8_t Alpha(int x, int y) const { return uint8_t(bytes[(size_t(y) * width + x) * 4 + 3]); }
  uint8_t Channel(int x, int y, int c) const { return uint8_t(bytes[(size_t(y) * width + x) * 4 + c]); }
};

Rgba ReadRgba(const MediaFile& file) {
  return {file.width, file.height,
          Shell("/usr/bin/convert " + Quoted(ProgramFolder() / file.path) + " -depth 8 RGBA:-")};
}

// "path sha256" lines for every listed file below the folder.
std::string Checksums(const std::filesystem::path& folder) {
  std::string lines;
  for (const MediaFile& file : gametest::ReadManifest())
    lines += file.path + " " + Shell("sha256sum < " + Quoted(folder / file.path)).substr(0, 64) + "\n";
  return lines;
}

TEST(GameMediaFiles, SecondRunWritesTheSameBytes) {
  zyrtest::TempFolder again;
  Shell("/usr/bin/python3 " + Quoted(gametest::MediaSourceFolder() / "generate_media.py") + " " +
        Quoted(again.Path()) + " --jobs 2");
  EXPECT_EQ(Checksums(again.Path()), Checksums(ProgramFolder()));
}

TEST(GameMediaFiles, ImagesHaveTheirListedAndFixedSizes) {
  std::map<std::string, std::string> sizes;  // path -> "width height" as identify reads it
  std::istringstream lines(Shell("cd " + Quoted(ProgramFolder()) +
                                 " && identify -format '%i %w %h\\n' $(find . -name '*.png' -o -name icon.ico)"));
  for (std::string path, width, height; lines >> path >> width >> height;) sizes[path.substr(2)] = width + " " + height;

  for (const MediaFile& file : gametest::ReadManifest())
    if (file.width) {
      EXPECT_EQ(sizes[file.path], std::to_string(file.width) + " " + std::to_string(file.height)) << file.path;
    }
  // The sizes the game's placements and animations are built on, whatever the manifest says.
  const std::pair<const char*, const char*> fixed[] = {
      {"backgrounds/stars_2.png", "1080 1920"},         {"splashscreen/splash_background.png", "1080 1920"},
      {"gui/hud_bar.png", "1080 150"},                  {"projectiles/fireball.png", "924 154"},
      {"explosions/explode.png", "2048 2048"},          {"explosions/bullet_explode.png", "640 384"},
      {"explosions/bullet_explode_yellow.png", "640 384"}, {"explosions/bullet_explode_green.png", "640 384"},
      {"fonts/nebulox_font_72.png", "768 432"},         {"icon.ico", "16 16"},
  };
  for (const auto& [path, size] : fixed) EXPECT_EQ(sizes[path], size) << path;
}

TEST(GameMediaFiles, EffectsAre16BitPcmAndTheTallyClickIsShort) {
  for (const MediaFile& file : gametest::ReadManifest()) {
    if (!EndsWith(file.path, ".wav")) continue;
    const std::string wav = Quoted(ProgramFolder() / file.path);
    EXPECT_EQ(Shell("soxi -t " + wav + " && soxi -b " + wav + " && soxi -e " + wav), "wav\n16\nSigned Integer PCM\n")
        << file.path;
  }
  const double click = std::stod(Shell("soxi -D " + Quoted(ProgramFolder() / "audio/tally_click_sound.wav")));
  EXPECT_GE(click, 0.020);
  EXPECT_LE(click, 0.040);
}

TEST(GameMediaFiles, MusicTracksAreValidOggOfTenToThirtySeconds) {
  int tracks = 0;
  for (const MediaFile& file : gametest::ReadManifest()) {
    if (!EndsWith(file.path, ".ogg")) continue;
    ++tracks;
    const std::string info = Shell("ogginfo " + Quoted(ProgramFolder() / file.path));
    int minutes = 0;
    double seconds = 0;
    const size_t at = info.find("Playback length: ");
    ASSERT_NE(at, std::string::npos) << file.path;
    std::sscanf(info.c_str() + at, "Playback length: %dm:%lfs", &minutes, &seconds);
    seconds += 60 * minutes;
    EXPECT_GE(seconds, 10) << file.path;
    EXPECT_LE(seconds, 30) << file.path;
  }
  EXPECT_EQ(tracks, 12);
}

// Stacked on itself, the last row meets the first no harder than any two neighbouring rows meet.
TEST(GameMediaFiles, StarfieldTilesTopToBottom) {
  const Rgba stars = ReadRgba({"backgrounds/stars_2.png", 1080, 1920});
  ASSERT_EQ(stars.bytes.size(), size_t(1080) * 1920 * 4);
  auto rowDifference = [&](int a, int b) {
    long sum = 0;
    for (int x = 0; x < stars.width; ++x)
      for (int c = 0; c < 3; ++c) sum += std::abs(int(stars.Channel(x, a, c)) - int(stars.Channel(x, b, c)));
    return sum;
  };
  long largest = 0;
  for (int y = 0; y + 1 < stars.height; ++y) largest = std::max(largest, rowDifference(y, y + 1));
  EXPECT_LE(rowDifference(stars.height - 1, 0), largest);
  EXPECT_EQ(stars.Alpha(0, 0), 255);
}

// Every sprite image, and every frame of a sheet, has a clear 2-pixel edge (the full-screen
// backgrounds excepted); buttons have an opaque body.
TEST(GameMediaFiles, SpritesKeepAClearEdgeAndButtonsAnOpaqueBody) {
  for (const MediaFile& file : gametest::ReadManifest()) {
    if (!EndsWith(file.path, ".png") || (file.width == 1080 && file.height == 1920)) continue;
    SCOPED_TRACE(file.path);
    const Rgba image = ReadRgba(file);
    ASSERT_EQ(image.bytes.size(), size_t(file.width) * file.height * 4);
    const int frameWidth = file.frames ? file.frameWidth : file.width;
    const int frameHeight = file.frames ? file.frameHeight : file.height;
    int opaqueEdge = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const int fx = x % frameWidth, fy = y % frameHeight;
        const bool edge = fx < 2 || fy < 2 || fx >= frameWidth - 2 || fy >= frameHeight - 2;
        if (edge && image.Alpha(x, y)) ++opaqueEdge;
      }
    EXPECT_EQ(opaqueEdge, 0);
    if (EndsWith(file.path, "_button.png")) {
      for (int x = 20; x < file.width - 20; ++x) ASSERT_EQ(image.Alpha(x, file.height / 2), 255) << "x " << x;
    }
  }
}

// Letters are drawn closer than a cell, so each glyph's ink stays in the middle 60 % of its cell.
TEST(GameMediaFiles, FontInkStaysInTheMiddleOfEachCell) {
  const Rgba font = ReadRgba({"fonts/nebulox_font_72.png", 768, 432});
  ASSERT_EQ(font.bytes.size(), size_t(768) * 432 * 4);
  const int cellWidth = 768 / 16;
  int glyphsWithInk = 0;
  for (int cell = 0; cell < 96; ++cell) {
    const int x0 = (cell % 16) * cellWidth, y0 = (cell / 16) * 72;
    int inside = 0, outside = 0;
    for (int y = y0; y < y0 + 72; ++y)
      for (int x = x0; x < x0 + cellWidth; ++x) {
        const bool middle = x - x0 >= cellWidth * 2 / 10 && x - x0 < cellWidth * 8 / 10;
        (middle ? inside : outside) += font.Alpha(x, y) != 0;
      }
    EXPECT_EQ(outside, 0) << "code " << 32 + cell;
    glyphsWithInk += inside > 0;
  }
  EXPECT_EQ(glyphsWithInk, 94);  // all but the space and code 127
}

}  // namespace
