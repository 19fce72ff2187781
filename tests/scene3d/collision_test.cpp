// Boxes, faces, the face tree and the collision results: the slab test and its face codes, the
// one-sided ray, the swept sphere on a face and on an edge, the tree's split rules and leaf
// limit, and the results' capacity, strict nearer test, scaled mode and finalising.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/zyrmatrix.h"
#include "core/zyrquaternion.h"
#include "scene3d/boundingbox.h"
#include "scene3d/collisionresults.h"
#include "scene3d/collisiontree.h"
#include "scene3d/face.h"

namespace {

using zyr::BoundingBox;
using zyr::CollisionNode;
using zyr::CollisionResults;
using zyr::CollisionTree;
using zyr::Face;
using zyr::ZYRVector;

ZYRVector Inverse(const ZYRVector& ray) { return ZYRVector(1 / ray.x, 1 / ray.y, 1 / ray.z); }

ZYRVector Unit(ZYRVector v) {
  v.Normalize();
  return v;
}

// A face in the plane y = 0 facing +y, covering x, z in -1..3 with its right angle at (-1, -1).
Face Floor() {
  Face face;
  EXPECT_TRUE(face.Setup(7, ZYRVector(-1, 0, -1), ZYRVector(3, 0, -1), ZYRVector(-1, 0, 3)));
  return face;
}

TEST(BoundingBoxes, RayTestGivesTheEnteredFaceAndItsFraction) {
  BoundingBox box;
  box.Set(0, 0, 0, 1, 1, 1);
  struct Case {
    ZYRVector start, ray;
    int code;
    float t;
  };
  const Case cases[] = {
      {{-1, 0.5f, 0.5f}, {4, 0.01f, 0.01f}, 1, 0.25f},     // through min x
      {{2, 0.5f, 0.5f}, {-4, 0.01f, 0.01f}, 2, 0.25f},     // through max x
      {{0.5f, -1, 0.5f}, {0.01f, 2, 0.01f}, 3, 0.5f},      // through min y
      {{0.5f, 3, 0.5f}, {0.01f, -4, 0.01f}, 4, 0.5f},      // through max y
      {{0.5f, 0.5f, -3}, {0.01f, 0.01f, 4}, 5, 0.75f},     // through min z
      {{0.5f, 0.5f, 2}, {0.01f, 0.01f, -2}, 6, 0.5f},      // through max z
      {{0.5f, 0.5f, 0.5f}, {1, 0.01f, 0.01f}, 1, -0.5f},   // from inside: negative t
      {{-1, 0.5f, 0.5f}, {0.5f, 0.01f, 0.01f}, 0, 0},      // ends before the box
      {{2, 0.5f, 0.5f}, {1, 0.01f, 0.01f}, 0, 0},          // leaves from behind the box
      {{-1, 2, 0.5f}, {4, 0.01f, 0.01f}, 0, 0},            // passes above
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.y << "," << c.start.z);
    float t = 99;
    EXPECT_EQ(box.RayIntersect(c.start, Inverse(c.ray), t), c.code);
    if (c.code) EXPECT_NEAR(t, c.t, 1e-5f);
  }
}

TEST(BoundingBoxes, PaddingPlaneSideAndSweptSphere) {
  const BoundingBox padded(0, 0, 0, 1, 2, 3);
  EXPECT_FLOAT_EQ(padded.minX, -0.0001f);
  EXPECT_FLOAT_EQ(padded.maxZ, 3.0001f);
  BoundingBox empty;
  empty.MakeEmpty();
  EXPECT_EQ(empty.minY, 1e9f);
  EXPECT_EQ(empty.maxY, -1e9f);

  BoundingBox box;
  box.Set(0, 0, 0, 1, 1, 1);
  EXPECT_TRUE(box.PlaneSide(ZYRVector(1, 0, 0), -0.5f));   // the plane x = 0.5 cuts it
  EXPECT_FALSE(box.PlaneSide(ZYRVector(1, 0, 0), -1.5f));  // wholly behind x = 1.5
  EXPECT_TRUE(box.PlaneSide(ZYRVector(-1, 0, 0), 0.5f));

  // A sphere of radius 1 swept past the box 1.5 above it misses; 0.9 above it touches, and a
  // scale of 2 in y brings the box up to it.
  float t = 0;
  const ZYRVector ray(4, 0.001f, 0.001f);
  EXPECT_FALSE(box.SweptSphereIntersect(ZYRVector(-2, 2.5f, 0.5f), Inverse(ray), 1, nullptr, t));
  EXPECT_TRUE(box.SweptSphereIntersect(ZYRVector(-2, 1.9f, 0.5f), Inverse(ray), 1, nullptr, t));
  EXPECT_NEAR(t, 0.25f, 1e-4f);
  const ZYRVector scale(1, 2, 1);
  EXPECT_TRUE(box.SweptSphereIntersect(ZYRVector(-2, 2.5f, 0.5f), Inverse(ray), 1, &scale, t));
}

TEST(BoundingBoxes, ClipSpaceRefusesOnlyBoxesBeyondOneSide) {
  zyr::ZYRMatrix4 identity;
  BoundingBox box;
  box.Set(-0.5f, -0.5f, 0.2f, 0.5f, 0.5f, 0.8f);
  EXPECT_TRUE(box.InClipSpace(identity, 0, 1));
  box.Set(1.5f, -0.5f, 0.2f, 2.5f, 0.5f, 0.8f);
  EXPECT_FALSE(box.InClipSpace(identity, 0, 1));
  box.Set(0.5f, -0.5f, 0.2f, 2.5f, 0.5f, 0.8f);  // straddles x = 1
  EXPECT_TRUE(box.InClipSpace(identity, 0, 1));
  box.Set(-0.5f, -0.5f, -0.8f, 0.5f, 0.5f, -0.2f);
  EXPECT_FALSE(box.InClipSpace(identity, 0, 1));
  EXPECT_TRUE(box.InClipSpace(identity, -1, 1));
}

TEST(Faces, SetupRefusesDegenerateTriangles) {
  Face face;
  EXPECT_FALSE(face.Setup(0, ZYRVector(1, 2, 3), ZYRVector(1, 2, 3), ZYRVector(4, 5, 6)));  // P1 = P0
  EXPECT_FALSE(face.Setup(0, ZYRVector(1, 2, 3), ZYRVector(4, 5, 6), ZYRVector(1, 2, 3)));  // P2 = P0
  EXPECT_FALSE(face.Setup(0, ZYRVector(0, 0, 0), ZYRVector(1, 1, 1), ZYRVector(2, 2, 2)));  // in a line
  const Face floor = Floor();
  EXPECT_FLOAT_EQ(floor.normal.y, 1);
  EXPECT_FLOAT_EQ(floor.d, 0);
  EXPECT_EQ(floor.id, 7);
}

TEST(Faces, RaysHitOnlyFromTheFront) {
  const Face floor = Floor();
  struct Case {
    const char* what;
    ZYRVector start, end;
    bool hits;
    float distance;
  };
  const Case cases[] = {
      {"from above", {0, 2, 0}, {0, -2, 0}, true, 2},
      {"from above at a slant", {-1, 1, 0}, {1, -1, 0}, true, 1.4142135f},
      {"starting on the plane into its back", {0, 0, 0}, {0, -1, 0}, true, 0},
      {"starting 1e-5 behind it", {0, -1e-5f, 0}, {0, -1, 0}, false, 0},
      {"from the back", {0, -2, 0}, {0, 2, 0}, false, 0},
      {"parallel above it", {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, false, 0},
      {"parallel in its plane", {-0.5f, 0, 0}, {0.5f, 0, 0}, false, 0},
      {"ending above it", {0, 2, 0}, {0, 1, 0}, false, 0},
      {"beside the triangle", {2.5f, 1, 2.5f}, {2.5f, -1, 2.5f}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CollisionResults results(4);
    results.Reset(1e9f);
    const ZYRVector ray(c.end.x - c.start.x, c.end.y - c.start.y, c.end.z - c.start.z);
    EXPECT_EQ(floor.RayIntersect(c.start, ray, Unit(ray), results), c.hits);
    if (!c.hits) continue;
    EXPECT_NEAR(results.GetSlot(0).distance, c.distance, 1e-5f);
    EXPECT_NEAR(results.GetSlot(0).hit.y, 0, 1e-6f);
    EXPECT_EQ(results.GetSlot(0).faceId, 7);
  }
}

TEST(Faces, SphereOverlappingAtTheStartReportsItsDepth) {
  const Face floor = Floor();
  CollisionResults results(4);
  results.Reset(1e9f);
  // Centre 0.25 above the plane with radius 1: the leading point is 0.75 behind it.
  const ZYRVector start(0, 0.25f, 0), ray(0, -1, 0);
  ASSERT_TRUE(floor.SphereIntersect(start, ray, Unit(ray), 1, nullptr, results));
  EXPECT_FLOAT_EQ(results.GetSlot(0).distance, -0.75f);
  EXPECT_NEAR(results.GetSlot(0).hit.y, 1, 1e-6f);  // the centre at contact
  EXPECT_FLOAT_EQ(results.GetSlot(0).normal.y, 1);
}

TEST(Faces, SpherePassingAnEdgeIsPushedAwayFromTheEdgePoint) {
  const Face floor = Floor();
  CollisionResults results(4);
  results.Reset(1e9f);
  // Falling just outside the edge x = -1: the sphere touches the edge, not the face.
  const ZYRVector start(-1.5f, 3, 0), ray(0, -6, 0);
  ASSERT_TRUE(floor.SphereIntersect(start, ray, Unit(ray), 1, nullptr, results));
  const zyr::CollisionSlot& hit = results.GetSlot(0);
  const float rise = std::sqrt(1 - 0.25f);
  EXPECT_NEAR(hit.hit.y, rise, 1e-5f);
  EXPECT_NEAR(hit.distance, 3 - rise, 1e-5f);
  EXPECT_NEAR(hit.normal.x, -0.5f, 1e-5f);  // from (-1, 0, 0) to the centre
  EXPECT_NEAR(hit.normal.y, rise, 1e-5f);
  // Further out than the radius it misses.
  results.Reset(1e9f);
  EXPECT_FALSE(floor.SphereIntersect(ZYRVector(-2.5f, 3, 0), ray, Unit(ray), 1, nullptr, results));
}

// Leaves and faces of a tree, with the largest leaf.
struct TreeShape {
  int inner = 0, leaves = 0, faces = 0, largestLeaf = 0;
  void Walk(const CollisionNode* node) {
    if (!node->IsLeaf()) {
      ++inner;
      Walk(node->left);
      Walk(node->right);
      return;
    }
    ++leaves;
    int count = 0;
    for (const Face* f = node->faces; f; f = f->next) ++count;
    faces += count;
    largestLeaf = std::max(largestLeaf, count);
  }
};

// count faces of sides up to 2 within spread of the origin; spread 0 gives copies of one face.
Face* RandomFaces(int count, std::mt19937& random, float spread) {
  std::uniform_real_distribution<float> place(-spread, spread + 1e-6f), size(-1, 1);
  Face* head = nullptr;
  for (int i = 0; i < count;) {
    const ZYRVector c(place(random), place(random), place(random));
    auto corner = [&] { return ZYRVector(c.x + size(random), c.y + size(random), c.z + size(random)); };
    Face* face = new Face;
    const bool made = spread == 0 ? face->Setup(i, ZYRVector(0, 0, 0), ZYRVector(1, 0, 0), ZYRVector(0, 1, 0))
                                  : face->Setup(i, corner(), corner(), corner());
    if (!made) {
      delete face;
      continue;
    }
    face->next = head;
    head = face;
    ++i;
  }
  return head;
}

TEST(CollisionTrees, NineFacesMakeOneInnerNodeAndTwoLeaves) {
  std::mt19937 random(5);
  CollisionTree tree(8);
  tree.MakeCollisionObject(RandomFaces(9, random, 10));
  TreeShape shape;
  shape.Walk(tree.GetRoot());
  EXPECT_EQ(shape.inner, 1);
  EXPECT_EQ(shape.leaves, 2);
  EXPECT_EQ(shape.faces, 9);
}

TEST(CollisionTrees, NoLeafHoldsMoreThanItsLimitWhateverTheLayout) {
  struct Case {
    const char* what;
    int faces, limit;
    float spread;  // 0: one face many times over, which only the alternate deal can split
  };
  for (const Case& c : {Case{"scattered", 5000, 8, 100}, Case{"stacked", 300, 8, 0},
                        Case{"limit raised to 2", 50, 0, 5}, Case{"height-map leaves", 3000, 50, 30}}) {
    SCOPED_TRACE(c.what);
    std::mt19937 random(11);
    CollisionTree tree(c.limit);
    tree.MakeCollisionObject(RandomFaces(c.faces, random, c.spread));
    TreeShape shape;
    shape.Walk(tree.GetRoot());
    EXPECT_EQ(shape.faces, c.faces);
    EXPECT_LE(shape.largestLeaf, std::max(c.limit, 2));
    EXPECT_GT(tree.radius, 0);
  }
  CollisionTree empty(8);
  empty.MakeCollisionObject(nullptr);
  EXPECT_EQ(empty.radius, 0);
  CollisionResults results(4);
  EXPECT_FALSE(empty.Intersects(ZYRVector(0, 1, 0), ZYRVector(0, -2, 0), ZYRVector(0, -1, 0),
                                Inverse(ZYRVector(0, -2, 0)), results));
}

TEST(CollisionResultsRecord, CapacityIsClamped) {
  struct Case {
    int asked, constructed, set;
  };
  for (const Case& c : {Case{0, 1, 4}, Case{2, 2, 4}, Case{1000, 500, 500}, Case{-3, 1, 4}}) {
    SCOPED_TRACE(c.asked);
    CollisionResults results(c.asked);
    EXPECT_EQ(results.GetCapacity(), c.constructed);
    results.SetCapacity(c.asked);
    EXPECT_EQ(results.GetCapacity(), c.set);
    EXPECT_EQ(results.GetSlot(0).distance, 1e9f);
  }
  CollisionResults results(4);
  EXPECT_EQ(results.GetSlot(-1).distance, 0);
  EXPECT_EQ(results.GetSlot(4).distance, 0);
}

TEST(CollisionResultsRecord, OnlyStrictlyNearerHitsAreKept) {
  CollisionResults results(4);
  results.Reset(1e9f);
  results.Add(ZYRVector(1, 0, 0), ZYRVector(0, 1, 0), 5, 1);
  results.Add(ZYRVector(2, 0, 0), ZYRVector(0, 1, 0), 5, 2);  // equally near: the first stays
  EXPECT_EQ(results.GetSlot(0).faceId, 1);
  EXPECT_FALSE(results.CheckDistance(5));
  EXPECT_TRUE(results.CheckDistance(4.99f));
  EXPECT_FALSE(results.CheckDistanceSquared(25));
  results.Add(ZYRVector(3, 0, 0), ZYRVector(0, 1, 0), 4, 3);
  EXPECT_EQ(results.GetSlot(0).faceId, 3);

  // A reset forgets the count and the bound, not the values of the last hit.
  results.Reset(1e9f);
  EXPECT_EQ(results.GetCount(), 0);
  EXPECT_EQ(results.GetSlot(0).distance, 1e9f);
  EXPECT_EQ(results.GetSlot(0).hit.x, 3);
}

TEST(CollisionResultsRecord, ScaledHitsAreStoredInTheScaledFrame) {
  CollisionResults results(4);
  results.Reset(1e9f);
  results.SetScale(2, 1, 1, ZYRVector(3, 0, 0));
  EXPECT_TRUE(results.CheckDistance(1e10f));  // scaled mode checks only when adding
  results.Add(ZYRVector(1, 0, 0), ZYRVector(1, 0, 0), 123, 4);
  const zyr::CollisionSlot& hit = results.GetSlot(0);
  EXPECT_FLOAT_EQ(hit.hit.x, 2);
  EXPECT_FLOAT_EQ(hit.normal.x, 0.5f);
  EXPECT_FLOAT_EQ(hit.distance, 4);  // from the scaled start (6, 0, 0)
  results.Transform(zyr::ZYRQuaternion(1, 0, 0, 0), 9, 0, 0, 0);
  results.Finalize(ZYRVector(0, 0, 0), ZYRVector(-6, 0, 0), true);
  EXPECT_FLOAT_EQ(hit.normal.x, 1);
  EXPECT_EQ(hit.objectId, 9u);
}

TEST(CollisionResultsRecord, FinalizePushesOutAndGivesBounceAndSlide) {
  CollisionResults results(4);
  results.Reset(1e9f);
  results.Add(ZYRVector(0, 0, 0), ZYRVector(0, 1, 0), 1, 0);
  results.Transform(zyr::ZYRQuaternion(1, 0, 0, 0), 3, 0, 0, 0);
  const ZYRVector end(0, -1, 0), ray(0, -2, 0);
  results.Finalize(end, ray, true);
  ZYRVector position, normal, slide;
  results.GetHit(position, normal, slide);
  EXPECT_EQ(results.GetCount(), 1);
  EXPECT_NEAR(position.y, 0.0001f, 1e-9f);
  EXPECT_EQ(normal.y, 1);
  EXPECT_NEAR(results.GetSlot(0).bounce.y, 2, 1e-6f);
  EXPECT_NEAR(slide.y, 0.0001f, 1e-6f);
  EXPECT_EQ(slide.x, 0);

  // Transform moves a pending hit once: rotated, then placed.
  results.Reset(1e9f);
  results.Add(ZYRVector(1, 0, 0), ZYRVector(1, 0, 0), 1, 0);
  zyr::ZYRQuaternion quarter;
  quarter.MakeFromEulerYXZ(0, 0, 90);
  results.Transform(quarter, 5, 10, 0, 0);
  results.Transform(quarter, 6, 10, 0, 0);  // nothing pending: no change
  EXPECT_NEAR(results.GetSlot(0).hit.x, 10, 1e-5f);
  EXPECT_NEAR(std::fabs(results.GetSlot(0).hit.y), 1, 1e-5f);
  EXPECT_EQ(results.GetSlot(0).objectId, 5u);
}

}  // namespace
