// Skeletons loaded from small hand-written files of the read folder through the load commands,
// all deleted after each test.
#pragma once

#include <string>

#include "core/registries.h"
#include "images/images_fixture.h"
#include "skeleton2d/skeleton2d.h"
#include "skeleton2d/skeleton2dregistry.h"
#include "sprites/sprite_commands_fixture.h"

namespace skeletontest {

class LoadedSkeletons : public spritetest::SpriteCommands {
 protected:
  void TearDown() override {
    zyr::DeleteAllSkeletons2D();
    SpriteCommands::TearDown();
  }
  // A PNG of the read folder, one colour, made by the image tools.
  void WritePng(const std::string& name, int width, int height) {
    std::filesystem::create_directories((ReadFolder() / name).parent_path());
    imagetest::Shell("convert -size " + std::to_string(width) + "x" + std::to_string(height) + " xc:red '" +
                     (ReadFolder() / name).string() + "'");
  }
  zyr::Skeleton2D* Skeleton(uint32_t id) { return zyr::skeleton2DRegistry.GetItem(id); }
};

}  // namespace skeletontest
