// Shape files: one collision shape in Bullet's serialized form, physics units.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstddef>

namespace zyr {

// What reading a shape file met besides the shape.
struct ShapeFileReading3D {
  // The bytes are not a Bullet file in single precision with 64-bit pointers, or their shape is
  // damaged, of a type not read (box, sphere, capsule, cone, cylinder, convex hull, compound and
  // triangle mesh are read) or laid out otherwise than this Bullet build lays it out. A sound
  // file without a shape leaves it clear.
  bool failed = false;
  // A mesh came without the edge information its file asked for: its triangles overlap so much
  // that building it would take far longer than the file's size warrants.
  bool edgesSkipped = false;
};

// The file's first collision shape, owned by the caller (delete it with DeleteCollisionShape3D),
// or null.
btCollisionShape* ReadShapeFile3D(const char* bytes, size_t size, ShapeFileReading3D& reading);

}  // namespace zyr
