// Sprite commands: creation under issued or chosen IDs, cloning, deletion, lookup, drawing one
// sprite at once and fixing one to the screen.
#include "core/apperrors.h"
#include "sprites/csprite.h"
#include "sprites/cspritemgr.h"
#include "core/registries.h"
#include "zyr.h"

namespace zyr {
namespace {

// Creation runs in three steps: get or check an ID, construct the sprite, then pass it to
// RegisterSprite, which enters it in the registry and, unless it is a dummy, in the draw list. The
// registry finds sprites by ID, while the draw list holds bare pointers to them. Deletion
// therefore has to take a sprite out of both.
uint32_t IssueSpriteID(const char* failure) {
  const uint32_t id = spriteRegistry.GetFreeID(cIdRegistry<cSprite>::kMaxID);
  if (!id) Error(failure);
  return id;
}

// The checks of a creating command's chosen ID.
bool ChosenIDFree(uint32_t id) {
  if (!id) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to create sprite %d, ID must be greater than 0", 0);
    return false;
  }
  if (spriteRegistry.GetItem(id)) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to create sprite %d, ID already exists", int(id));
    return false;
  }
  return true;
}

// Expects an ID already known to be free and nonzero, as it makes no check itself. Returning the
// ID lets the issuing commands pass it straight to the caller.
uint32_t RegisterSprite(cSprite* sprite, uint32_t id, bool drawn) {
  spriteRegistry.AddItem(sprite, id);
  if (drawn) spriteMgr.AddSprite(sprite);
  sprite->SetID(id);
  return id;
}

constexpr const char* kNoFreeID = "Failed to create sprite - no free sprite IDs found";

}  // namespace

cSprite* GetSpritePtr(uint32_t spriteID) {
  // Reports an unknown ID and returns null, so callers need only test the pointer and add no
  // message of their own.
  cSprite* sprite = spriteRegistry.GetItem(spriteID);
  if (!sprite) ReportMessage("Error", __FILE__, __LINE__, "Sprite %u does not exist", spriteID);
  return sprite;
}

int GetSpriteExists(uint32_t spriteID) { return spriteRegistry.GetItem(spriteID) ? 1 : 0; }

uint32_t CreateSprite(uint32_t imageID) {
  const uint32_t id = IssueSpriteID(kNoFreeID);
  if (!id) return 0;
  cImage* image = imageRegistry.GetItem(imageID);
  // Image ID 0 asks for a sprite without an image, so only a nonzero ID that is not found is an
  // error.
  if (imageID && !image) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to create sprite, Image %d does not exist", int(imageID));
    return 0;
  }
  return RegisterSprite(new cSprite(image), id, true);
}

void CreateSprite(uint32_t spriteID, uint32_t imageID) {
  cImage* image = imageRegistry.GetItem(imageID);
  if (imageID && !image) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to create sprite %d, Image %d does not exist", int(spriteID),
                  int(imageID));
    return;
  }
  // The sprite is constructed after the checks have passed, so a refused ID leaves no object to
  // free.
  if (ChosenIDFree(spriteID)) RegisterSprite(new cSprite(image), spriteID, true);
}

uint32_t LoadSprite(const char* file) {
  const uint32_t id = IssueSpriteID(kNoFreeID);
  return id ? RegisterSprite(new cSprite(file), id, true) : 0;
}

void LoadSprite(uint32_t spriteID, const char* file) {
  if (ChosenIDFree(spriteID)) RegisterSprite(new cSprite(file), spriteID, true);
}

uint32_t CloneSprite(uint32_t sourceID) {
  const cSprite* source = spriteRegistry.GetItem(sourceID);
  if (!source) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to clone sprite, Sprite %d does not exist", int(sourceID));
    return 0;
  }
  const uint32_t id = IssueSpriteID(kNoFreeID);
  return id ? RegisterSprite(new cSprite(*source), id, true) : 0;
}

// ID 0 is refused as by the creating commands: no other command could tell it from no sprite.
void CloneSprite(uint32_t spriteID, uint32_t sourceID) {
  const cSprite* source = spriteRegistry.GetItem(sourceID);
  if (!source) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to clone sprite, Sprite %d does not exist", int(sourceID));
    return;
  }
  if (!spriteID) return Error("Failed to clone sprite, ID must be greater than 0");
  if (spriteRegistry.GetItem(spriteID)) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to clone sprite, Sprite %d already exists", int(spriteID));
    return;
  }
  RegisterSprite(new cSprite(*source), spriteID, true);
}

uint32_t CreateDummySprite() {
  const uint32_t id = IssueSpriteID("Failed to create dummy sprite - no free sprite IDs found");
  // A dummy has an ID and answers the other commands, but has no draw list entry; DrawSprite can
  // still draw it.
  return id ? RegisterSprite(new cSprite, id, false) : 0;
}

void CreateDummySprite(uint32_t spriteID) {
  if (ChosenIDFree(spriteID)) RegisterSprite(new cSprite, spriteID, false);
}

void DeleteSprite(uint32_t spriteID) {
  cSprite* sprite = spriteRegistry.RemoveItem(spriteID);
  // An unknown ID ends here without a report, so deleting a sprite twice is harmless.
  if (!sprite) return;
  // The list entry must go before the sprite is freed, or the next update or draw would follow a
  // dangling pointer.
  spriteMgr.RemoveSprite(sprite);
  delete sprite;
}

void DeleteAllSprites() {
  for (cSprite* sprite = spriteRegistry.GetFirst(); sprite; sprite = spriteRegistry.GetNext()) delete sprite;
  // Until both clears have run, the registry and the draw list still point at freed sprites, so no
  // lookup or draw may come in between.
  spriteRegistry.ClearAll();
  spriteMgr.ClearSprites();
}

void DrawSprite(uint32_t spriteID) {
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->Draw();
}

void FixSpriteToScreen(uint32_t spriteID, int mode) {
  // Any nonzero mode fixes the sprite, negative ones included.
  if (cSprite* sprite = GetSpritePtr(spriteID)) sprite->FixToScreen(mode != 0);
}

}  // namespace zyr
