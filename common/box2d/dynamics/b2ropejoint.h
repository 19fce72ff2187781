// A rope: a one-sided constraint that keeps two anchor points at most a maximum length apart
// and lets them come closer freely.
#pragma once

#include "box2d/b2_joint.h"

struct b2RopeJointDef : public b2JointDef {
  b2RopeJointDef() {
    type = e_ropeJoint;
    localAnchorA.Set(-1.0f, 0.0f);
    localAnchorB.Set(1.0f, 0.0f);
    maxLength = 0.0f;
  }

  b2Vec2 localAnchorA;  // relative to body A's origin
  b2Vec2 localAnchorB;  // relative to body B's origin
  float maxLength;
};

class b2RopeJoint : public b2Joint {
 public:
  b2Vec2 GetAnchorA() const override;
  b2Vec2 GetAnchorB() const override;
  b2Vec2 GetReactionForce(float inv_dt) const override;
  float GetReactionTorque(float inv_dt) const override;

  const b2Vec2& GetLocalAnchorA() const { return m_localAnchorA; }
  const b2Vec2& GetLocalAnchorB() const { return m_localAnchorB; }
  void SetMaxLength(float length) { m_maxLength = length; }
  float GetMaxLength() const { return m_maxLength; }
  // Whether the rope was stretched to its maximum at the last step.
  bool IsTaut() const { return m_taut; }

 protected:
  friend class b2Joint;
  explicit b2RopeJoint(const b2RopeJointDef* data);

  void InitVelocityConstraints(const b2SolverData& data) override;
  void SolveVelocityConstraints(const b2SolverData& data) override;
  bool SolvePositionConstraints(const b2SolverData& data) override;

  b2Vec2 m_localAnchorA;
  b2Vec2 m_localAnchorB;
  float m_maxLength;
  float m_length = 0.0f;
  float m_impulse = 0.0f;
  bool m_taut = false;

  // Solver temporaries.
  int32 m_indexA = 0;
  int32 m_indexB = 0;
  b2Vec2 m_u;
  b2Vec2 m_rA;
  b2Vec2 m_rB;
  b2Vec2 m_localCenterA;
  b2Vec2 m_localCenterB;
  float m_invMassA = 0.0f;
  float m_invMassB = 0.0f;
  float m_invIA = 0.0f;
  float m_invIB = 0.0f;
  float m_mass = 0.0f;
};
