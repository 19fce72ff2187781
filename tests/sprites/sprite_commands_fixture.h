// Sprite commands over the sprite fixture: images registered under chosen IDs, and every sprite
// and image registration gone after each test.
#pragma once

#include "core/registries.h"
#include "sprites_fixture.h"

namespace spritetest {

class SpriteCommands : public Sprites {
 protected:
  // A registered image of the given size under the ID.
  zyr::cImage* RegisterImage(uint32_t id, uint32_t width = 8, uint32_t height = 8) {
    zyr::cImage* image = Image(width, height);
    image->SetID(id);
    zyr::imageRegistry.AddItem(image, id);
    return image;
  }

  // The draw-list entries one whole frame's Render draws.
  int EntriesRendered() {
    zyr::Render();
    return zyr::GetDrawListEntryCount();
  }

  void TearDown() override {
    zyr::DeleteAllSprites();
    zyr::imageRegistry.ClearAll();
    Sprites::TearDown();
  }
};

}  // namespace spritetest
