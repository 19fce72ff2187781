// Sprites over the recording renderer with the built-in shaders, a display of square virtual units
// (1000 x 1000 on a 1000 x 1000 surface) unless a test changes it, temporary folders and captured
// reports.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "images/cimage.h"
#include "core/display_fixture.h"
#include "core/files_fixture.h"
#include "images/images_fixture.h"
#include "sprites/csprite.h"
#include "sprites/cspritemgr.h"
#include "support/recording_renderer.h"
#include "zyrshader.h"

namespace spritetest {

class Sprites : public zyrtest::EngineFolders {
 protected:
  Sprites() {
    displaytest::ResetDisplay({zyr::kRendererOpenGL2, 1000, 1000, 1000, 1000});
    zyr::ZYRShader::InitGlobals(0, 1000, 1000);
  }
  // The draw list outlives the test's renderer: its entries and renderer objects go first.
  ~Sprites() override { zyr::spriteMgr.ClearAll(); }

  // A registered image of the given size whose pixels all have this alpha.
  zyr::cImage* Image(uint32_t width, uint32_t height, uint8_t alpha = 255) {
    auto image = std::make_unique<zyr::cImage>();
    std::vector<uint8_t> pixels(size_t(width) * height * 4, alpha);
    image->LoadFromData(width, height, pixels.data(), 0);
    images_.push_back(std::move(image));
    return images_.back().get();
  }

  zyrtest::InstalledRecordingRenderer renderer{zyr::kRendererOpenGL2, 1000, 1000};
  std::vector<std::unique_ptr<zyr::cImage>> images_;
};

}  // namespace spritetest
