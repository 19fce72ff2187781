#!/bin/bash
# Seeds for fuzz_shapefile3d: every shape type the loader reads (box, sphere, capsule, cone,
# cylinder, hull, compound and triangle mesh with its edge information), written by Bullet's own
# serializer, as the engine saves them; and the mesh as another Bullet version writes it (version
# 282, its type description's structs in another order).
set -e
cd "$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/write.cpp" <<'CPP'
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletDynamicsCommon.h>
#include <cstdio>

static void Save(btCollisionShape* shape, const char* name) {
  btDefaultSerializer serializer(0);
  serializer.startSerialization();
  shape->serializeSingleShape(&serializer);
  serializer.finishSerialization();
  FILE* f = std::fopen(name, "wb");
  std::fwrite(serializer.getBufferPointer(), 1, serializer.getCurrentBufferSize(), f);
  std::fclose(f);
}

int main() {
  btBoxShape box(btVector3(0.25f, 0.5f, 0.75f));
  Save(&box, "box.bcs");
  btSphereShape sphere(0.5f);
  Save(&sphere, "sphere.bcs");
  btConvexHullShape hull;
  for (int i = 0; i < 8; ++i) hull.addPoint(btVector3(i & 1, (i >> 1) & 1, (i >> 2) & 1));
  Save(&hull, "hull.bcs");
  btCapsuleShapeZ capsule(0.25f, 1);
  Save(&capsule, "capsule.bcs");
  btConeShapeX cone(0.5f, 1);
  Save(&cone, "cone.bcs");
  btCylinderShape cylinder(btVector3(0.5f, 1, 0.5f));
  Save(&cylinder, "cylinder.bcs");
  btCompoundShape inner, compound;
  inner.addChildShape(btTransform::getIdentity(), &cone);
  compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1, 0)), &box);
  compound.addChildShape(btTransform::getIdentity(), &sphere);
  compound.addChildShape(btTransform::getIdentity(), &box);
  compound.addChildShape(btTransform::getIdentity(), &inner);
  Save(&compound, "compound.bcs");
  btTriangleMesh mesh;
  for (int i = 0; i < 4; ++i)
    mesh.addTriangle(btVector3(i, 0, 0), btVector3(i, 0, 1), btVector3(i + 1, 0, i & 1));
  btBvhTriangleMeshShape meshShape(&mesh, true, true);
  btTriangleInfoMap edges;
  btGenerateInternalEdgeInfo(&meshShape, &edges);
  Save(&meshShape, "mesh.bcs");
}
CPP
g++ -o "$work/write" "$work/write.cpp" $(pkg-config --cflags --libs bullet)
"$work/write"
python3 - <<'PY'
import struct
data = bytearray(open("mesh.bcs", "rb").read())
data[9:12] = b"282"
start = data.find(b"SDNA")
def aligned(at): return start + ((at - start + 3) & ~3)
def skip_texts(at):
    count, = struct.unpack_from("<i", data, at)
    at += 4
    for _ in range(count): at = data.index(0, at) + 1
    return aligned(at)
at = skip_texts(start + 8) + 4  # "SDNA", "NAME", the names, "TYPE"
types, = struct.unpack_from("<i", data, at)
at = skip_texts(at) + 4  # "TLEN"
at = aligned(at + 2 * types) + 4  # "STRC"
count, = struct.unpack_from("<i", data, at)
entries = []
at += 4
for _ in range(count):
    fields, = struct.unpack_from("<h", data, at + 2)
    entries.append((at, at + 4 + 4 * fields))
(first, _), (last, end) = entries[0], entries[-1]
data[first:end] = data[last:end] + data[first:last]
at = 12
while data[at:at + 4] != b"DNA1":
    length, = struct.unpack_from("<i", data, at + 4)
    index, = struct.unpack_from("<i", data, at + 16)
    struct.pack_into("<i", data, at + 16, (index + 1) % count)
    at += 24 + length
open("mesh282.bcs", "wb").write(data)
PY
