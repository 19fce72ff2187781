// The list of the game's generated files (game/media/manifest.txt) and the folder they are
// generated into, the program's folder beside the game.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace gametest {

struct MediaFile {
  std::string path;
  int width = 0, height = 0;                        // images
  int frameWidth = 0, frameHeight = 0, frames = 0;  // animation sheets
};

inline std::filesystem::path ProgramFolder() { return NEBULOX_PROGRAM_FOLDER; }
inline std::filesystem::path MediaSourceFolder() { return std::filesystem::path(NEBULOX_SOURCE_FOLDER) / "media"; }

inline bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

inline std::vector<MediaFile> ReadManifest() {
  std::vector<MediaFile> files;
  std::ifstream in(MediaSourceFolder() / "manifest.txt");
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line.substr(0, line.find('#')));
    MediaFile file;
    if (!(fields >> file.path)) continue;
    fields >> file.width >> file.height >> file.frameWidth >> file.frameHeight >> file.frames;
    files.push_back(file);
  }
  EXPECT_FALSE(files.empty()) << "no manifest in " << MediaSourceFolder();
  return files;
}

}  // namespace gametest
