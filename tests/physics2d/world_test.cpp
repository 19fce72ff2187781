// The 2D world's worker threads:
// - the lane count for 0, 1 and -1, and a cap far above the processor count;
// - a world without awake bodies steps without waiting for the workers;
// - a ground shared by islands solved at once gives each joint its own island's index;
// - destroying the world ends workers that wait for islands;
// - the start and done signal: a broadcast wakes exactly the threads waiting, returns once all of
//   them are awake, and a thread that waits again stays asleep until the next broadcast;
// - bodies and joints are refused while the world is locked.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "box2d/box2d.h"
#include "dynamics/b2threadsignal.h"
#include "support/physics2d_scenes.h"
#include "zyr.h"

namespace {

TEST(WorldWorkers, LaneCounts) {
  b2World world(b2Vec2(0.0f, -10.0f));
  EXPECT_EQ(world.GetWorkerCount(), zyr::GetNumProcessors() > 1 ? zyr::GetNumProcessors() : 1);
  const struct {
    int32 asked;
    int32 lanes;
  } cases[] = {{0, 1}, {1, 1}, {-1, zyr::GetNumProcessors() > 1 ? zyr::GetNumProcessors() : 1}, {2, 2},
               {100000, b2_maxWorkerThreads}, {-5, zyr::GetNumProcessors() > 1 ? zyr::GetNumProcessors() : 1}};
  for (const auto& c : cases) {
    world.SetWorkerThreads(c.asked);
    EXPECT_EQ(world.GetWorkerCount(), c.lanes) << c.asked;
  }
}

TEST(WorldWorkers, WorldWithoutAwakeBodiesStepsWithoutIslands) {
  b2World world(b2Vec2(0.0f, -10.0f));
  world.SetWorkerThreads(4);
  scenes2d::AddGround(world, 10.0f);
  b2Body* box = scenes2d::AddBox(world, b2Vec2(0.0f, 0.5f), 0.5f);
  box->SetAwake(false);
  for (int i = 0; i < 100; ++i) world.Step(1.0f / 60.0f, 8, 3);
  EXPECT_EQ(world.GetIslandCount(), 0);
  EXPECT_EQ(box->GetPosition(), b2Vec2(0.0f, 0.5f));
  box->SetAwake(true);
  world.Step(1.0f / 60.0f, 8, 3);
  EXPECT_EQ(world.GetIslandCount(), 1);
}

// Each pendulum hangs from the shared ground. The first is a two-link chain, so the ground has a
// different solver index in each island; with both islands queued before either is solved, a joint
// that took the ground's last island index would reach into the wrong body.
template <class Build>
std::vector<float> RunPendulums(int32 workers, Build build) {
  b2World world(b2Vec2(0.0f, -10.0f));
  world.SetWorkerThreads(workers);
  build(world);
  for (int i = 0; i < 120; ++i) world.Step(1.0f / 60.0f, 8, 3);
  const std::vector<float> state = scenes2d::State(world);
  // The ground's record is the last one: it was created first.
  return std::vector<float>(state.begin(), state.end() - 6);
}

TEST(WorldWorkers, JointToSharedGroundUsesItsOwnIslandsIndex) {
  auto chain = [](b2World& world, b2Body* ground) { scenes2d::AddChain(world, ground, b2Vec2(-20.0f, 10.0f), 2); };
  auto single = [](b2World& world, b2Body* ground) { scenes2d::AddChain(world, ground, b2Vec2(20.0f, 10.0f), 1); };
  const auto both = RunPendulums(4, [&](b2World& w) {
    b2Body* ground = scenes2d::AddGround(w, 40.0f);
    chain(w, ground);
    single(w, ground);
  });
  const auto chainAlone = RunPendulums(1, [&](b2World& w) { chain(w, scenes2d::AddGround(w, 40.0f)); });
  const auto singleAlone = RunPendulums(1, [&](b2World& w) { single(w, scenes2d::AddGround(w, 40.0f)); });
  std::vector<float> expected = singleAlone;  // newest bodies first
  expected.insert(expected.end(), chainAlone.begin(), chainAlone.end());
  ASSERT_EQ(both.size(), expected.size());
  EXPECT_EQ(0, std::memcmp(both.data(), expected.data(), both.size() * sizeof(float)));
  // The pendulums did swing.
  EXPECT_LT(both[1], 9.9f);
}

TEST(WorldWorkers, DestroyingTheWorldEndsWaitingWorkers) {
  for (int round = 0; round < 20; ++round) {
    auto* world = new b2World(b2Vec2(0.0f, -10.0f));
    world->SetWorkerThreads(8);
    if (round % 2) {
      scenes2d::BuildFallingBox(*world);
      world->Step(1.0f / 60.0f, 8, 3);
    }
    delete world;
  }
}

TEST(WorldWorkers, BroadcastWakesTheWaitingOnceAndReturnsWhenAllAreAwake) {
  b2ThreadSignal signal;
  signal.Lock();
  signal.Broadcast();  // nobody waits: returns at once
  signal.Unlock();

  constexpr int kThreads = 4;
  int waiting = 0;
  int woken = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      signal.Lock();
      ++waiting;
      signal.Wait();
      ++woken;
      signal.Wait();  // again: only the next broadcast ends this one
      ++woken;
      signal.Unlock();
    });
  }
  // The lock is free only while every thread waits.
  for (bool all = false; !all; std::this_thread::yield()) {
    signal.Lock();
    all = waiting == kThreads;
    signal.Unlock();
  }
  signal.Lock();
  signal.Broadcast();
  EXPECT_EQ(woken, kThreads);
  signal.Unlock();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  signal.Lock();
  EXPECT_EQ(woken, kThreads);
  signal.Broadcast();
  EXPECT_EQ(woken, 2 * kThreads);
  signal.Unlock();
  for (std::thread& thread : threads) thread.join();
}

class CreatingListener : public b2ContactListener {
 public:
  explicit CreatingListener(b2World* world) : m_world(world) {}
  void BeginContact(b2Contact* contact) override {
    b2BodyDef def;
    created = m_world->CreateBody(&def);
    b2RevoluteJointDef joint;
    joint.Initialize(contact->GetFixtureA()->GetBody(), contact->GetFixtureB()->GetBody(), b2Vec2(0.0f, 0.0f));
    joint.collideConnected = true;
    createdJoint = m_world->CreateJoint(&joint);
    called = true;
  }
  b2Body* created = nullptr;
  b2Joint* createdJoint = nullptr;
  bool called = false;

 private:
  b2World* m_world;
};

TEST(WorldWorkers, BodiesAndJointsAreRefusedInsideStep) {
  b2World world(b2Vec2(0.0f, -10.0f));
  CreatingListener listener(&world);
  world.SetContactListener(&listener);
  scenes2d::BuildFallingBox(world);
  const int32 bodies = world.GetBodyCount();
  for (int i = 0; i < 120 && !listener.called; ++i) world.Step(1.0f / 60.0f, 8, 3);
  ASSERT_TRUE(listener.called);
  EXPECT_EQ(listener.created, nullptr);
  EXPECT_EQ(listener.createdJoint, nullptr);
  EXPECT_EQ(world.GetBodyCount(), bodies);
  EXPECT_FALSE(world.IsLocked());
}

}  // namespace
