/*
 * Builds a binary tree of boxes over a linked list of triangles and answers ray and swept-sphere
 * queries by descending only into boxes the query touches. Building splits the list in two until a
 * part is small enough for a leaf, then moves the faces into one array and frees the originals.
 * The query structs walk the finished tree recursively and share one CollisionResults, where a hit
 * found early tightens the bound for later ray tests. A tree that was not built yet reports no
 * hit.
 */
#include "scene3d/collisiontree.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "scene3d/collisionresults.h"
#include "scene3d/face.h"

namespace zyr {

namespace {

float Axis(const ZYRVector& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// A face's place on an axis: the mean of its corners.
float Centre(const Face* face, int axis) {
  return (Axis(face->P0, axis) + Axis(face->P1, axis) + Axis(face->P2, axis)) / 3;
}

// Both lists are threaded through Face::next, so a face is in one of them at a time and splitting
// allocates nothing.
struct Split {
  Face* high = nullptr;
  Face* low = nullptr;
  int highCount = 0;
  int lowCount = 0;
  float sum = 0;  // of the centres on the axis

  // With 20 faces and a share of 0.8 the limit is 16: a 19 to 1 split differs by 18 and is
  // lopsided, a 17 to 3 split differs by 14 and is not.
  bool Lopsided(float share, int count) const { return float(std::abs(highCount - lowCount)) > share * count; }
};

// Faces with their centre below split go to the low list, the rest to the high list, each
// pushed at the head.
Split Partition(Face* faces, int axis, float split) {
  Split s;
  while (faces) {
    // Saved first, because pushing the face onto a list overwrites its next pointer.
    Face* next = faces->next;
    const float centre = Centre(faces, axis);
    s.sum += centre;
    if (centre < split) {
      faces->next = s.low;
      s.low = faces;
      ++s.lowCount;
    } else {
      faces->next = s.high;
      s.high = faces;
      ++s.highCount;
    }
    faces = next;
  }
  return s;
}

// The high list followed by the low list.
Face* Join(const Split& s) {
  if (!s.high) return s.low;
  Face* tail = s.high;
  while (tail->next) tail = tail->next;
  tail->next = s.low;
  return s.high;
}

// Primary, secondary and tertiary split axes from the box's extents.
void ChooseAxes(float ex, float ey, float ez, int axes[3]) {
  // The axes come out from longest to shortest. Extents 4, 10, 6 give y, z, x: ex <= ey and ez <=
  // ey choose axis 1, then ex <= ez puts 2 before 0.
  if (ex <= ey) {
    if (ez <= ey) {
      axes[0] = 1;
      axes[1] = ex <= ez ? 2 : 0;
      axes[2] = ex <= ez ? 0 : 2;
    } else {
      axes[0] = 2, axes[1] = 1, axes[2] = 0;
    }
  } else if (ez <= ex) {
    axes[0] = 0;
    axes[1] = ey <= ez ? 2 : 1;
    axes[2] = ey <= ez ? 1 : 2;
  } else {
    axes[0] = 2, axes[1] = 0, axes[2] = 1;
  }
}

// Fills a node the caller has allocated. It recurses for the high half and loops for the low half,
// which keeps the stack shallower.
void Build(CollisionNode* node, Face* faces, int maxFaces) {
  for (;;) {
    // left shares its storage with faces, so these two lines make the node a leaf with an empty
    // list until it is filled below.
    node->left = nullptr;
    node->right = nullptr;
    // Only a mesh without faces gets here: the splits below leave at least one face on each side.
    if (!faces) {
      node->box.Set(0, 0, 0, 0, 0, 0);
      return;
    }
    float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
    int count = 0;
    for (const Face* f = faces; f; f = f->next, ++count) {
      for (const ZYRVector* p : {&f->P0, &f->P1, &f->P2}) {
        for (int a = 0; a < 3; ++a) {
          low[a] = std::min(low[a], Axis(*p, a));
          high[a] = std::max(high[a], Axis(*p, a));
        }
      }
    }
    node->box.Set(low[0], low[1], low[2], high[0], high[1], high[2]);
    node->box.Pad();
    if (count <= maxFaces) {
      node->faces = faces;
      return;
    }

    const float extent[3] = {high[0] - low[0], high[1] - low[1], high[2] - low[2]};
    int axes[3];
    ChooseAxes(extent[0], extent[1], extent[2], axes);
    // The split is the middle of the box, not the median face. A box from 0 to 10 splits at 5, and
    // a centre at exactly 5 goes to the high list.
    Split s = Partition(faces, axes[0], low[axes[0]] + extent[axes[0]] / 2);
    // Taken now, because each later Partition starts its own sum. It belongs to the longest axis,
    // the one the third retry uses again.
    const float mean = s.sum / float(count);
    // Retries 1 and 2 halve the second and third axis; retry 3 returns to the longest axis (3 % 3
    // = 0) and splits at the mean centre.
    for (int tries = 1; tries <= 3 && s.Lopsided(0.8f, count); ++tries) {
      const int axis = axes[tries % 3];
      s = Partition(Join(s), axis, tries < 3 ? low[axis] + extent[axis] / 2 : mean);
    }
    // No plane separates faces that share a centre. Without the dealing one side could get every
    // face and the recursion would not end; five faces are dealt 3 and 2.
    if (s.Lopsided(0.9f, count)) {
      // Deal the faces out alternately, the first to the high list.
      Face* list = Join(s);
      s = Split();
      for (bool toHigh = true; list; toHigh = !toHigh) {
        Face* next = list->next;
        Face*& head = toHigh ? s.high : s.low;
        list->next = head;
        head = list;
        list = next;
      }
    }

    // Overwrites the union, so the node stops being a leaf once right is set too. The face lists
    // are still held by s, and Build replaces the placeholder boxes.
    node->left = new CollisionNode{BoundingBox(1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f), {nullptr}, nullptr};
    node->right = new CollisionNode{BoundingBox(1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f), {nullptr}, nullptr};
    Build(node->left, s.high, maxFaces);
    node = node->right;
    faces = s.low;
  }
}

// Frees the nodes; the faces live in the tree's block.
void Destroy(CollisionNode* node) {
  if (!node) return;
  // Tested before left is read, since in a leaf that storage holds a Face pointer.
  if (!node->IsLeaf()) {
    Destroy(node->left);
    Destroy(node->right);
  }
  delete node;
}

// Moves every leaf's faces, in leaf order, into block from index next on; frees the originals.
void Gather(CollisionNode* node, Face* block, size_t& next) {
  if (!node->IsLeaf()) {
    Gather(node->left, block, next);
    Gather(node->right, block, next);
    return;
  }
  Face* head = nullptr;
  Face** link = &head;
  for (Face* f = node->faces; f;) {
    Face* following = f->next;
    // next is shared by the whole recursion, so each leaf continues where the previous one
    // stopped. The block must have room for every face in the tree.
    Face& moved = block[next++];
    // The copy brings along the old next pointer, which link overwrites in the following step or
    // with the final null.
    moved = *f;
    delete f;
    *link = &moved;
    link = &moved.next;
    f = following;
  }
  *link = nullptr;
  node->faces = head;
}

// Holds references to the caller's vectors, so it must not outlive the call that made it.
struct RayQuery {
  const ZYRVector& start;
  const ZYRVector& ray;
  const ZYRVector& direction;
  const ZYRVector& inverseRay;
  float raySquared;
  CollisionResults& results;

  bool Visit(const CollisionNode* node) const {
    float t;
    // t is a fraction of the ray, hence the scaling by raySquared: a ray of length 10 with t = 0.5
    // compares 100 * 0.25 = 25 with the squared best distance.
    if (!node->box.RayIntersect(start, inverseRay, t)) return false;
    // Boxes beyond the best hit so far cannot hold a nearer one.
    if (t > 0 && !results.CheckDistanceSquared(raySquared * t * t)) return false;
    if (node->IsLeaf()) {
      bool hit = false;
      for (const Face* f = node->faces; f; f = f->next) hit |= f->RayIntersect(start, ray, direction, results);
      return hit;
    }
    // Two separate calls, because left || right on the calls themselves would skip the right child
    // after a hit on the left, and the nearer face may be there.
    const bool left = Visit(node->left);
    const bool right = Visit(node->right);
    return left || right;
  }
};

// Unlike the ray query it enters every touched box whatever its distance, and leaves it to the
// results to keep the nearest hit.
struct SphereQuery {
  const ZYRVector& start;
  const ZYRVector& ray;
  const ZYRVector& direction;
  const ZYRVector& inverseRay;
  float radius;
  const ZYRVector* scale;
  CollisionResults& results;

  bool Visit(const CollisionNode* node) const {
    float t;
    if (!node->box.SweptSphereIntersect(start, inverseRay, radius, scale, t)) return false;
    if (node->IsLeaf()) {
      bool hit = false;
      for (const Face* f = node->faces; f; f = f->next)
        hit |= f->SphereIntersect(start, ray, direction, radius, scale, results);
      return hit;
    }
    const bool left = Visit(node->left);
    const bool right = Visit(node->right);
    return left || right;
  }
};

}  // namespace

CollisionTree::~CollisionTree() {
  Destroy(root);
  delete[] faceBlock;
}

// May be called again to rebuild. The new list must not contain faces of the old tree, which are
// deleted before the list is read.
void CollisionTree::MakeCollisionObject(Face* faces) {
  Destroy(root);
  delete[] faceBlock;
  float largest = 0;
  size_t count = 0;
  for (const Face* f = faces; f; f = f->next, ++count) {
    for (const ZYRVector* p : {&f->P0, &f->P1, &f->P2})
      largest = std::max(largest, p->x * p->x + p->y * p->y + p->z * p->z);
  }
  radius = std::sqrt(largest);
  maxFacesPerLeaf = std::max(maxFacesPerLeaf, 2);
  root = new CollisionNode{BoundingBox(1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f), {nullptr}, nullptr};
  Build(root, faces, maxFacesPerLeaf);
  // A leaf's faces side by side in memory: the queries walk them without cache misses.
  faceBlock = count ? new Face[count] : nullptr;
  // With no faces the block is null and the root is one empty leaf, so Gather writes nothing to
  // it.
  size_t next = 0;
  Gather(root, faceBlock, next);
}

bool CollisionTree::Intersects(const ZYRVector& start, const ZYRVector& ray, const ZYRVector& direction,
                               const ZYRVector& inverseRay, CollisionResults& results) const {
  if (!root) return false;
  const RayQuery query{start, ray, direction, inverseRay, ray.x * ray.x + ray.y * ray.y + ray.z * ray.z, results};
  return query.Visit(root);
}

bool CollisionTree::SphereIntersects(const ZYRVector& start, const ZYRVector& ray, const ZYRVector& direction,
                                     const ZYRVector& inverseRay, float radius, const ZYRVector* scale,
                                     CollisionResults& results) const {
  if (!root) return false;
  const SphereQuery query{start, ray, direction, inverseRay, radius, scale, results};
  return query.Visit(root);
}

}  // namespace zyr
