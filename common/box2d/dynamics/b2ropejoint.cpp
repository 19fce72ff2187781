/*
 * Keeps two anchors within a maximum distance by impulses that can only pull them together.
 * InitVelocityConstraints must run first in a step: it stores the masses, arms, direction and
 * length that the velocity iterations reuse unchanged. The accumulated m_impulse carries over to
 * the next step as its starting guess. The position pass measures the rope afresh from the current
 * positions but keeps the stored masses.
 */
#include "dynamics/b2ropejoint.h"

#include "box2d/b2_body.h"
#include "box2d/b2_time_step.h"

// The constraint is C = |pB - pA| - maxLength <= 0 along the unit direction u from A to B:
// Cdot = dot(u, vB + cross(wB, rB) - vA - cross(wA, rA)),
// K = invMassA + invIA * cross(rA, u)^2 + invMassB + invIB * cross(rB, u)^2.

b2RopeJoint::b2RopeJoint(const b2RopeJointDef* def)
    : b2Joint(def), m_localAnchorA(def->localAnchorA), m_localAnchorB(def->localAnchorB), m_maxLength(def->maxLength) {}

void b2RopeJoint::InitVelocityConstraints(const b2SolverData& data) {
  m_indexA = b2SolverIndex(m_bodyA, data);
  m_indexB = b2SolverIndex(m_bodyB, data);
  m_localCenterA = m_bodyA->m_sweep.localCenter;
  m_localCenterB = m_bodyB->m_sweep.localCenter;
  m_invMassA = m_bodyA->m_invMass;
  m_invMassB = m_bodyB->m_invMass;
  m_invIA = m_bodyA->m_invI;
  m_invIB = m_bodyB->m_invI;

  const b2Vec2 cA = data.positions[m_indexA].c;
  const float aA = data.positions[m_indexA].a;
  b2Vec2 vA = data.velocities[m_indexA].v;
  float wA = data.velocities[m_indexA].w;
  const b2Vec2 cB = data.positions[m_indexB].c;
  const float aB = data.positions[m_indexB].a;
  b2Vec2 vB = data.velocities[m_indexB].v;
  float wB = data.velocities[m_indexB].w;

  const b2Rot qA(aA), qB(aB);
  m_rA = b2Mul(qA, m_localAnchorA - m_localCenterA);
  m_rB = b2Mul(qB, m_localAnchorB - m_localCenterB);
  m_u = cB + m_rB - cA - m_rA;
  m_length = m_u.Length();
  m_taut = m_length - m_maxLength > 0.0f;
  // Ends this close give no reliable direction. Zero direction and mass make both solvers apply
  // nothing, and the velocities need no writing back since they have not changed.
  if (m_length > b2_linearSlop) {
    m_u *= 1.0f / m_length;
  } else {
    m_u.SetZero();
    m_mass = 0.0f;
    m_impulse = 0.0f;
    return;
  }

  const float crA = b2Cross(m_rA, m_u);
  const float crB = b2Cross(m_rB, m_u);
  const float invMass = m_invMassA + m_invIA * crA * crA + m_invMassB + m_invIB * crB * crB;
  // Two bodies of mass 1 pulled through their centres give invMass 2 and m_mass 0.5. Two bodies
  // that cannot move give 0, which must not be divided by.
  m_mass = invMass != 0.0f ? 1.0f / invMass : 0.0f;

  if (data.step.warmStarting) {
    // An impulse is force times time, so last step's value is scaled to the new step length: half
    // the time, half the impulse.
    m_impulse *= data.step.dtRatio;
    const b2Vec2 P = m_impulse * m_u;
    vA -= m_invMassA * P;
    wA -= m_invIA * b2Cross(m_rA, P);
    vB += m_invMassB * P;
    wB += m_invIB * b2Cross(m_rB, P);
  } else {
    m_impulse = 0.0f;
  }
  data.velocities[m_indexA].v = vA;
  data.velocities[m_indexA].w = wA;
  data.velocities[m_indexB].v = vB;
  data.velocities[m_indexB].w = wB;
}

void b2RopeJoint::SolveVelocityConstraints(const b2SolverData& data) {
  b2Vec2 vA = data.velocities[m_indexA].v;
  float wA = data.velocities[m_indexA].w;
  b2Vec2 vB = data.velocities[m_indexB].v;
  float wB = data.velocities[m_indexB].w;

  const b2Vec2 vpA = vA + b2Cross(wA, m_rA);
  const b2Vec2 vpB = vB + b2Cross(wB, m_rB);
  // Negative while slack. With length 4, maximum 5 and inv_dt 60, C is -1 and Cdot drops by 60, so
  // ends that part at less than 60 meet no resistance.
  const float C = m_length - m_maxLength;
  float Cdot = b2Dot(m_u, vpB - vpA);
  // While slack, let the ends approach the limit within this step, no further.
  if (C < 0.0f) Cdot += data.step.inv_dt * C;

  float impulse = -m_mass * Cdot;
  const float oldImpulse = m_impulse;
  // The sum is clamped, not the increment, so a later iteration can take back an earlier pull:
  // from -3 with a change of +5 the sum stops at 0 and +3 is applied.
  m_impulse = b2Min(0.0f, m_impulse + impulse);
  impulse = m_impulse - oldImpulse;

  const b2Vec2 P = impulse * m_u;
  vA -= m_invMassA * P;
  wA -= m_invIA * b2Cross(m_rA, P);
  vB += m_invMassB * P;
  wB += m_invIB * b2Cross(m_rB, P);
  data.velocities[m_indexA].v = vA;
  data.velocities[m_indexA].w = wA;
  data.velocities[m_indexB].v = vB;
  data.velocities[m_indexB].w = wB;
}

bool b2RopeJoint::SolvePositionConstraints(const b2SolverData& data) {
  b2Vec2 cA = data.positions[m_indexA].c;
  float aA = data.positions[m_indexA].a;
  b2Vec2 cB = data.positions[m_indexB].c;
  float aB = data.positions[m_indexB].a;

  const b2Rot qA(aA), qB(aB);
  const b2Vec2 rA = b2Mul(qA, m_localAnchorA - m_localCenterA);
  const b2Vec2 rB = b2Mul(qB, m_localAnchorB - m_localCenterB);
  b2Vec2 u = cB + rB - cA - rA;
  const float length = u.Normalize();
  // A slack rope gives 0 and is not pushed out. The upper bound keeps a badly overstretched rope
  // from being pulled in with one jump.
  const float C = b2Clamp(length - m_maxLength, 0.0f, b2_maxLinearCorrection);

  const float impulse = -m_mass * C;
  const b2Vec2 P = impulse * u;
  cA -= m_invMassA * P;
  aA -= m_invIA * b2Cross(rA, P);
  cB += m_invMassB * P;
  aB += m_invIB * b2Cross(rB, P);
  data.positions[m_indexA].c = cA;
  data.positions[m_indexA].a = aA;
  data.positions[m_indexB].c = cB;
  data.positions[m_indexB].a = aB;
  // Judged by the uncapped error before this correction, so a rope that needed a large one asks
  // for another pass; a slack rope passes at once.
  return length - m_maxLength < b2_linearSlop;
}

b2Vec2 b2RopeJoint::GetAnchorA() const { return m_bodyA->GetWorldPoint(m_localAnchorA); }

b2Vec2 b2RopeJoint::GetAnchorB() const { return m_bodyB->GetWorldPoint(m_localAnchorB); }

// The force on body B: m_impulse is never above zero and m_u points from A to B, so it pulls B
// towards A.
b2Vec2 b2RopeJoint::GetReactionForce(float inv_dt) const { return (inv_dt * m_impulse) * m_u; }

// The rope acts only along the line between its anchors and adds no turning moment of its own.
float b2RopeJoint::GetReactionTorque(float) const { return 0.0f; }
