// The world's step: contacts, the island search, continuous collision.
#include <new>

#include "box2d/b2_body.h"
#include "box2d/b2_collision.h"
#include "box2d/b2_contact.h"
#include "box2d/b2_fixture.h"
#include "box2d/b2_joint.h"
#include "box2d/b2_time_of_impact.h"
#include "box2d/b2_timer.h"
#include "dynamics/b2island.h"
#include "dynamics/b2islandworker.h"
#include "dynamics/b2world.h"

void b2World::Step(float dt, int32 velocityIterations, int32 positionIterations) {
  b2Timer stepTimer;
  m_flags &= ~e_newFixture;
  SynchronizeAndFindContacts(false);
  m_flags |= e_locked;

  b2TimeStep step;
  step.dt = dt;
  step.velocityIterations = velocityIterations;
  step.positionIterations = positionIterations;
  step.inv_dt = dt > 0.0f ? 1.0f / dt : 0.0f;
  step.dtRatio = m_inv_dt0 * dt;
  step.warmStarting = m_warmStarting;

  {
    b2Timer timer;
    m_contactManager.Collide();
    m_profile.collide = timer.GetMilliseconds();
  }

  if (m_stepComplete && step.dt > 0.0f) Solve(step);

  if (m_continuousPhysics && step.dt > 0.0f) {
    b2Timer timer;
    if (m_stepComplete) SynchronizeAndFindContacts(true);
    SolveTOI(step);
    m_profile.solveTOI = timer.GetMilliseconds();
  }

  if (step.dt > 0.0f) m_inv_dt0 = step.inv_dt;
  if (m_flags & e_clearForces) ClearForces();
  m_flags &= ~e_locked;
  m_profile.step = stepTimer.GetMilliseconds();
}

// A body whose fixtures were last synchronised at the pose it still holds is skipped: moving its
// proxies again would change nothing. The walk visits every body, so it also clears the island
// flags that Solve's search and continuous collision start from: neither reads them, and no walk
// of their own is needed. A flag is written only where it is set (mostly not, at the start of a
// step), so that the lines of resting bodies stay clean. Before continuous collision (beforeTOI)
// the sweeps' alpha0 go back to 0, which takes a walk only after continuous collision moved one.
void b2World::SynchronizeAndFindContacts(bool beforeTOI) {
  b2Timer timer;
  if (beforeTOI && m_sweepsAdvanced) {
    for (b2Body* b = m_bodyList; b; b = b->m_next) b->m_sweep.alpha0 = 0.0f;
    m_sweepsAdvanced = false;
  }
  for (b2Body* b = m_bodyList; b; b = b->m_next) {
    if (b->m_islandFlag) b->m_islandFlag = false;
    // Most bodies of a large world sleep: the awake bit is tested first.
    if (!b->IsAwake() || b->m_type == b2_staticBody || !b->IsEnabled()) continue;
    if (b->m_fixturesSynced && !m_synchronizeAll && b2SamePose(b->m_syncedPose, b->m_xf, b->m_sweep)) continue;
    b->SynchronizeFixtures();
  }
  m_contactManager.FindNewContacts();
  m_profile.broadphase = timer.GetMilliseconds();
}

void b2World::Solve(const b2TimeStep& step) {
  b2Timer solveTimer;
  m_profile.solveInit = 0.0f;
  m_profile.solveVelocity = 0.0f;
  m_profile.solvePosition = 0.0f;

  const int32 contactCount = m_contactManager.m_contactCount;
  // With workers the islands are handed out as the search finds them.
  b2IslandHandOut handOut(
      m_workers ? static_cast<b2Island**>(m_stackAllocator.Allocate(m_bodyCount * sizeof(b2Island*))) : nullptr,
      m_workerCount, m_islandWork);
  auto** stack = static_cast<b2Body**>(m_stackAllocator.Allocate(m_bodyCount * sizeof(b2Body*)));
  auto** islandBodies = static_cast<b2Body**>(m_stackAllocator.Allocate(m_bodyCount * sizeof(b2Body*)));
  auto** islandContacts = static_cast<b2Contact**>(m_stackAllocator.Allocate(contactCount * sizeof(b2Contact*)));
  auto** islandJoints = static_cast<b2Joint**>(m_stackAllocator.Allocate(m_jointCount * sizeof(b2Joint*)));

  // The bodies' island flags were cleared by the synchronisation at the start of the step.
  b2Timer initTimer;
  for (b2Contact* c = m_contactManager.m_contactList; c; c = c->m_next) c->m_flags &= ~b2Contact::e_islandFlag;
  for (b2Joint* j = m_jointList; j; j = j->m_next) j->m_islandFlag = false;
  m_islandCount = 0;

  // Bodies of islands already queued may be solved meanwhile: their island flag is tested first,
  // so their flag words, which a worker may write, are not read.
  for (b2Body* seed = m_bodyList; seed; seed = seed->m_next) {
    if (seed->m_islandFlag || !seed->IsAwake() || !seed->IsEnabled() || seed->m_type == b2_staticBody) continue;

    int32 bodyCount = 0, staticCount = 0, islandContactCount = 0, jointCount = 0;
    int32 stackCount = 0;
    stack[stackCount++] = seed;
    seed->m_islandFlag = true;
    while (stackCount > 0) {
      b2Body* b = stack[--stackCount];
      b2Assert(b->IsEnabled() == true);
      b->m_islandIndex = bodyCount;
      islandBodies[bodyCount++] = b;
      // Awake, without resetting the sleep timer.
      b->m_flags |= b2Body::e_awakeFlag;
      if (b->m_type == b2_staticBody) {
        ++staticCount;
        continue;
      }

      for (b2ContactEdge* ce = b->m_contactList; ce; ce = ce->next) {
        b2Contact* contact = ce->contact;
        if (contact->m_flags & b2Contact::e_islandFlag) continue;
        if (!contact->IsEnabled() || !contact->IsTouching()) continue;
        if (contact->m_fixtureA->m_isSensor || contact->m_fixtureB->m_isSensor) continue;
        islandContacts[islandContactCount++] = contact;
        contact->m_flags |= b2Contact::e_islandFlag;
        b2Body* other = ce->other;
        if (other->m_islandFlag) continue;
        b2Assert(stackCount < m_bodyCount);
        stack[stackCount++] = other;
        other->m_islandFlag = true;
      }

      for (b2JointEdge* je = b->m_jointList; je; je = je->next) {
        if (je->joint->m_islandFlag) continue;
        b2Body* other = je->other;
        if (!other->IsEnabled()) continue;
        islandJoints[jointCount++] = je->joint;
        je->joint->m_islandFlag = true;
        if (other->m_islandFlag) continue;
        b2Assert(stackCount < m_bodyCount);
        stack[stackCount++] = other;
        other->m_islandFlag = true;
      }
    }

    // Islands solved side by side on different lanes share no cache line.
    if (m_workers) m_tempAllocator.StartCacheLine();
    auto* island = new (m_tempAllocator.Allocate(sizeof(b2Island)))
        b2Island(bodyCount, islandContactCount, jointCount, &m_tempAllocator, m_contactManager.m_contactListener);
    for (int32 i = 0; i < bodyCount; ++i) island->m_bodies[i] = islandBodies[i];
    for (int32 i = 0; i < islandContactCount; ++i) island->m_contacts[i] = islandContacts[i];
    for (int32 i = 0; i < jointCount; ++i) island->m_joints[i] = islandJoints[i];
    island->m_bodyCount = bodyCount;
    island->m_staticBodyCount = staticCount;
    island->m_contactCount = islandContactCount;
    island->m_jointCount = jointCount;
    island->InitContactSolver(step);
    // Static bodies may join later islands too.
    for (int32 i = 0; i < bodyCount; ++i) {
      if (islandBodies[i]->m_type == b2_staticBody) islandBodies[i]->m_islandFlag = false;
    }
    if (m_workers) {
      handOut.islands[m_islandCount] = island;
      HandOutIsland(handOut, m_islandCount, step);
    } else {
      b2Profile profile;
      island->Solve(&profile, step, m_gravity, m_allowSleep);
      island->~b2Island();
      m_tempAllocator.Reset();
    }
    ++m_islandCount;
  }
  m_profile.solveInit = initTimer.GetMilliseconds();

  m_stackAllocator.Free(islandJoints);
  m_stackAllocator.Free(islandContacts);
  m_stackAllocator.Free(islandBodies);
  m_stackAllocator.Free(stack);
  if (m_workers) {
    FinishHandOut(handOut, m_islandCount, step);
    m_islandWork = handOut.work;
    m_stackAllocator.Free(handOut.islands);
  }
  m_profile.solve = solveTimer.GetMilliseconds();
  m_tempAllocator.Reset();
}

// The contact's time of impact within the step, computed once per step; 1 when none.
float b2World::ContactTOI(b2Contact* c) {
  if (c->m_flags & b2Contact::e_toiFlag) return c->m_toi;
  b2Fixture* fA = c->GetFixtureA();
  b2Fixture* fB = c->GetFixtureB();
  b2Body* bA = fA->GetBody();
  b2Body* bB = fB->GetBody();
  b2Assert(bA->GetType() == b2_dynamicBody || bB->GetType() == b2_dynamicBody);

  // Put the sweeps onto the same time interval.
  float alpha0 = bA->m_sweep.alpha0;
  if (bA->m_sweep.alpha0 < bB->m_sweep.alpha0) {
    alpha0 = bB->m_sweep.alpha0;
    bA->m_sweep.Advance(alpha0);
  } else if (bB->m_sweep.alpha0 < bA->m_sweep.alpha0) {
    alpha0 = bA->m_sweep.alpha0;
    bB->m_sweep.Advance(alpha0);
  }
  b2Assert(alpha0 < 1.0f);

  b2TOIInput input;
  input.proxyA.Set(fA->GetShape(), c->GetChildIndexA());
  input.proxyB.Set(fB->GetShape(), c->GetChildIndexB());
  input.sweepA = bA->m_sweep;
  input.sweepB = bB->m_sweep;
  input.tMax = 1.0f;
  b2TOIOutput output;
  b2TimeOfImpact(&output, &input);
  const float alpha = output.state == b2TOIOutput::e_touching ? b2Min(alpha0 + (1.0f - alpha0) * output.t, 1.0f) : 1.0f;
  c->m_toi = alpha;
  c->m_flags |= b2Contact::e_toiFlag;
  return alpha;
}

namespace {

// Whether continuous collision looks at the contact at all.
bool TakesPartInTOI(const b2Contact* c) {
  if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) return false;
  const b2Body* bA = c->GetFixtureA()->GetBody();
  const b2Body* bB = c->GetFixtureB()->GetBody();
  const bool activeA = bA->IsAwake() && bA->GetType() != b2_staticBody;
  const bool activeB = bB->IsAwake() && bB->GetType() != b2_staticBody;
  if (!activeA && !activeB) return false;
  const bool collideA = bA->IsBullet() || bA->GetType() != b2_dynamicBody;
  const bool collideB = bB->IsBullet() || bB->GetType() != b2_dynamicBody;
  return collideA || collideB;
}

}  // namespace

void b2World::SolveTOI(const b2TimeStep& step) {
  auto* island = new (m_tempAllocator.Allocate(sizeof(b2Island)))
      b2Island(2 * b2_maxTOIContacts, b2_maxTOIContacts, 0, &m_tempAllocator, m_contactManager.m_contactListener);

  // Step complete: the synchronisation just before cleared the bodies' island flags and alpha0.
  if (m_stepComplete) {
    for (b2Contact* c = m_contactManager.m_contactList; c; c = c->m_next) {
      c->m_flags &= ~(b2Contact::e_toiFlag | b2Contact::e_islandFlag);
      c->m_toiCount = 0;
      c->m_toi = 1.0f;
    }
  }

  b2ContactListener* listener = m_contactManager.m_contactListener;
  for (;;) {
    b2Contact* minContact = nullptr;
    float minAlpha = 1.0f;
    for (b2Contact* c = m_contactManager.m_contactList; c; c = c->m_next) {
      if (!c->IsEnabled() || c->m_toiCount > b2_maxSubSteps) continue;
      if (!(c->m_flags & b2Contact::e_toiFlag) && !TakesPartInTOI(c)) continue;
      const float alpha = ContactTOI(c);
      if (alpha < minAlpha) {
        minContact = c;
        minAlpha = alpha;
      }
    }
    if (!minContact || 1.0f - 10.0f * b2_epsilon < minAlpha) break;

    b2Body* bA = minContact->GetFixtureA()->GetBody();
    b2Body* bB = minContact->GetFixtureB()->GetBody();
    const b2Sweep backupA = bA->m_sweep;
    const b2Sweep backupB = bB->m_sweep;
    m_sweepsAdvanced = true;
    bA->Advance(minAlpha);
    bB->Advance(minAlpha);
    minContact->Update(listener);
    minContact->m_flags &= ~b2Contact::e_toiFlag;
    ++minContact->m_toiCount;
    if (!minContact->IsEnabled() || !minContact->IsTouching()) {
      minContact->SetEnabled(false);
      bA->m_sweep = backupA;
      bB->m_sweep = backupB;
      bA->SynchronizeTransform();
      bB->SynchronizeTransform();
      continue;
    }

    bA->SetAwake(true);
    bB->SetAwake(true);
    island->Clear();
    island->Add(bA);
    island->Add(bB);
    island->Add(minContact);
    bA->m_islandFlag = true;
    bB->m_islandFlag = true;
    minContact->m_flags |= b2Contact::e_islandFlag;

    // Static, kinematic and bullet partners of the two bodies join the sub-step.
    b2Body* bodies[2] = {bA, bB};
    for (b2Body* body : bodies) {
      if (body->m_type != b2_dynamicBody) continue;
      for (b2ContactEdge* ce = body->m_contactList; ce; ce = ce->next) {
        if (island->m_bodyCount == island->m_bodyCapacity || island->m_contactCount == island->m_contactCapacity) break;
        b2Contact* contact = ce->contact;
        if (contact->m_flags & b2Contact::e_islandFlag) continue;
        b2Body* other = ce->other;
        if (other->m_type == b2_dynamicBody && !body->IsBullet() && !other->IsBullet()) continue;
        if (contact->m_fixtureA->m_isSensor || contact->m_fixtureB->m_isSensor) continue;

        const b2Sweep backup = other->m_sweep;
        if (!other->m_islandFlag) other->Advance(minAlpha);
        contact->Update(listener);
        if (!contact->IsEnabled() || !contact->IsTouching()) {
          other->m_sweep = backup;
          other->SynchronizeTransform();
          continue;
        }
        contact->m_flags |= b2Contact::e_islandFlag;
        island->Add(contact);
        if (other->m_islandFlag) continue;
        other->m_islandFlag = true;
        if (other->m_type != b2_staticBody) other->SetAwake(true);
        island->Add(other);
      }
    }

    b2TimeStep subStep;
    subStep.dt = (1.0f - minAlpha) * step.dt;
    subStep.inv_dt = 1.0f / subStep.dt;
    subStep.dtRatio = 1.0f;
    subStep.positionIterations = 20;
    subStep.velocityIterations = step.velocityIterations;
    subStep.warmStarting = false;
    island->SolveTOI(subStep, bA->m_islandIndex, bB->m_islandIndex);

    for (int32 i = 0; i < island->m_bodyCount; ++i) {
      b2Body* body = island->m_bodies[i];
      body->m_islandFlag = false;
      if (body->m_type != b2_dynamicBody) continue;
      body->SynchronizeFixtures();
      for (b2ContactEdge* ce = body->m_contactList; ce; ce = ce->next)
        ce->contact->m_flags &= ~(b2Contact::e_toiFlag | b2Contact::e_islandFlag);
    }
    m_contactManager.FindNewContacts();
    if (m_subStepping) {
      m_stepComplete = false;
      island->~b2Island();
      m_tempAllocator.Reset();
      return;
    }
  }
  m_stepComplete = true;
  island->~b2Island();
  m_tempAllocator.Reset();
}
