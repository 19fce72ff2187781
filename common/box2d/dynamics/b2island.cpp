/*
 * Advances a group of linked bodies by one step, working on arrays of positions and velocities and
 * copying the results back to the bodies. The caller adds bodies, contacts and joints, then calls
 * InitContactSolver, because Solve uses the contact solver and static-body table made there.
 * SolveTOI needs neither: it builds a local contact solver for its sub-step. Both hand the
 * resulting contact impulses to the listener through Report.
 */
#include "dynamics/b2island.h"

#include <new>

#include "dynamics/b2_contact_solver.h"
#include "box2d/b2_contact.h"
#include "box2d/b2_joint.h"
#include "box2d/b2_timer.h"
#include "box2d/b2_world_callbacks.h"
#include "common/b2allocator.h"
#include "dynamics/b2world.h"

b2Island::b2Island(int32 bodyCapacity, int32 contactCapacity, int32 jointCapacity, b2Allocator* allocator,
                   b2ContactListener* listener)
    : m_allocator(allocator),
      m_listener(listener),
      m_bodyCapacity(bodyCapacity),
      m_contactCapacity(contactCapacity),
      m_jointCapacity(jointCapacity) {
  // The island owns these arrays but not the bodies, contacts and joints they point to. The
  // capacities are fixed here; the Add methods only assert them.
  m_bodies = static_cast<b2Body**>(allocator->Allocate(bodyCapacity * sizeof(b2Body*)));
  m_contacts = static_cast<b2Contact**>(allocator->Allocate(contactCapacity * sizeof(b2Contact*)));
  m_joints = static_cast<b2Joint**>(allocator->Allocate(jointCapacity * sizeof(b2Joint*)));
  m_velocities = static_cast<b2Velocity*>(allocator->Allocate(bodyCapacity * sizeof(b2Velocity)));
  m_positions = static_cast<b2Position*>(allocator->Allocate(bodyCapacity * sizeof(b2Position)));
}

b2Island::~b2Island() {
  // The reverse of allocation, as a stack allocator needs.
  DestroyContactSolver();
  if (m_staticBodies) m_allocator->Free(m_staticBodies);
  m_allocator->Free(m_positions);
  m_allocator->Free(m_velocities);
  m_allocator->Free(m_joints);
  m_allocator->Free(m_contacts);
  m_allocator->Free(m_bodies);
}

// The solver was built by placement new in the allocator's memory, so its destructor is called by
// hand before the memory goes back. With the pointer cleared, a second call does nothing.
void b2Island::DestroyContactSolver() {
  if (!m_contactSolver) return;
  m_contactSolver->~b2ContactSolver();
  m_allocator->Free(m_contactSolver);
  m_contactSolver = nullptr;
}

// Call it after the bodies are added, since their static count sizes the table. The table is
// allocated before the solver because the destructor frees the solver first.
void b2Island::InitContactSolver(const b2TimeStep& step) {
  if (m_staticBodyCount > 0 && !m_staticBodies)
    m_staticBodies = static_cast<b2StaticBodyEntry*>(m_allocator->Allocate(m_staticBodyCount * sizeof(b2StaticBodyEntry)));
  DestroyContactSolver();
  b2ContactSolverDef def;
  def.step = step;
  def.contacts = m_contacts;
  def.count = m_contactCount;
  def.positions = m_positions;
  def.velocities = m_velocities;
  def.staticBodies = m_staticBodies;
  def.staticBodyCount = 0;  // filled by Solve
  def.allocator = m_allocator;
  m_contactSolver = new (m_allocator->Allocate(sizeof(b2ContactSolver))) b2ContactSolver(&def);
}

// Forces change the velocities first, the constraints then correct them, and only the corrected
// velocities move the positions. Position iterations remove what error remains, and the sleep
// check comes last.
void b2Island::Solve(b2Profile* profile, const b2TimeStep& step, const b2Vec2& gravity, bool allowSleep) {
  b2Timer timer;
  const float h = step.dt;

  int32 staticCount = 0;
  for (int32 i = 0; i < m_bodyCount; ++i) {
    b2Body* b = m_bodies[i];
    b2Vec2 v = b->m_linearVelocity;
    float w = b->m_angularVelocity;
    if (b->m_type != b2_staticBody) {
      // Keeps the pose at the start of the step, so that the sweep runs from c0 to the new c.
      // Static bodies are left unwritten, as another thread may be reading them.
      b->m_sweep.c0 = b->m_sweep.c;
      b->m_sweep.a0 = b->m_sweep.a;
    }
    if (b->m_type == b2_dynamicBody) {
      v += h * (b->m_gravityScale * gravity + b->m_invMass * b->m_force);
      w += h * b->m_invI * b->m_torque;
      // This form of damping stays between 0 and 1 for any damping of zero or more, where 1 - h *
      // d could turn negative and reverse the motion. With h = 0.02 and a damping of 0.5 the
      // factor is 1 / 1.01, about 0.99.
      v *= 1.0f / (1.0f + h * b->m_linearDamping);
      w *= 1.0f / (1.0f + h * b->m_angularDamping);
    }
    m_positions[i].c = b->m_sweep.c;
    m_positions[i].a = b->m_sweep.a;
    m_velocities[i].v = v;
    m_velocities[i].w = w;
    if (b->m_type == b2_staticBody) {
      b2Assert(staticCount < m_staticBodyCount);
      // A static body added to several islands has in m_islandIndex only the index from the last
      // Add, so this table records its index in this island.
      m_staticBodies[staticCount++] = {b, i};
    }
  }
  m_staticTableCount = staticCount;
  // Exchange sort by address: the table holds only the few static bodies the island touches.
  for (int32 i = 0; i < staticCount - 1; ++i) {
    // Addresses 30, 10, 20 become 10, 30, 20 after the first pass and 10, 20, 30 after the second.
    for (int32 j = i + 1; j < staticCount; ++j) {
      if (reinterpret_cast<uintptr_t>(m_staticBodies[j].body) < reinterpret_cast<uintptr_t>(m_staticBodies[i].body)) {
        const b2StaticBodyEntry t = m_staticBodies[i];
        m_staticBodies[i] = m_staticBodies[j];
        m_staticBodies[j] = t;
      }
    }
  }

  b2SolverData solverData;
  solverData.step = step;
  solverData.positions = m_positions;
  solverData.velocities = m_velocities;
  solverData.staticBodies = m_staticBodies;
  solverData.staticBodyCount = m_staticTableCount;

  b2ContactSolver& contactSolver = *m_contactSolver;
  // The solver was made with a count of 0, so it must get the real one before Initialize runs.
  contactSolver.m_staticBodyCount = m_staticTableCount;
  contactSolver.Initialize();
  contactSolver.InitializeVelocityConstraints();
  if (step.warmStarting) contactSolver.WarmStart();
  for (int32 i = 0; i < m_jointCount; ++i) m_joints[i]->InitVelocityConstraints(solverData);
  profile->solveInit = timer.GetMilliseconds();

  timer.Reset();
  for (int32 i = 0; i < step.velocityIterations; ++i) {
    // Contacts come after joints in each pass, so the last correction of the velocities is theirs
    // and the joints do not disturb it.
    for (int32 j = 0; j < m_jointCount; ++j) m_joints[j]->SolveVelocityConstraints(solverData);
    contactSolver.SolveVelocityConstraints();
  }
  // Keeps the impulses with the contacts, as the starting point for warm starting in the next
  // step.
  contactSolver.StoreImpulses();
  profile->solveVelocity = timer.GetMilliseconds();

  for (int32 i = 0; i < m_bodyCount; ++i) {
    b2Vec2 v = m_velocities[i].v;
    float w = m_velocities[i].w;
    const b2Vec2 translation = h * v;
    // Limits the distance moved in one step and keeps the direction: were the limit 2 and the
    // translation 4 long, v would be halved. The squared comparison saves a square root for bodies
    // within the limit.
    if (b2Dot(translation, translation) > b2_maxTranslationSquared) v *= b2_maxTranslation / translation.Length();
    const float rotation = h * w;
    if (rotation * rotation > b2_maxRotationSquared) w *= b2_maxRotation / b2Abs(rotation);
    m_positions[i].c += h * v;
    m_positions[i].a += h * w;
    m_velocities[i].v = v;
    m_velocities[i].w = w;
  }

  timer.Reset();
  bool positionSolved = false;
  for (int32 i = 0; i < step.positionIterations; ++i) {
    const bool contactsOkay = contactSolver.SolvePositionConstraints();
    bool jointsOkay = true;
    for (int32 j = 0; j < m_jointCount; ++j) {
      // The call stands apart from the && below, whose short circuit would otherwise skip the
      // remaining joints after the first one that is not yet solved.
      const bool jointOkay = m_joints[j]->SolvePositionConstraints(solverData);
      jointsOkay = jointsOkay && jointOkay;
    }
    // Stops early once contacts and joints are all within tolerance. If the iterations run out
    // first, positionSolved stays false and the island cannot fall asleep in this step.
    if (contactsOkay && jointsOkay) {
      positionSolved = true;
      break;
    }
  }

  for (int32 i = 0; i < m_bodyCount; ++i) {
    b2Body* body = m_bodies[i];
    if (body->m_type == b2_staticBody) continue;
    body->m_sweep.c = m_positions[i].c;
    body->m_sweep.a = m_positions[i].a;
    body->m_linearVelocity = m_velocities[i].v;
    body->m_angularVelocity = m_velocities[i].w;
    body->SynchronizeTransform();
  }
  profile->solvePosition = timer.GetMilliseconds();

  Report(contactSolver.m_velocityConstraints);

  if (!allowSleep) return;
  // The island sleeps as a whole, so its least rested body decides: sleep times of 0.6 and 0.2
  // give 0.2, and a single body that moves too fast or may not sleep gives 0.
  float minSleepTime = b2_maxFloat;
  constexpr float linTolSqr = b2_linearSleepTolerance * b2_linearSleepTolerance;
  constexpr float angTolSqr = b2_angularSleepTolerance * b2_angularSleepTolerance;
  for (int32 i = 0; i < m_bodyCount; ++i) {
    b2Body* b = m_bodies[i];
    if (b->m_type == b2_staticBody) continue;
    if ((b->m_flags & b2Body::e_autoSleepFlag) == 0 || b->m_angularVelocity * b->m_angularVelocity > angTolSqr ||
        b2Dot(b->m_linearVelocity, b->m_linearVelocity) > linTolSqr) {
      b->m_sleepTime = 0.0f;
      minSleepTime = 0.0f;
    } else {
      b->m_sleepTime += h;
      minSleepTime = b2Min(minSleepTime, b->m_sleepTime);
    }
  }
  if (minSleepTime >= b2_timeToSleep && positionSolved) {
    for (int32 i = 0; i < m_bodyCount; ++i) {
      if (m_bodies[i]->m_type != b2_staticBody) m_bodies[i]->SetAwake(false);
    }
  }
}

// Here positions are corrected before velocities are solved, the reverse of Solve: the two bodies
// are first brought out of overlap, then all bodies move on for the rest of the sub-step.
void b2Island::SolveTOI(const b2TimeStep& subStep, int32 toiIndexA, int32 toiIndexB) {
  b2Assert(toiIndexA < m_bodyCount);
  b2Assert(toiIndexB < m_bodyCount);

  for (int32 i = 0; i < m_bodyCount; ++i) {
    const b2Body* b = m_bodies[i];
    m_positions[i].c = b->m_sweep.c;
    m_positions[i].a = b->m_sweep.a;
    m_velocities[i].v = b->m_linearVelocity;
    m_velocities[i].w = b->m_angularVelocity;
  }

  b2ContactSolverDef def;
  def.contacts = m_contacts;
  def.count = m_contactCount;
  def.allocator = m_allocator;
  def.step = subStep;
  def.positions = m_positions;
  def.velocities = m_velocities;
  def.staticBodies = nullptr;
  def.staticBodyCount = 0;
  b2ContactSolver contactSolver(&def);
  contactSolver.Initialize();

  for (int32 i = 0; i < subStep.positionIterations; ++i) {
    if (contactSolver.SolveTOIPositionConstraints(toiIndexA, toiIndexB)) break;
  }

  // The corrected pose becomes the start of the sweep for these two bodies. The loop below sets
  // the end of the sweep, c and a.
  m_bodies[toiIndexA]->m_sweep.c0 = m_positions[toiIndexA].c;
  m_bodies[toiIndexA]->m_sweep.a0 = m_positions[toiIndexA].a;
  m_bodies[toiIndexB]->m_sweep.c0 = m_positions[toiIndexB].c;
  m_bodies[toiIndexB]->m_sweep.a0 = m_positions[toiIndexB].a;

  // No warm starting: the impulses of a sub-step are not stored.
  contactSolver.InitializeVelocityConstraints();
  for (int32 i = 0; i < subStep.velocityIterations; ++i) contactSolver.SolveVelocityConstraints();

  // The speed limits hold for a nominal frame, not the sub-step: a short sub-step must not let a
  // body through at any speed.
  constexpr float limitDt = 0.016f;
  const float h = subStep.dt;
  for (int32 i = 0; i < m_bodyCount; ++i) {
    b2Vec2 v = m_velocities[i].v;
    float w = m_velocities[i].w;
    const b2Vec2 translation = limitDt * v;
    // Were the limit 2 units, the top speed would be 2 / 0.016 = 125 units a second. Measured over
    // a sub-step of 0.004 it would be 500.
    if (b2Dot(translation, translation) > b2_maxTranslationSquared) v *= b2_maxTranslation / translation.Length();
    const float rotation = limitDt * w;
    if (rotation * rotation > b2_maxRotationSquared) w *= b2_maxRotation / b2Abs(rotation);
    const b2Vec2 c = m_positions[i].c + h * v;
    const float a = m_positions[i].a + h * w;
    m_positions[i].c = c;
    m_positions[i].a = a;
    m_velocities[i].v = v;
    m_velocities[i].w = w;

    b2Body* body = m_bodies[i];
    body->m_sweep.c = c;
    body->m_sweep.a = a;
    body->m_linearVelocity = v;
    body->m_angularVelocity = w;
    body->SynchronizeTransform();
  }

  Report(contactSolver.m_velocityConstraints);
}

// Entry i of constraints must belong to m_contacts[i]. The listener is called on the thread that
// runs the solve, which for Solve can be a worker.
void b2Island::Report(const b2ContactVelocityConstraint* constraints) {
  if (!m_listener) return;
  for (int32 i = 0; i < m_contactCount; ++i) {
    const b2ContactVelocityConstraint* vc = constraints + i;
    b2ContactImpulse impulse;
    // Only the first count entries of the impulse arrays are filled in, and the record lives on
    // the stack, so a listener must copy what it wants to keep.
    impulse.count = vc->pointCount;
    for (int32 j = 0; j < vc->pointCount; ++j) {
      impulse.normalImpulses[j] = vc->points[j].normalImpulse;
      impulse.tangentImpulses[j] = vc->points[j].tangentImpulse;
    }
    m_listener->PostSolve(m_contacts[i], &impulse);
  }
}
