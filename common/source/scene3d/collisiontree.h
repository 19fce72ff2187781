// A two-way tree of boxes over an object's faces, answering ray and swept-sphere queries in the
// object's local space. CollisionObject is the interface the object code holds.
#pragma once

#include <cstdint>

#include "scene3d/boundingbox.h"

namespace zyr {

class CollisionResults;
class Face;

class CollisionObject {
 public:
  virtual ~CollisionObject() = default;
  // Builds from a face list and takes the faces over (they may move).
  virtual void MakeCollisionObject(Face* faces) = 0;
  // start..start + ray, direction = ray normalised, inverseRay = 1 / ray per axis. True when a
  // face offered a hit to results.
  virtual bool Intersects(const ZYRVector& start, const ZYRVector& ray, const ZYRVector& direction,
                          const ZYRVector& inverseRay, CollisionResults& results) const = 0;
  // The same for a sphere swept along the ray; scale is the object's scale, null when unscaled.
  virtual bool SphereIntersects(const ZYRVector& start, const ZYRVector& ray, const ZYRVector& direction,
                                const ZYRVector& inverseRay, float radius, const ZYRVector* scale,
                                CollisionResults& results) const = 0;
  virtual void Reserved() {}

  float radius = 0;  // largest distance of a face corner from the local origin
};

// An inner node has two children; a leaf has its face list in place of the left child and no
// right child.
struct CollisionNode {
  BoundingBox box;
  union {
    CollisionNode* left;
    Face* faces;
  };
  CollisionNode* right;

  bool IsLeaf() const { return right == nullptr; }
};

class CollisionTree : public CollisionObject {
 public:
  // maxFacesPerLeaf is raised to 2 when smaller (the objects use 8, height maps 50).
  explicit CollisionTree(int32_t maxFacesPerLeaf) : maxFacesPerLeaf(maxFacesPerLeaf) {}
  ~CollisionTree() override;
  CollisionTree(const CollisionTree&) = delete;
  CollisionTree& operator=(const CollisionTree&) = delete;

  void MakeCollisionObject(Face* faces) override;
  bool Intersects(const ZYRVector& start, const ZYRVector& ray, const ZYRVector& direction,
                  const ZYRVector& inverseRay, CollisionResults& results) const override;
  bool SphereIntersects(const ZYRVector& start, const ZYRVector& ray, const ZYRVector& direction,
                        const ZYRVector& inverseRay, float radius, const ZYRVector* scale,
                        CollisionResults& results) const override;

  const CollisionNode* GetRoot() const { return root; }

  int32_t maxFacesPerLeaf;
  CollisionNode* root = nullptr;

 private:
  Face* faceBlock = nullptr;  // every face of the tree, leaf by leaf
};

}  // namespace zyr
