// Shape files: one collision shape in Bullet's serialized form, physics units.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstddef>

namespace zyr {

// The file's first collision shape, owned by the caller (delete it with DeleteCollisionShape3D),
// or null. loadFailed is set when the bytes are not a Bullet file of this build, or when their
// shape is damaged or of a type not read (box, sphere, capsule, cone, cylinder, convex hull,
// compound and triangle mesh are read); a sound file without a shape leaves it clear.
btCollisionShape* ReadShapeFile3D(const char* bytes, size_t size, bool& loadFailed);

}  // namespace zyr
