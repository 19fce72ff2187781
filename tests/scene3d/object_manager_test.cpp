// The object manager: opaque objects in list order, transparent ones far to near from the
// camera, refiling on a change of transparency, removal during a draw and from any place, and
// the draw count.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "object_fixture.h"
#include "scene3d/cobjectmgr.h"

namespace {

using scene3dtest::Objects;
using zyr::cNode;
using zyr::cObject3D;
using zyr::cObjectMgr;

class Manager : public Objects {
 protected:
  // A listed box at (x, 0, z) with the transparency mode.
  cObject3D* Add(float x, float z, uint32_t mode) {
    objects.push_back(std::make_unique<cObject3D>());
    cObject3D* o = objects.back().get();
    o->CreateBox(1, 1, 1);
    o->SetNodePosition(x, 0, z);
    o->SetTransparency(mode);
    o->TakeTransparencyChanged();
    manager.AddObject(o);
    return o;
  }

  // The order DrawAll draws in: the opaque list, then the sort array.
  std::vector<cObject3D*> DrawOrder(cNode* camera) {
    manager.DrawFrom(camera);
    std::vector<cObject3D*> order;
    for (const cObjectMgr::Node* n = manager.GetOpaqueHead(); n; n = n->next) order.push_back(n->object);
    for (uint32_t i = 0; i < manager.GetSortCount(); ++i) {
      const auto* n = static_cast<const cObjectMgr::Node*>(manager.GetSortArray()[i].item);
      if (n) order.push_back(n->object);
    }
    return order;
  }

  std::vector<std::unique_ptr<cObject3D>> objects;
  cObjectMgr manager;  // declared last: gone before the objects
  cNode camera;
};

TEST_F(Manager, OpaqueInListOrderThenTransparentFarToNear) {
  cObject3D* a = Add(0, 0, 0);
  cObject3D* near = Add(0, 2, 1);
  cObject3D* b = Add(0, 0, 0);
  cObject3D* far = Add(0, 30, 2);
  cObject3D* middle = Add(0, 10, 3);
  EXPECT_EQ(DrawOrder(&camera), (std::vector<cObject3D*>{a, b, far, middle, near}));
  EXPECT_EQ(manager.GetDrawnCount(), 5u);
  EXPECT_EQ(manager.GetObjectCount(), 5u);
  camera.SetNodePosition(0, 0, 40);  // from the other side the order turns round
  EXPECT_EQ(DrawOrder(&camera), (std::vector<cObject3D*>{a, b, near, middle, far}));
}

TEST_F(Manager, WithoutACameraTheNewestTransparentObjectComesFirst) {
  cObject3D* first = Add(0, 30, 1);
  cObject3D* second = Add(0, 2, 1);
  EXPECT_EQ(DrawOrder(nullptr), (std::vector<cObject3D*>{second, first}));
  EXPECT_EQ(manager.GetSortArray()[0].key, 0u);
  EXPECT_EQ(manager.GetSortArray()[1].key, 0u);
}

TEST_F(Manager, EqualDistancesKeepTheirOrderFrameAfterFrame) {
  cObject3D* left = Add(-5, 0, 1);
  cObject3D* right = Add(5, 0, 1);
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(DrawOrder(&camera), (std::vector<cObject3D*>{right, left}));
}

TEST_F(Manager, AChangeOfTransparencyRefilesAtTheNextDraw) {
  cObject3D* a = Add(0, 0, 0);
  cObject3D* b = Add(0, 0, 0);
  cObject3D* c = Add(0, 0, 0);
  cObject3D* glass = Add(0, 5, 1);
  a->SetTransparency(1);
  EXPECT_EQ(manager.GetOpaqueHead()->object, a);  // not before the draw
  EXPECT_EQ(DrawOrder(nullptr), (std::vector<cObject3D*>{b, c, a, glass}));
  EXPECT_EQ(manager.GetRefiledCount(), 1u);
  EXPECT_EQ(manager.GetSortedHead()->object, a);
  a->SetTransparency(0);
  glass->SetTransparency(0);
  EXPECT_EQ(DrawOrder(nullptr), (std::vector<cObject3D*>{b, c, a, glass}));
  EXPECT_EQ(manager.GetRefiledCount(), 2u);
  EXPECT_EQ(manager.GetSortCount(), 0u);
  cObject3D* d = Add(0, 0, 0);  // the tail was kept right through the moves
  EXPECT_EQ(DrawOrder(nullptr).back(), d);
}

TEST_F(Manager, RemovalFreesEveryNodeAndEveryPendingEntry) {
  cObject3D* twice = Add(0, 3, 1);
  manager.AddObject(twice);
  cObject3D* opaque = Add(0, 0, 0);
  manager.AddObject(opaque);
  cObject3D* other = Add(0, 9, 1);
  manager.DrawFrom(&camera);
  ASSERT_EQ(manager.GetSortCount(), 3u);
  manager.RemoveObject(twice);  // as during a draw: the entries already sorted are skipped
  manager.RemoveObject(opaque);
  EXPECT_EQ(twice->flags & cObject3D::kManaged, 0u);
  uint32_t neutral = 0;
  for (uint32_t i = 0; i < manager.GetSortCount(); ++i) {
    if (!manager.GetSortArray()[i].item) {
      EXPECT_EQ(manager.GetSortArray()[i].key, 0xFFFFFFFFu);
      ++neutral;
    }
  }
  EXPECT_EQ(neutral, 2u);
  EXPECT_EQ(manager.GetOpaqueHead(), nullptr);
  EXPECT_EQ(DrawOrder(&camera), (std::vector<cObject3D*>{other}));
  manager.RemoveObject(twice);  // in neither list: nothing
}

// Removal reaches the object's nodes without a walk: the lists stay linked around any place it
// takes them from, and an object listed before ClearAll meets nothing of the freed nodes.
TEST_F(Manager, RemovalFromAnyPlaceKeepsTheListsLinked) {
  cObject3D* opaque[3] = {Add(0, 0, 0), Add(0, 0, 0), Add(0, 0, 0)};
  cObject3D* glass[3] = {Add(0, 30, 1), Add(0, 10, 1), Add(0, 2, 1)};  // far to near
  for (cObject3D* o : {opaque[1], opaque[2], glass[1]}) manager.RemoveObject(o);  // middles and a tail
  cObject3D* added = Add(0, 0, 0);
  EXPECT_EQ(DrawOrder(&camera), (std::vector<cObject3D*>{opaque[0], added, glass[0], glass[2]}));
  for (cObject3D* o : {opaque[0], glass[2]}) manager.RemoveObject(o);  // the heads
  EXPECT_EQ(DrawOrder(&camera), (std::vector<cObject3D*>{added, glass[0]}));
  manager.ClearAll();
  manager.RemoveObject(added);
  manager.AddObject(added);
  EXPECT_EQ(DrawOrder(&camera), (std::vector<cObject3D*>{added}));
}

TEST_F(Manager, TheDrawCountIncludesInvisibleObjects) {
  manager.DrawFrom(&camera);
  EXPECT_EQ(manager.GetDrawnCount(), 0u);
  Add(0, 0, 0)->SetVisible(false);
  Add(0, 4, 2)->SetVisible(false);
  manager.DrawFrom(&camera);
  EXPECT_EQ(manager.GetDrawnCount(), 2u);
  manager.ClearAll();
  manager.DrawFrom(&camera);
  EXPECT_EQ(manager.GetDrawnCount(), 0u);
}

// The engine's manager through the commands: a deleted listed object leaves nothing to draw.
TEST_F(Objects, DeletedObjectsLeaveTheFrame) {
  const uint32_t glass = zyr::CreateObjectSphere(1, 6, 6);
  zyr::GetObjectPtr(glass)->SetTransparency(1);
  const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
  zyr::objectMgr.DrawAll();
  zyr::DeleteObject(glass);
  zyr::objectMgr.DrawAll();
  EXPECT_EQ(zyr::objectMgr.GetDrawnCount(), 1u);
  zyr::objectMgr.UpdateAll(0.016f);
  zyr::DeleteObject(box);
  zyr::objectMgr.DrawAll();
  EXPECT_EQ(zyr::objectMgr.GetDrawnCount(), 0u);
}

}  // namespace
