// The engine's share of the 2D skeletons: the 2D update advances every registered skeleton (after
// the sprites, particle emitters and texts), and the master reset deletes them all.
#pragma once

namespace zyr {

void UpdateSkeletons2D(float seconds);
void DeleteAllSkeletons2D();

}  // namespace zyr
