// The scene-graph node: change detection, overrides, child order, detaching, look-at, and world
// transforms of a random tree against Bullet's transform products.
#include <LinearMath/btTransform.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "core/math_fixture.h"
#include "scene3d/cnode.h"

namespace {

using zyr::cNode;

// Counts the change notices it receives.
class CountingNode : public cNode {
 public:
  // Only a running total is kept, so each test zeroes it after its setup and then compares exact
  // counts.
  void OnTransformChanged() override { ++changes; }
  int changes = 0;
};

using mathtest::ExpectNear;

TEST(Node, UnchangedSettersTellNothingAndChangedOnesMarkTheSubtreeOnce) {
  struct Case {
    const char* name;
    void (*set)(cNode&);
  };
  // The values are those a new node already holds. The rotation is passed w first, so 1, 0, 0, 0
  // is the identity. A setter that marked the node without comparing would fail here.
  const Case cases[] = {
      {"position", [](cNode& n) { n.SetNodePosition(0, 0, 0); }},
      {"rotation", [](cNode& n) { n.SetNodeRotation(1, 0, 0, 0); }},
      {"scale", [](cNode& n) { n.SetNodeScale(1, 1, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountingNode node;
    c.set(node);
    EXPECT_EQ(node.changes, 0);
    EXPECT_EQ(node.GetNodeFlags(), 0u);
  }

  CountingNode parent, child;
  parent.AddChild(&child);
  // Both world transforms are brought up to date first, because only a node that is not stale can
  // show the change from fresh to stale. Notices from attaching are then dropped.
  parent.UpdateWorldTransform();
  child.UpdateWorldTransform();
  child.changes = parent.changes = 0;
  parent.SetNodePosition(1, 2, 3);
  parent.SetNodePosition(4, 5, 6);  // already stale: the child is told again but not walked twice
  // The parent counts both moves. The child counts only the first, since it is still stale when
  // the second arrives.
  EXPECT_EQ(parent.changes, 2);
  EXPECT_EQ(child.changes, 1);
  EXPECT_EQ(child.GetNodeFlags(), uint32_t(cNode::kTransformStale));
  // The read itself recomputes the stale transform, so it sees the second position although that
  // move sent the child no notice. It also clears the flag checked next.
  ExpectNear(child.GetWorldPosition(), 4, 5, 6);
  EXPECT_EQ(child.GetNodeFlags(), 0u);
}

TEST(Node, OverridesBlockTheirSettersUntilRemoved) {
  cNode parent, node;
  parent.SetNodePosition(10, 0, 0);
  parent.SetNodeScale(2, 2, 2);
  parent.AddChild(&node);
  node.OverrideWorldPosition(1, 2, 3);
  // This call must have no effect while the position is overridden. The local getter then returns
  // the override too, not a value converted into the parent's space.
  node.SetNodePosition(7, 7, 7);
  ExpectNear(node.GetLocalPosition(), 1, 2, 3);
  ExpectNear(node.GetWorldPosition(), 1, 2, 3);

  // All three parts overridden: the parent's changes leave the world values alone.
  node.OverrideWorldRotation(0, 0, 1, 0);
  node.OverrideWorldScale(3, 3, 3);
  parent.SetNodePosition(-5, 0, 0);
  ExpectNear(node.GetWorldPosition(), 1, 2, 3);
  ExpectNear(node.GetWorldScale(), 3, 3, 3);

  node.RemoveOverride();  // the world values come back as local ones under the parent
  // The parent now stands at (-5, 0, 0) with scale 2, so x is (1 + 5) / 2 = 3, y is 2 / 2 = 1 and
  // z is 3 / 2 = 1.5. The scale is 3 / 2 = 1.5.
  ExpectNear(node.GetLocalPosition(), 3, 1, 1.5f);
  ExpectNear(node.GetLocalScale(), 1.5f, 1.5f, 1.5f);
  ExpectNear(node.GetWorldPosition(), 1, 2, 3);
  // The setter works again once the override is gone: local zero lands on the parent's origin.
  node.SetNodePosition(0, 0, 0);
  ExpectNear(node.GetWorldPosition(), -5, 0, 0);
}

TEST(Node, ChildrenKeepTheirSlotsWhenOneLeavesAndMoveBetweenParents) {
  cNode parent, other, a, b, c;
  parent.AddChild(&a);
  parent.AddChild(&b);
  parent.AddChild(&c);
  parent.RemoveChild(&a);
  ASSERT_EQ(parent.GetChildCount(), 2u);
  // The last child fills the gap: a, b, c becomes c, b. Only b keeps its index, so an index held
  // across a removal may name another child.
  EXPECT_EQ(parent.GetChild(0), &c);
  EXPECT_EQ(parent.GetChild(1), &b);
  parent.RemoveChild(&a);  // not a child: nothing
  EXPECT_EQ(parent.GetChildCount(), 2u);

  // Adding a node that already has a parent takes it out of the old parent's list, so no explicit
  // RemoveChild is needed.
  other.AddChild(&b);
  EXPECT_EQ(parent.GetChildCount(), 1u);
  EXPECT_EQ(b.GetParent(), &other);
}

TEST(Node, CyclesAreRefused) {
  cNode root, middle, leaf;
  root.AddChild(&middle);
  middle.AddChild(&leaf);
  // Root is an ancestor of leaf through middle, so this link would close a loop, and walks over
  // the subtree would not end. A refusal returns false and changes neither node.
  EXPECT_FALSE(leaf.AddChild(&root));
  EXPECT_FALSE(leaf.AddChild(&leaf));
  EXPECT_EQ(leaf.GetChildCount(), 0u);
  EXPECT_EQ(root.GetParent(), nullptr);
  EXPECT_TRUE(root.AddChild(&leaf));  // a descendant may move up
}

TEST(Node, ADeletedParentLeavesStaleRootsThatWereTold) {
  // Held by pointer so that the parent can be destroyed while its children, which it does not own,
  // are still alive.
  auto parent = std::make_unique<cNode>();
  CountingNode a, b;
  parent->SetNodePosition(5, 0, 0);
  parent->AddChild(&a);
  parent->AddChild(&b);
  // Only a is read before the parent goes, b is not, yet each must count exactly one notice
  // afterwards.
  ExpectNear(a.GetWorldPosition(), 5, 0, 0);
  a.changes = b.changes = 0;
  parent.reset();
  for (CountingNode* n : {&a, &b}) {
    EXPECT_EQ(n->GetParent(), nullptr);
    EXPECT_EQ(n->changes, 1);
    EXPECT_TRUE(n->GetNodeFlags() & cNode::kTransformStale);
    // Without a parent the local position is the world position, so the inherited 5 disappears.
    ExpectNear(n->GetWorldPosition(), 0, 0, 0);
  }
}

TEST(Node, LookAtAndLocalMoves) {
  struct Case {
    const char* name;
    float x, y, z;
    float pitch, yaw;
  };
  // Looking up gives a negative pitch, and yaw grows from +Z towards +X. For (5, 5, 0) the target
  // is as high as it is far, giving -45, and lies along +X, giving 90.
  const Case cases[] = {
      {"straight up", 0, 10, 0, -90, 0},
      {"straight down", 0, -10, 0, 90, 0},
      {"ahead", 0, 0, 5, 0, 0},
      {"right and up", 5, 5, 0, -45, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cNode node;
    node.LookAt(c.x, c.y, c.z, 0);
    EXPECT_NEAR(node.GetLocalRotation().GetEulerX(), c.pitch, 1e-3);
    // Straight up skips the yaw check: at a vertical pitch, yaw and roll turn about the same axis,
    // so the split between them is not unique.
    if (c.pitch > -89) {
      EXPECT_NEAR(node.GetLocalRotation().GetEulerY(), c.yaw, 1e-3);
    }
  }

  // Under a parent turned 90 degrees about Y the look-at still faces the world point.
  cNode parent, child;
  parent.RotateGlobalY(90);
  parent.AddChild(&child);
  child.SetNodePosition(0, 0, 1);  // world (1, 0, 0)
  child.LookAt(1, 0, 10, 0);
  // The target differs from the child's world position only in z, so the child's local rotation
  // has to cancel the parent's quarter turn for its forward axis to end on world +Z.
  zyr::ZYRVector forward(0, 0, 1);
  forward.Mult(child.GetWorldRotation());
  ExpectNear(forward, 0, 0, 1);

  cNode mover;
  mover.RotateLocalY(90);
  // The move follows the node's own axes: after the quarter turn its X axis points along world -Z.
  mover.MoveLocalX(1);
  ExpectNear(mover.GetLocalPosition(), 0, 0, -1);
}

TEST(Node, ApplyTransformToChildrenKeepsTheirWorldPlace) {
  cNode parent, child;
  parent.SetNodePosition(1, 2, 3);
  parent.RotateLocalY(90);
  parent.SetNodeScale(2, 2, 2);
  parent.AddChild(&child);
  child.SetNodePosition(1, 0, 0);
  // Kept as a copy, since the parent changes below. The value is (1, 2, 1): (1, 0, 0) doubled,
  // turned to (0, 0, -2), then shifted by (1, 2, 3).
  const zyr::ZYRVector before = child.GetWorldPosition();
  parent.ApplyTransformToChildren();
  // With the parent reset to identity, the child's local values alone must reproduce its old world
  // place, including the scale of 2.
  parent.SetNodePosition(0, 0, 0);
  parent.SetNodeRotation(1, 0, 0, 0);
  parent.SetNodeScale(1, 1, 1);
  ExpectNear(child.GetWorldPosition(), before.x, before.y, before.z);
  ExpectNear(child.GetWorldScale(), 2, 2, 2);
}

// Five levels of random nodes with uniform scales: every world transform equals the product of
// Bullet transforms whose bases hold rotation times scale.
TEST(Node, RandomTreeAgreesWithBulletTransformProducts) {
  // The fixed seed repeats the same tree on each run. Scales are uniform because unequal ones
  // under rotation would produce shear, which a separate rotation and scale cannot hold.
  std::mt19937 random(55);
  std::uniform_real_distribution<float> unit(-1, 1), scale(0.5f, 1.5f);
  struct Pair {
    std::unique_ptr<cNode> node;
    btTransform reference;
    int parent;
  };
  std::vector<Pair> tree;
  // The -1 stands for no parent. This single entry yields the two roots, and each later node gets
  // three children, except on the last level.
  std::vector<int> level{-1};
  for (int depth = 0; depth < 5; ++depth) {
    std::vector<int> next;
    for (int parent : level) {
      for (int k = 0; k < (depth == 0 ? 2 : 3); ++k) {
        zyr::ZYRQuaternion q(unit(random), unit(random), unit(random), unit(random));
        q.Normalize();
        const zyr::ZYRVector p(unit(random) * 10, unit(random) * 10, unit(random) * 10);
        const float s = scale(random);
        auto node = std::make_unique<cNode>();
        node->SetNodePosition(p.x, p.y, p.z);
        node->SetNodeRotation(q.w, q.x, q.y, q.z);
        node->SetNodeScale(s, s, s);
        // Bullet takes the quaternion with w last, while SetNodeRotation takes it first.
        btTransform local(btMatrix3x3(btQuaternion(q.x, q.y, q.z, q.w)).scaled(btVector3(s, s, s)),
                          btVector3(p.x, p.y, p.z));
        btTransform world = local;
        if (parent >= 0) {
          tree[parent].node->AddChild(node.get());
          world = tree[parent].reference * local;
        }
        next.push_back(int(tree.size()));
        tree.push_back({std::move(node), world, parent});
      }
    }
    level = next;
  }
  ASSERT_EQ(tree.size(), 2u + 6 + 18 + 54 + 162);
  for (Pair& pair : tree) {
    const btTransform& t = pair.reference;
    const zyr::ZYRVector& position = pair.node->GetWorldPosition();
    const btVector3& o = t.getOrigin();
    // The tolerance grows with distance from the origin, as float rounding does: 1e-5 up to length
    // 1, and 3e-4 at length 30.
    ExpectNear(position, o.x(), o.y(), o.z(), 1e-5f * std::max(1.0f, float(o.length())));
    // Row vectors: the node turns (1, 0, 0) into the basis' first column times the scale.
    const float s = pair.node->GetWorldScale().x;
    for (int axis = 0; axis < 3; ++axis) {
      zyr::ZYRVector v(axis == 0, axis == 1, axis == 2);
      v.Mult(pair.node->GetWorldRotation());
      const btVector3 column = t.getBasis().getColumn(axis);
      ExpectNear(zyr::ZYRVector(v.x * s, v.y * s, v.z * s), column.x(), column.y(), column.z());
    }
  }
}

}  // namespace
