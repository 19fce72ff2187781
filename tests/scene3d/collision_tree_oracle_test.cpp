// The collision tree against brute force over every face (the same hit, distance, normal and
// face for random segments and swept spheres, scaled and not), and its closest ray hits against
// Bullet's triangle-mesh ray test on the same triangles.
#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <gtest/gtest.h>

#include <memory>

#include "scene3d/collisionresults.h"
#include "scene3d/collisiontree.h"
#include "triangle_sets.h"

namespace {

using scene3dtest::Triangle;
using zyr::CollisionResults;
using zyr::ZYRVector;

// Runs random segments through one face tree and through two references, first a loop over the
// whole face list, then Bullet. The fixture builds the triangle list, the tree and the separate
// face list once, and the tests share them without changing them. A face's id is its index in the
// triangle list, and the tests use it to look a face up again and to match Bullet's triangle
// index. Each segment becomes a query holding what the intersection calls take. The tests stop at
// their first failing query and finally check that enough queries hit something.
struct Query {
  ZYRVector start, ray, direction, inverse;
};

Query MakeQuery(const ZYRVector& start, const ZYRVector& end) {
  Query q{start, ZYRVector(end.x - start.x, end.y - start.y, end.z - start.z), {}, {}};
  q.direction = q.ray;
  q.direction.Normalize();
  // The inverse comes from the full segment, not from the unit direction, so slab fractions run
  // from 0 at the start to 1 at the end: from x = -1 with ray.x = 4, the plane x = 0 is met at
  // 0.25. A zero component gives an infinite inverse.
  q.inverse = ZYRVector(1 / q.ray.x, 1 / q.ray.y, 1 / q.ray.z);
  return q;
}

class TreeOracle : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    triangles_ = new std::vector<Triangle>(scene3dtest::HeightMapTriangles(128, 3));
    const std::vector<Triangle> soup = scene3dtest::RandomTriangles(20000, 4);
    triangles_->insert(triangles_->end(), soup.begin(), soup.end());
    tree_ = new zyr::CollisionTree(8);
    tree_->MakeCollisionObject(scene3dtest::FacesOf(*triangles_));
    // These faces are set up apart from the ones handed to the tree, in triangle order, so that
    // faces_[id] is the face with that id.
    faces_ = new std::vector<zyr::Face>(triangles_->size());
    for (size_t i = 0; i < triangles_->size(); ++i)
      (*faces_)[i].Setup(int32_t(i), (*triangles_)[i][0], (*triangles_)[i][1], (*triangles_)[i][2]);
  }
  static void TearDownTestSuite() {
    delete tree_;
    delete faces_;
    delete triangles_;
  }

  // Random segments over the scene: half of them steep, so that most reach the ground.
  static std::vector<Query> Segments(int count, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> place(-5, 105), height(-5, 40), step(-30, 30);
    std::vector<Query> queries;
    for (int i = 0; i < count; ++i) {
      const ZYRVector start(place(random), height(random), place(random));
      // Odd segments end at y = -10 and drift at most 5 sideways (30 / 6). Since starts lie
      // between -5 and 40, they always run downwards. Even ones move up to 30 along each axis, in
      // either direction.
      const ZYRVector end = i % 2 ? ZYRVector(start.x + step(random) / 6, -10, start.z + step(random) / 6)
                                  : ZYRVector(start.x + step(random), start.y + step(random), start.z + step(random));
      queries.push_back(MakeQuery(start, end));
    }
    return queries;
  }

  // sameAlone (face id, results) offers the query to that face alone.
  template <class Alone>
  static void ExpectSame(const CollisionResults& tree, bool treeHit, const CollisionResults& brute, bool bruteHit,
                         Alone sameAlone) {
    // A failed assertion leaves only this helper, so callers must check HasFailure themselves. Two
    // misses count as agreement, which is why the tests also count hits.
    ASSERT_EQ(treeHit, bruteHit);
    if (!treeHit) return;
    const zyr::CollisionSlot& a = tree.GetSlot(0);
    const zyr::CollisionSlot& b = brute.GetSlot(0);
    // Faces sharing the edge or corner that was hit report one distance; the first met wins.
    if (a.faceId != b.faceId) {
      // The face needs fresh results: those of the brute force already hold an equally near hit,
      // and the strict nearer test would refuse this one.
      CollisionResults alone(4);
      alone.Reset(1e9f);
      EXPECT_TRUE(sameAlone(a.faceId, alone));
      EXPECT_EQ(alone.GetSlot(0).distance, b.distance);
    }
    // Compared without tolerance: the tree may choose which faces to test, but must not change the
    // outcome by a single bit.
    EXPECT_EQ(a.distance, b.distance);
    EXPECT_EQ(a.hit.x, b.hit.x);
    EXPECT_EQ(a.hit.y, b.hit.y);
    EXPECT_EQ(a.hit.z, b.hit.z);
    EXPECT_EQ(a.normal.x, b.normal.x);
    EXPECT_EQ(a.normal.y, b.normal.y);
    EXPECT_EQ(a.normal.z, b.normal.z);
  }

  static std::vector<Triangle>* triangles_;
  static std::vector<zyr::Face>* faces_;
  static zyr::CollisionTree* tree_;
};

std::vector<Triangle>* TreeOracle::triangles_;
std::vector<zyr::Face>* TreeOracle::faces_;
zyr::CollisionTree* TreeOracle::tree_;

// Keeps the comparisons below from passing on a scene too small to exercise the tree.
TEST_F(TreeOracle, SceneIsLargeEnough) { EXPECT_GE(triangles_->size(), 50000u); }

TEST_F(TreeOracle, RaysFindWhatBruteForceFinds) {
  const ZYRVector scale(1.5f, 0.5f, 2);
  int hits = 0;
  for (bool scaled : {false, true}) {
    SCOPED_TRACE(scaled ? "scaled" : "unscaled");
    for (const Query& q : Segments(1000, scaled ? 8 : 7)) {
      CollisionResults tree(4), brute(4);
      for (CollisionResults* r : {&tree, &brute}) {
        r->Reset(1e9f);
        // For rays the scale belongs to the results, not to the query. It also makes CheckDistance
        // accept any distance, so the scaled pass covers a search that this check cannot cut
        // short.
        if (scaled) r->SetScale(scale.x, scale.y, scale.z, q.start);
      }
      const bool treeHit = tree_->Intersects(q.start, q.ray, q.direction, q.inverse, tree);
      bool bruteHit = false;
      // The |= still calls the test after a hit, as a later face may be nearer.
      for (const zyr::Face& face : *faces_) bruteHit |= face.RayIntersect(q.start, q.ray, q.direction, brute);
      ExpectSame(tree, treeHit, brute, bruteHit, [&](int id, CollisionResults& alone) {
        if (scaled) alone.SetScale(scale.x, scale.y, scale.z, q.start);
        return (*faces_)[id].RayIntersect(q.start, q.ray, q.direction, alone);
      });
      hits += treeHit;
      if (HasFailure()) return;
    }
  }
  // Out of 2000 queries, 1000 for each pass.
  EXPECT_GT(hits, 700);
}

TEST_F(TreeOracle, SpheresFindWhatBruteForceFinds) {
  const ZYRVector scale(1.5f, 0.5f, 2);
  std::mt19937 random(9);
  std::uniform_real_distribution<float> radius(0.1f, 3);
  int hits = 0;
  // The cast gives both list entries one type; a bare nullptr beside &scale would not deduce. Here
  // the scale is an argument of each call, and null means unscaled.
  for (const ZYRVector* s : {static_cast<const ZYRVector*>(nullptr), &scale}) {
    SCOPED_TRACE(s ? "scaled" : "unscaled");
    for (const Query& q : Segments(600, s ? 12 : 10)) {
      const float r = radius(random);
      CollisionResults tree(4), brute(4);
      tree.Reset(1e9f);
      brute.Reset(1e9f);
      const bool treeHit = tree_->SphereIntersects(q.start, q.ray, q.direction, q.inverse, r, s, tree);
      bool bruteHit = false;
      for (const zyr::Face& face : *faces_) bruteHit |= face.SphereIntersect(q.start, q.ray, q.direction, r, s, brute);
      ExpectSame(tree, treeHit, brute, bruteHit, [&](int id, CollisionResults& alone) {
        return (*faces_)[id].SphereIntersect(q.start, q.ray, q.direction, r, s, alone);
      });
      hits += treeHit;
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(hits, 500);
}

// Bullet's closest hit on the triangles, its face normal and index.
struct BulletHit : btTriangleRaycastCallback {
  // Filtering back faces makes Bullet's ray one-sided, like the ray test of the faces.
  BulletHit(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
  btScalar reportHit(const btVector3& normal, btScalar fraction, int, int triangleIndex) override {
    // Called only for hits nearer than m_hitFraction, which the returned value lowers.
    this->normal = normal;
    index = triangleIndex;
    return fraction;
  }
  btVector3 normal;
  // Stays -1 when no triangle was hit.
  int index = -1;
};

// How far the point on the face's plane lies inside its nearest edge (negative outside).
float EdgeMargin(const zyr::Face& face, const ZYRVector& p) {
  float margin = 1e9f;
  // P0 is repeated so that the third edge, from P2 back to P0, needs no special case.
  const ZYRVector* corners[4] = {&face.P0, &face.P1, &face.P2, &face.P0};
  for (int i = 0; i < 3; ++i) {
    const ZYRVector& a = *corners[i];
    ZYRVector c;
    c.Cross(face.normal, ZYRVector(corners[i + 1]->x - a.x, corners[i + 1]->y - a.y, corners[i + 1]->z - a.z));
    // Dividing by the length of c turns the product into a distance, so one tolerance suits faces
    // of any size.
    margin = std::min(margin, (c.x * (p.x - a.x) + c.y * (p.y - a.y) + c.z * (p.z - a.z)) / c.GetLength());
  }
  return margin;
}

TEST_F(TreeOracle, ClosestRayHitsAgreeWithBullet) {
  // Bullet's triangles turn the other way: its normal is (P1 - P0) x (P2 - P0).
  btTriangleMesh mesh(true, false);
  // Adding the triangles in list order makes Bullet's triangle index comparable with faceId. The
  // mesh uses 32-bit indices because 50000 triangles with three vertices each exceed the 16-bit
  // range.
  for (const Triangle& t : *triangles_) {
    mesh.addTriangle(btVector3(t[0].x, t[0].y, t[0].z), btVector3(t[2].x, t[2].y, t[2].z),
                     btVector3(t[1].x, t[1].y, t[1].z));
  }
  btBvhTriangleMeshShape shape(&mesh, true);
  int hits = 0, edgeCases = 0;
  const int count = 3000;
  for (const Query& q : Segments(count, 21)) {
    CollisionResults results(4);
    results.Reset(1e9f);
    const bool hit = tree_->Intersects(q.start, q.ray, q.direction, q.inverse, results);
    const btVector3 from(q.start.x, q.start.y, q.start.z);
    const btVector3 to(q.start.x + q.ray.x, q.start.y + q.ray.y, q.start.z + q.ray.z);
    BulletHit bullet(from, to);
    shape.performRaycast(&bullet, from, to);
    const float length = q.ray.GetLength();
    const zyr::CollisionSlot& ours = results.GetSlot(0);
    // Bullet reports a fraction of the segment, so 0.25 on a segment of length 40 is a distance of
    // 10. A miss becomes 1e9, which lets the nearer-hit choice below also work when only one side
    // hit.
    const float bulletDistance = bullet.index >= 0 ? bullet.m_hitFraction * length : 1e9f;
    const float ourDistance = hit ? ours.distance : 1e9f;
    if (!hit && bullet.index < 0) continue;
    hits += hit;
    if (hit && ours.faceId == bullet.index) {
      // The two libraries compute the hit differently, so this comparison needs tolerances.
      EXPECT_NEAR(ourDistance, bulletDistance, 1e-3f);
      EXPECT_NEAR(ours.normal.x, bullet.normal.x(), 1e-4f);
      EXPECT_NEAR(ours.normal.y, bullet.normal.y(), 1e-4f);
      EXPECT_NEAR(ours.normal.z, bullet.normal.z(), 1e-4f);
    } else if (std::fabs(ourDistance - bulletDistance) < 1e-3f) {
      ++edgeCases;  // two faces at one distance: a shared edge or corner
    } else {
      // The nearer hit of the two must graze its triangle's edge, where the two edge tolerances
      // judge apart.
      const bool bulletNearer = bulletDistance < ourDistance;
      const zyr::Face& face = (*faces_)[bulletNearer ? bullet.index : ours.faceId];
      const float t = bulletNearer ? bulletDistance : ourDistance;
      const ZYRVector p(q.start.x + q.direction.x * t, q.start.y + q.direction.y * t, q.start.z + q.direction.z * t);
      EXPECT_LT(std::fabs(EdgeMargin(face, p)), 1e-3f) << (bulletNearer ? "Bullet" : "the tree") << " alone hit face "
                                                       << face.id << " at " << t;
      ++edgeCases;
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(hits, count / 3);
  // Fewer than 30 of the 3000 segments may fall under the edge exceptions, so these cannot hide a
  // general disagreement.
  EXPECT_LT(edgeCases, count / 100);
}

}  // namespace
