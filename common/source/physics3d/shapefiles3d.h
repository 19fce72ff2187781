// Shape files: one collision shape in Bullet's serialized form, physics units.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstddef>

namespace zyr {

// The file's first collision shape, owned by the caller (delete it with DeleteCollisionShape3D),
// or null when the bytes are not a Bullet file or hold no shape; loadFailed tells the two apart.
btCollisionShape* ReadShapeFile3D(const char* bytes, size_t size, bool& loadFailed);

}  // namespace zyr
