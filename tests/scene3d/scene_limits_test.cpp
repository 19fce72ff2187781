// What a game may ask of the scene without crashing it: an image deleted while an object shows
// it, shapes with more segments than a mesh can hold, a height-map file smaller than the grid
// asked for, and a parent chain deeper than the stack.
#include <gtest/gtest.h>

#include <pthread.h>

#include <cmath>
#include <vector>

#include "core/registries.h"
#include "object_fixture.h"
#include "scene3d/cmesh.h"
#include "scene3d/cnode.h"

namespace {

using scene3dtest::Objects;

TEST_F(Objects, ADeletedImageLeavesTheMeshesThatShowedIt) {
  const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
  const uint32_t image = zyr::CreateImageColor(255, 0, 0, 255);
  zyr::SetObjectImage(box, image, 0);
  zyr::SetObjectLightMap(box, image);
  const uint32_t instance = zyr::InstanceObject(box);
  ASSERT_EQ(zyr::GetObjectPtr(box)->GetMesh(0)->GetImage(0), zyr::imageRegistry.GetItem(image));
  zyr::DeleteImage(image);
  for (uint32_t id : {box, instance}) {
    const zyr::cMesh& mesh = *zyr::GetObjectPtr(id)->GetMesh(0);
    EXPECT_EQ(mesh.GetImage(0), nullptr);
    EXPECT_EQ(mesh.GetImage(1), nullptr);
    zyr::DrawObject(id);
  }
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Objects, ShapeCountsAreBoundedWithAWarning) {
  const struct {
    uint32_t (*create)(int count);
    const char* warning;
    uint32_t vertices;
  } cases[] = {
      {[](int n) { return zyr::CreateObjectSphere(1, n, n); },
       "Rows 65536 reduced to 1023, the most a shape may have", 1024 * 1024},
      {[](int n) { return zyr::CreateObjectCone(1, 1, n * 10923); }, "Segments 715849728 reduced to 174762",
       174762 * 6},
      {[](int n) { return zyr::CreateObjectCylinder(1, 1, n * 5462); }, "Segments 357957632 reduced to 87381",
       87381 * 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.warning);
    const uint32_t id = c.create(65536);
    const zyr::cMesh& mesh = *zyr::GetObjectPtr(id)->GetMesh(0);
    EXPECT_EQ(mesh.vertexCount, c.vertices);
    EXPECT_NE(TakeMessages().find(c.warning), std::string::npos);
    zyr::DeleteObject(id);
  }
}

TEST_F(Objects, ARawHeightMapIsReadOnlyFromTheSamplesItsFileHolds) {
  // 65535 x 65535 samples would take 8 GiB; the file holds two.
  for (const char* name : {"huge.raw", "huge.dat"}) {
    const std::string file = RawFile(name, "\x01\x02\x03\x04");
    const uint32_t id = zyr::CreateObjectFromRawHeightMap(file.c_str(), 10, 1, 10, 0, 1, 65535, 65535);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(zyr::GetObjectExists(id), 0);  // no empty object is left behind
    EXPECT_NE(TakeMessages().find("Failed to load height map " + file +
                                  ", the file holds fewer than the 65535 x 65535 samples asked for"),
              std::string::npos);
  }
  zyr::CreateObjectFromRawHeightMap(60, "raw:/nonexistent/h.raw", 10, 1, 10, 0, 1, 2, 2);
  EXPECT_EQ(zyr::GetObjectExists(60), 0);
  EXPECT_NE(TakeMessages(), "");
}

// The node's world y, read on a thread whose 256 KB stack is far smaller than a call a node of
// a deep chain would need; NaN when the thread cannot start.
float WorldYOnASmallStack(zyr::cNode& node) {
  struct Read {
    zyr::cNode* node;
    float y;
  } read{&node, std::nanf("")};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  pthread_t thread;
  const auto run = [](void* r) -> void* {
    auto* read = static_cast<Read*>(r);
    read->y = read->node->GetWorldPosition().y;
    return nullptr;
  };
  if (pthread_create(&thread, &attributes, run, &read) == 0) pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  return read.y;
}

TEST(SceneNodes, AParentChainDeeperThanTheStackRefreshes) {
  constexpr uint32_t kDepth = 200000;
  std::vector<zyr::cNode> chain(kDepth);
  // Fixed from the bottom up, each node's subtree is already stale when it gets its parent.
  for (uint32_t i = kDepth - 1; i-- > 0;) {
    chain[i + 1].SetNodePosition(0, 1, 0);
    chain[i].AddChild(&chain[i + 1]);
  }
  EXPECT_EQ(WorldYOnASmallStack(chain.back()), float(kDepth - 1));
  chain.front().SetNodePosition(0, 1, 0);
  EXPECT_EQ(WorldYOnASmallStack(chain.back()), float(kDepth));
}

}  // namespace
