#!/bin/bash
# Seeds for fuzz_shapefile3d: box, sphere, hull and compound shapes written by Bullet's own
# serializer, as the engine saves them.
set -e
cd "$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/write.cpp" <<'CPP'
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
  btCompoundShape compound;
  compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1, 0)), &box);
  compound.addChildShape(btTransform::getIdentity(), &sphere);
  Save(&compound, "compound.bcs");
}
CPP
g++ -o "$work/write" "$work/write.cpp" $(pkg-config --cflags --libs bullet)
"$work/write"
