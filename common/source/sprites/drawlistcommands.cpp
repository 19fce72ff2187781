// The draw list's statistics commands.
#include "sprites/cspritemgr.h"
#include "zyr.h"

namespace zyr {

int GetDrawListSpriteCount() { return spriteMgr.GetSpriteCount(); }
int GetDrawListBatchCount() { return spriteMgr.GetBatchCount(); }
int GetDrawListQuadCount() { return spriteMgr.GetQuadCount(); }
int GetDrawListEntryCount() { return spriteMgr.GetEntryCount(); }

}  // namespace zyr
