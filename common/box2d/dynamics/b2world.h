// The engine's 2D physics world: Box2D's bodies, fixtures, joints and contacts, stepped in Box2D's
// order, with the islands of a step solved by the calling thread and the world's own persistent
// worker threads.
#pragma once

#include "box2d/b2_block_allocator.h"
#include "box2d/b2_contact_manager.h"
#include "box2d/b2_math.h"
#include "box2d/b2_time_step.h"
#include "box2d/b2_world_callbacks.h"
#include "common/b2stackallocator.h"
#include "common/b2tempallocator.h"
#include "dynamics/b2islandqueue.h"

struct b2AABB;
struct b2BodyDef;
struct b2JointDef;
class b2Body;
class b2Contact;
class b2Draw;
struct b2Color;
class b2Fixture;
class b2Island;
class b2Joint;
class IslandWorkerThread;
struct b2IslandHandOut;
struct b2JointEdge;

// More workers than this are never started, whatever the caller asks.
inline constexpr int32 b2_maxWorkerThreads = 64;

class b2World {
 public:
  explicit b2World(const b2Vec2& gravity);
  ~b2World();
  b2World(const b2World&) = delete;
  b2World& operator=(const b2World&) = delete;

  void SetDestructionListener(b2DestructionListener* listener) { m_destructionListener = listener; }
  void SetContactFilter(b2ContactFilter* filter) { m_contactManager.m_contactFilter = filter; }
  void SetContactListener(b2ContactListener* listener) { m_contactManager.m_contactListener = listener; }
  void SetDebugDraw(b2Draw* debugDraw) { m_debugDraw = debugDraw; }

  // None while the world is locked (inside Step).
  b2Body* CreateBody(const b2BodyDef* def);
  void DestroyBody(b2Body* body);
  b2Joint* CreateJoint(const b2JointDef* def);
  void DestroyJoint(b2Joint* joint);

  void Step(float timeStep, int32 velocityIterations, int32 positionIterations);
  void ClearForces();

  // Draws through the debug drawer what its flags ask for; nothing without one.
  void DrawDebugData();

  void QueryAABB(b2QueryCallback* callback, const b2AABB& aabb) const;
  void RayCast(b2RayCastCallback* callback, const b2Vec2& point1, const b2Vec2& point2) const;

  // The solver lanes, the calling thread and count - 1 workers: a negative count means one per
  // processor; 0 and 1 solve every island on the calling thread. Capped at b2_maxWorkerThreads;
  // when the system refuses a thread, the count becomes one more than the workers that started.
  void SetWorkerThreads(int32 count);
  void StopWorkerThreads();
  int32 GetWorkerCount() const { return m_workerCount; }
  int32 GetIslandCount() const { return m_islandCount; }

  b2Body* GetBodyList() { return m_bodyList; }
  const b2Body* GetBodyList() const { return m_bodyList; }
  b2Joint* GetJointList() { return m_jointList; }
  const b2Joint* GetJointList() const { return m_jointList; }
  b2Contact* GetContactList() { return m_contactManager.m_contactList; }
  const b2Contact* GetContactList() const { return m_contactManager.m_contactList; }
  int32 GetBodyCount() const { return m_bodyCount; }
  int32 GetJointCount() const { return m_jointCount; }
  int32 GetContactCount() const { return m_contactManager.m_contactCount; }
  int32 GetProxyCount() const { return m_contactManager.m_broadPhase.GetProxyCount(); }
  // Grows whenever a body's mass, inertia or centre of mass may have changed.
  uint32 GetMassChanges() const { return m_massChanges; }

  void SetAllowSleeping(bool flag);
  bool GetAllowSleeping() const { return m_allowSleep; }
  void SetWarmStarting(bool flag) { m_warmStarting = flag; }
  bool GetWarmStarting() const { return m_warmStarting; }
  void SetContinuousPhysics(bool flag) { m_continuousPhysics = flag; }
  bool GetContinuousPhysics() const { return m_continuousPhysics; }
  void SetSubStepping(bool flag) { m_subStepping = flag; }
  bool GetSubStepping() const { return m_subStepping; }
  void SetGravity(const b2Vec2& gravity) { m_gravity = gravity; }
  b2Vec2 GetGravity() const { return m_gravity; }
  bool IsLocked() const { return (m_flags & e_locked) != 0; }
  void SetAutoClearForces(bool flag);
  bool GetAutoClearForces() const { return (m_flags & e_clearForces) != 0; }

  // For tests: synchronise every awake body's fixtures each time, also those of bodies that have
  // not moved since their last synchronisation.
  void SetSynchronizeAll(bool flag) { m_synchronizeAll = flag; }

  const b2ContactManager& GetContactManager() const { return m_contactManager; }
  const b2Profile& GetProfile() const { return m_profile; }
  const b2StackAllocator& GetStackAllocator() const { return m_stackAllocator; }

  enum {
    e_newFixture = 0x0001,
    e_locked = 0x0002,
    e_clearForces = 0x0004,
  };

 private:
  friend class b2Body;
  friend class b2Fixture;
  friend class b2ContactManager;

  void SynchronizeAndFindContacts(bool beforeTOI);
  void Solve(const b2TimeStep& step);
  void HandOutIsland(b2IslandHandOut& out, int32 index, const b2TimeStep& step);
  void FinishHandOut(const b2IslandHandOut& out, int32 islandCount, const b2TimeStep& step);
  void QueueIslandJob(b2Island** islands, int32 count, const b2TimeStep& step);
  void WakeWorkers(b2IslandHandOut& out);
  void SolveQueuedJobs();
  void SolveTOI(const b2TimeStep& step);
  static float ContactTOI(b2Contact* contact);
  static void LinkEdge(b2JointEdge* edge, b2Joint* joint, b2Body* body, b2Body* other);
  static void UnlinkEdge(b2JointEdge* edge, b2Body* body);
  static void FlagContactsForFiltering(b2Body* bodyA, b2Body* bodyB);
  void DrawShape(b2Fixture* fixture, const b2Transform& xf, const b2Color& color);
  void DrawJoint(b2Joint* joint);

  // The workers beside the calling thread; none with one lane.
  IslandWorkerThread** m_workers = nullptr;
  // Solver lanes: the workers and the calling thread.
  int32 m_workerCount = 1;
  int32 m_islandCount = 0;
  // Island work of the last Solve (b2IslandWork), for cutting the next step's islands into jobs.
  int32 m_islandWork = 0;
  b2IslandQueue m_queue;

  b2BlockAllocator m_blockAllocator;
  b2StackAllocator m_stackAllocator;
  b2TempAllocator m_tempAllocator;

  int32 m_flags = e_clearForces;

  b2ContactManager m_contactManager;

  b2Body* m_bodyList = nullptr;
  b2Joint* m_jointList = nullptr;
  int32 m_bodyCount = 0;
  int32 m_jointCount = 0;

  b2Vec2 m_gravity;
  bool m_allowSleep = true;

  b2DestructionListener* m_destructionListener = nullptr;
  b2Draw* m_debugDraw = nullptr;

  // For the time step ratio of a variable time step.
  float m_inv_dt0 = 0.0f;

  bool m_warmStarting = true;
  bool m_continuousPhysics = true;
  bool m_subStepping = false;
  bool m_stepComplete = true;
  bool m_synchronizeAll = false;
  // A sweep's alpha0 may be above 0: continuous collision advanced sweeps since they were reset.
  bool m_sweepsAdvanced = false;
  uint32 m_massChanges = 0;

  b2Profile m_profile = {};
};
