// How the islands of a step are shared among the lanes, seen from the thread that reports each
// island's contacts (the island's solver calls the contact listener):
// - one island, however large, and small islands of little work in all, however many, are solved
//   on the calling thread alone;
// - a step with many islands is shared: the calling thread solves islands beside the workers;
// - worlds with workers of their own, stepped one after the other or side by side on two threads,
//   each end as one lane ends them, also when they find the program's first contacts side by side;
// - the start signal's single wakes: Wake(n) wakes n of the threads waiting, or all when fewer wait,
//   and each of them goes on.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include "box2d/box2d.h"
#include "dynamics/b2threadsignal.h"
#include "support/fresh_process.h"
#include "support/physics2d_scenes.h"

namespace {

// The threads that solved islands with touching contacts. Continuous collision, which reports on
// the calling thread too, is off in the worlds it listens to.
class SolvingThreads : public b2ContactListener {
 public:
  void PostSolve(b2Contact*, const b2ContactImpulse*) override {
    std::lock_guard lock(m_lock);
    threads.insert(std::this_thread::get_id());
  }
  std::set<std::thread::id> Threads() {
    std::lock_guard lock(m_lock);
    return threads;
  }

 protected:
  std::mutex m_lock;
  std::set<std::thread::id> threads;
};

TEST(IslandLanes, OneIslandOrLittleWorkStaysOnTheCallingThread) {
  const struct {
    const char* scene;
    std::function<void(b2World&)> build;
  } cases[] = {
      {"pyramid of 210 boxes", [](b2World& w) { scenes2d::BuildPyramid(w, 20); }},
      {"three boxes apart on the ground",
       [](b2World& w) {
         scenes2d::AddGround(w, 20.0f);
         for (float x : {-10.0f, 0.0f, 10.0f}) scenes2d::AddBox(w, b2Vec2(x, 0.5f), 0.5f);
       }},
      // Work 100 (a contact each): enough for jobs, too little to be worth a wake.
      {"a hundred boxes apart on the ground",
       [](b2World& w) {
         scenes2d::AddGround(w, 110.0f);
         for (int i = 0; i < 100; ++i) scenes2d::AddBox(w, b2Vec2(-99.0f + 2.0f * i, 0.5f), 0.5f);
       }},
  };
  for (const auto& c : cases) {
    b2World world(b2Vec2(0.0f, -10.0f));
    world.SetWorkerThreads(8);
    world.SetContinuousPhysics(false);
    SolvingThreads listener;
    world.SetContactListener(&listener);
    c.build(world);
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f, 8, 3);
    EXPECT_EQ(listener.Threads(), std::set{std::this_thread::get_id()}) << c.scene;
  }
}

// The calling thread's first report holds it until a worker has reported too: the step cannot end
// unless both solve islands. Its wait is bounded only so that a fault fails instead of hanging.
class CallingThreadWaitsForAWorker : public SolvingThreads {
 public:
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override {
    SolvingThreads::PostSolve(contact, impulse);
    std::unique_lock lock(m_lock);
    if (std::this_thread::get_id() != m_caller) {
      m_workerReported.notify_all();
      return;
    }
    auto workerReported = [&] { return threads.size() > 1; };
    if (!workerReported()) m_workerReported.wait_for(lock, std::chrono::seconds(60), workerReported);
  }

 private:
  const std::thread::id m_caller = std::this_thread::get_id();
  std::condition_variable m_workerReported;
};

TEST(IslandLanes, ManyIslandsAreSolvedByTheCallingThreadBesideTheWorkers) {
  b2World world(b2Vec2(0.0f, -10.0f));
  world.SetWorkerThreads(2);
  world.SetContinuousPhysics(false);
  CallingThreadWaitsForAWorker listener;
  world.SetContactListener(&listener);
  scenes2d::BuildManyIslands(world, 100, 4, 0, 0);
  for (int i = 0; i < 10; ++i) world.Step(1.0f / 60.0f, 8, 3);
  const std::set<std::thread::id> threads = listener.Threads();
  EXPECT_EQ(threads.size(), 2u);
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 1u);
}

// Piles and chains whose work, some 500 constraints, is shared among the lanes given.
std::unique_ptr<b2World> IslandsWorld(int32 lanes) {
  auto world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
  world->SetWorkerThreads(lanes);
  scenes2d::BuildManyIslands(*world, 60, 8, 2, 10);
  return world;
}

constexpr int kTwoWorldsSteps = 150;

void StepIslandsWorld(b2World& world) {
  for (int i = 0; i < kTwoWorldsSteps; ++i) world.Step(1.0f / 60.0f, 8, 3);
}

// Of the positions, angles and velocities of every body, bit for bit.
size_t StateHash(b2World& world) {
  const std::vector<float> state = scenes2d::State(world);
  return std::hash<std::string_view>()(
      std::string_view(reinterpret_cast<const char*>(state.data()), state.size() * sizeof(float)));
}

TEST(IslandLanes, WorldsWithWorkersOfTheirOwnStepAsOneLaneDoes) {
  const std::unique_ptr<b2World> reference = IslandsWorld(1);
  StepIslandsWorld(*reference);
  const size_t expected = StateHash(*reference);
  for (const int32 lanes : {2, 4}) {
    // One after the other, step by step.
    std::unique_ptr<b2World> a = IslandsWorld(lanes), b = IslandsWorld(lanes);
    for (int i = 0; i < kTwoWorldsSteps; ++i) {
      a->Step(1.0f / 60.0f, 8, 3);
      b->Step(1.0f / 60.0f, 8, 3);
    }
    EXPECT_EQ(StateHash(*a), expected) << lanes << " lanes, one after the other";
    EXPECT_EQ(StateHash(*b), expected) << lanes << " lanes, one after the other";
    // Side by side, each on a thread of its own.
    a = IslandsWorld(lanes);
    b = IslandsWorld(lanes);
    std::thread other([&] { StepIslandsWorld(*b); });
    StepIslandsWorld(*a);
    other.join();
    EXPECT_EQ(StateHash(*a), expected) << lanes << " lanes, side by side";
    EXPECT_EQ(StateHash(*b), expected) << lanes << " lanes, side by side";
  }
}

// The table of contact types that every world shares is made at the program's first contact. In a
// new run of the program, two worlds find their first contacts side by side; the run ends through
// exit, where ThreadSanitizer turns any race it saw into the exit code.
TEST(IslandLanes, TwoWorldsFindTheProgramsFirstContactsSideBySide) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::unique_ptr<b2World> a = IslandsWorld(2);
        const std::unique_ptr<b2World> b = IslandsWorld(2);
        std::thread other([&] { StepIslandsWorld(*b); });
        StepIslandsWorld(*a);
        other.join();
        EXPECT_EQ(StateHash(*a), StateHash(*b));
        zyrtest::RemoveFreshHome();
        std::exit(testing::Test::HasFailure() ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

TEST(IslandLanes, WakeWakesAsManyAsAskedOfThoseWaiting) {
  b2ThreadSignal signal;
  constexpr int kThreads = 4;
  int woken = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      signal.Lock();
      signal.Wait();
      ++woken;
      signal.Unlock();
    });
  }
  // The lock is free only while the threads wait; those woken count themselves under it.
  auto settled = [&](auto done) {
    for (bool now = false; !now; std::this_thread::yield()) {
      signal.Lock();
      now = done();
      signal.Unlock();
    }
  };
  settled([&] { return signal.Sleeping() == kThreads; });
  const struct {
    int wake;
    int sleeping;  // right after the wake
  } cases[] = {{0, 4}, {1, 3}, {2, 1}, {10, 0}};
  for (const auto& c : cases) {
    signal.Lock();
    signal.Wake(c.wake);
    EXPECT_EQ(signal.Sleeping(), c.sleeping) << c.wake;
    signal.Unlock();
    settled([&] { return woken == kThreads - c.sleeping; });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(woken, kThreads);
}

}  // namespace
