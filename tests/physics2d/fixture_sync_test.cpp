// Skipping the fixtures of bodies that stand where they were last synchronised changes nothing: a
// busy scene (piles that fall asleep and are woken, a hanging chain, bullets, a kinematic sweeper,
// bodies moved, disabled, re-weighed and given fixtures between steps), stepped with and without
// the skip, keeps every body, contact and broad-phase proxy identical byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "box2d/box2d.h"
#include "support/physics2d_scenes.h"

namespace {

// One world with its scripted driver. A test builds two that differ only in synchronizeAll, then
// for each frame calls Drive, Step and Snapshot on both. The two stay comparable because Drive
// depends on nothing but the frame number and the world's own bodies, which both constructors
// create in the same order.
struct Busy {
  explicit Busy(bool synchronizeAll, bool subStepping) : world(b2Vec2(0.0f, -10.0f)) {
    world.SetWorkerThreads(1);
    world.SetSynchronizeAll(synchronizeAll);
    world.SetSubStepping(subStepping);
    scenes2d::BuildManyIslands(world, 12, 6, 1, 8);
    // The ground is the oldest body.
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) ground = b;
    // The list is taken before the sweeper and the bullets exist, so Drive never picks a bullet;
    // it runs from the newest body to the oldest in both worlds alike.
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
      if (b->GetType() == b2_dynamicBody) boxes.push_back(b);
    b2BodyDef def;
    def.type = b2_kinematicBody;
    def.position.Set(-30.0f, 1.0f);
    def.linearVelocity.Set(3.0f, 0.0f);
    sweeper = world.CreateBody(&def);
    b2PolygonShape blade;
    blade.SetAsBox(0.2f, 0.6f);
    sweeper->CreateFixture(&blade, 0.0f);
  }

  // What the scene's driver does before step `frame`.
  void Drive(int frame) {
    // Moves through the boxes by 7 a frame, wrapping round: with 80 boxes, frame 12 would pick 84
    // % 80 = 4.
    b2Body* box = boxes[size_t(frame * 7) % boxes.size()];
    if (frame % 60 == 10) {
      b2Body* bullet = scenes2d::AddBox(world, b2Vec2(-14.0f, 3.0f + float(frame % 4)), 0.1f);
      bullet->SetBullet(true);
      bullet->SetLinearVelocity(b2Vec2(250.0f, 0.0f));
    }
    if (frame % 37 == 5) box->SetTransform(box->GetPosition() + b2Vec2(0.0f, 2.0f), 0.3f);
    // A move to where the box already stands: the transform is set although nothing changes, the
    // case nearest to the one the skip looks for.
    if (frame % 37 == 20) box->SetTransform(box->GetPosition(), box->GetAngle());
    if (frame % 90 == 45) box->ApplyLinearImpulseToCenter(b2Vec2(0.0f, 8.0f), true);
    if (frame % 120 == 100) {
      for (b2Body* b : boxes) b->SetAwake(true);
    }
    if (frame % 150 == 30) box->SetEnabled(false);
    if (frame % 150 == 60) box->SetEnabled(true);
    if (frame % 110 == 70) {
      // SetDensity leaves the body's mass as it was until ResetMassData computes it again.
      box->GetFixtureList()->SetDensity(3.0f);
      box->ResetMassData();
    }
    if (frame == 200) {
      b2CircleShape knob;
      knob.m_radius = 0.3f;
      knob.m_p.Set(0.5f, 0.5f);
      box->CreateFixture(&knob, 1.0f);
    }
    if (frame % 200 == 150) sweeper->SetLinearVelocity(-sweeper->GetLinearVelocity());
  }

  // Bodies, contacts and the broad-phase's proxies (tree order, fat bounds) as raw bytes.
  std::vector<char> Snapshot() const {
    std::vector<float> floats = scenes2d::State(world);
    int touching = 0;
    for (const b2Contact* c = world.GetContactList(); c; c = c->GetNext()) touching += c->IsTouching();
    floats.insert(floats.end(), {float(world.GetContactCount()), float(touching), float(world.GetProxyCount())});
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
      floats.push_back(float(b->IsAwake()));
      for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        // A disabled body's fixtures have no proxies, so GetAABB(0) would have nothing to return
        // for them.
        if (!b->IsEnabled()) continue;
        const b2AABB& aabb = f->GetAABB(0);
        floats.insert(floats.end(), {aabb.lowerBound.x, aabb.lowerBound.y, aabb.upperBound.x, aabb.upperBound.y});
      }
    }
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    struct Collect {
      const b2BroadPhase* broadPhase;
      std::vector<float>* out;
      // Called for each proxy in the order the query walks the tree, so a tree of another shape
      // can show up even where the bounds agree; returning true keeps the query going.
      bool QueryCallback(int32 proxyId) {
        const b2AABB& fat = broadPhase->GetFatAABB(proxyId);
        out->insert(out->end(), {float(proxyId), fat.lowerBound.x, fat.lowerBound.y, fat.upperBound.x, fat.upperBound.y});
        return true;
      }
    } collect{&broadPhase, &floats};
    b2AABB everywhere;
    everywhere.lowerBound.Set(-1e9f, -1e9f);
    everywhere.upperBound.Set(1e9f, 1e9f);
    broadPhase.Query(&collect, everywhere);
    floats.push_back(float(broadPhase.GetTreeHeight()));
    // Comparing bytes instead of floats tells 0 from -0 and lets equal NaN patterns match.
    std::vector<char> bytes(floats.size() * sizeof(float));
    std::memcpy(bytes.data(), floats.data(), bytes.size());
    return bytes;
  }

  b2World world;
  b2Body* ground = nullptr;
  b2Body* sweeper = nullptr;
  std::vector<b2Body*> boxes;
};

TEST(FixtureSynchronization, SkippingUnmovedBodiesChangesNothing) {
  for (bool subStepping : {false, true}) {
    Busy skipping(false, subStepping);
    Busy everyBody(true, subStepping);
    int asleep = 0;
    for (int frame = 0; frame < 600; ++frame) {
      skipping.Drive(frame);
      everyBody.Drive(frame);
      skipping.world.Step(1.0f / 60.0f, 8, 3);
      everyBody.world.Step(1.0f / 60.0f, 8, 3);
      // Fatal, since after a first difference the worlds drift apart and later frames would only
      // repeat the failure.
      ASSERT_EQ(skipping.Snapshot(), everyBody.Snapshot()) << "frame " << frame << " sub-stepping " << subStepping;
      // The snapshots hold the awake flags, so counting in one world speaks for both.
      for (const b2Body* b : skipping.boxes) asleep += !b->IsAwake();
    }
    EXPECT_GT(asleep, 0) << "the piles never slept";
  }
}

}  // namespace
