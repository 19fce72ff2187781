// Images over the recording renderer, with temporary read and write folders, captured reports,
// and the command-line tools that make and decode the test files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cimage.h"
#include "core/files_fixture.h"
#include "support/recording_renderer.h"

namespace imagetest {

using Pixels = std::vector<uint8_t>;

// The standard output of a shell command, which must succeed.
inline std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  EXPECT_EQ(pclose(pipe), 0) << command;
  return out;
}

inline Pixels Bytes(const std::string& text) { return Pixels(text.begin(), text.end()); }

// The image's pixels as it answers them, empty on failure.
inline Pixels PixelsOf(zyr::cImage& image) {
  uint8_t* data = nullptr;
  const uint32_t size = image.GetRawData(&data);
  Pixels pixels(data, data + size);
  delete[] data;
  return pixels;
}

// Width x height pixels of one colour.
inline Pixels Solid(uint32_t width, uint32_t height, std::vector<uint8_t> rgba) {
  Pixels pixels;
  for (uint32_t i = 0; i < width * height; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
  return pixels;
}

class Images : public zyrtest::EngineFolders {
 protected:
  // A file of the read folder, by its full path, for the tools to write.
  std::string ReadPath(const std::string& name) const { return (ReadFolder() / name).string(); }
  // ImageMagick's RGBA bytes of a file.
  static Pixels MagickRGBA(const std::string& path) { return Bytes(Shell("convert '" + path + "' -depth 8 RGBA:-")); }

  zyrtest::InstalledRecordingRenderer renderer;
};

}  // namespace imagetest
