// Images over the recording renderer, with temporary read and write folders, captured reports,
// and the command-line tools that make and decode the test files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "images/cimage.h"
#include "files/cmemblock.h"
#include "core/registries.h"
#include "zyr.h"
#include "core/display_fixture.h"
#include "core/files_fixture.h"
#include "frame/display_internal.h"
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

// Images under IDs: whatever a test registered (images, memblocks, render targets) goes with it.
class ImageCommands : public Images {
 protected:
  // The display over the renderer's 640 x 480 surface at a virtual resolution of the same size.
  void SetUp() override {
    Images::SetUp();
    displaytest::ResetDisplay({zyr::kRendererOpenGL2, 640, 480, 640, 480});
    zyr::EditDisplayState().screenCleared = false;
    TakeReports();
  }
  void TearDown() override {
    zyr::SetRenderToScreen();
    zyr::DeleteAllImages();
    for (zyr::cMemblock* memblock = zyr::memblockRegistry.GetFirst(); memblock;
         memblock = zyr::memblockRegistry.GetNext())
      delete memblock;
    zyr::memblockRegistry.ClearAll();
    zyr::cImage::defaults = {};
  }

  // The pixels of a registered image.
  static Pixels PixelsOfID(uint32_t id) { return PixelsOf(*zyr::GetImagePtr(id)); }

  // A registered image of the pixels (width x height RGBA).
  static void Make(uint32_t id, uint32_t width, uint32_t height, const Pixels& pixels) {
    auto* image = new zyr::cImage();
    image->LoadFromData(width, height, pixels.data(), 0);
    image->SetID(id);
    zyr::imageRegistry.AddItem(image, id);
  }
};

}  // namespace imagetest
