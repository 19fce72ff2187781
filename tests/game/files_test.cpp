// The game's two files: the option choices in "dat" and the best score in "highscore.dat".
#include "game_fixture.h"

namespace {

using gametest::Game;

// Begins the game with the given "dat" bytes (none: no file) and ends after one frame.
class GameFiles : public Game {
 protected:
  void BeginWith(const std::string* dat) {
    beforeBegin = [dat] {
      if (!dat) return;
      const uint32_t file = zyr::OpenToWrite("dat");
      for (char byte : *dat) zyr::WriteByte(file, static_cast<unsigned char>(byte));
      zyr::CloseFile(file);
    };
    Run([this] {
      written = ReadIntegers("dat");
      fullscreen = zyr::GetDeviceWidth() == zyr::GetMaxDeviceWidth();
      return false;
    });
  }

  std::vector<int> Indices() const {
    std::vector<int> indices;
    for (const OptionRow& row : Options.rows) indices.push_back(row.index);
    return indices;
  }

  std::vector<int> written;
  bool fullscreen = false;
};

std::string Integers(const std::vector<int>& values) {
  std::string bytes;
  for (int value : values)
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF);
  return bytes;
}

TEST_F(GameFiles, FirstStartWritesTheDefaultsAndStartsFullScreen) {
  BeginWith(nullptr);
  EXPECT_EQ(written, (std::vector<int>{1, 1, 1, 3, 1}));
  EXPECT_EQ(Indices(), (std::vector<int>{1, 1, 1, 3, 1}));
  EXPECT_TRUE(fullscreen);
}

// A stored value is user-writable: whatever is missing or outside its row takes the default.
TEST_F(GameFiles, ShortAndOutOfRangeFilesGiveTheRowDefaults) {
  const struct {
    std::string bytes;
    std::vector<int> indices;
  } cases[] = {
      {Integers({0, 2, 0, 1, 0}), {0, 2, 0, 1, 0}},
      {Integers({2, 0}), {2, 0, 1, 3, 1}},
      {Integers({2, 0}) + "\x01\x00", {2, 0, 1, 3, 1}},
      {"", {1, 1, 1, 3, 1}},
      {Integers({3, -1, 7, 4, 2}), {1, 1, 1, 3, 1}},
      {Integers({-2147483647 - 1, 2, 2, 3, 1}), {1, 2, 2, 3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.indices));
    ForgetGame();
    beforeBegin = nullptr;
    const std::string bytes = c.bytes;
    // Read through the game's loader alone: the whole start needs a new shell.
    const uint32_t file = zyr::OpenToWrite("dat");
    for (char byte : bytes) zyr::WriteByte(file, static_cast<unsigned char>(byte));
    zyr::CloseFile(file);
    loadOptions();
    EXPECT_EQ(Indices(), c.indices);
  }
}

// A stored file carries a marker after its score, which only a rewrite drops.
TEST_F(GameFiles, BestScoreIsWrittenOnlyWhenAbsentOrBeaten) {
  const struct {
    std::vector<int> stored;
    int score;
    std::vector<int> after;
  } cases[] = {
      {{}, 0, {0}},
      {{}, 120, {120}},
      {{100, 77}, 120, {120}},
      {{120, 77}, 120, {120, 77}},
      {{500, 77}, 120, {500, 77}},
      {{0, 77}, 0, {0, 77}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    zyr::DeleteFile("highscore.dat");
    if (!c.stored.empty()) WriteIntegers("highscore.dat", c.stored);
    storeHighScore(c.score);
    EXPECT_EQ(ReadIntegers("highscore.dat"), c.after);
  }
}

}  // namespace
