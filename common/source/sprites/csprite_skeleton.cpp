// cSprite: fixing a sprite to a 2D skeleton's bone.
#include "skeleton2d/skeleton2d.h"
#include "sprites/csprite.h"

namespace zyr {

void cSprite::FixToSkeleton2D(Skeleton2D* skeleton, Bone2D* bone, int zOrder) {
  if (m_pSkeleton) m_pSkeleton->RemoveFixedSprite(this);
  m_pSkeleton = skeleton;
  if (skeleton) skeleton->AddFixedSprite(this, zOrder);
  m_pBone = bone;
}

}  // namespace zyr
