// One value that is no number or infinite never spoils the 2D world:
// - the body, force, sprite, joint and world commands refuse it with a warning and change nothing;
// - a finite value however large is taken and spoils at most its own body;
// - one that reaches a body by another way spoils that body only: it pairs with no body that moves.
// Each case runs on a small world beside a reference run of the same world without the value: the
// bodies the value does not belong to must end bit for bit as in the reference, with the same
// contacts among them, and an own body that the value spoilt pairs with nothing that moves, so
// that the step costs what it cost before.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "sprite_physics_fixture.h"

namespace {

using physicstest::SpritePhysics;

constexpr float kNan = NAN, kInf = INFINITY, kHuge = 3e38f;
constexpr int kSteps = 20;

class FiniteValues : public SpritePhysics {
 protected:
  using Action = std::function<void(FiniteValues&)>;
  using Warning = std::function<std::string(const FiniteValues&)>;
  using Member = uint32_t FiniteValues::*;

  struct Case {
    const char* name;
    Action value;
    Warning warning;  // none for a value that is taken
    Action setUp = [](FiniteValues&) {};
  };

  // The warning of a refused value, naming the item the member holds (none: no item).
  static Warning Refused(const char* what, Member item = nullptr) {
    return [=](const FiniteValues& t) {
      return std::string("Failed to ") + what + (item ? std::to_string(t.*item) : "") +
             ", the values must be finite numbers\n";
    };
  }

  // The world afresh, with sleeping off (a sleeping body would hold a value unseen until woken):
  // a pile of three boxes, a box hinged to a pin, a welded pair and the target box, each clear of
  // the others.
  void Build() {
    zyr::DeleteAllSprites();
    zyr::DeletePhysicsWorld2D();
    zyr::InitPhysics2D();
    zyr::UpdatePhysicsWalls();
    zyr::SetPhysicsSleeping(0);
    for (float y : {95.0f, 85.0f, 75.0f}) Body(15, y);
    const uint32_t pin = Body(50, 20, 1, 2, 2);
    swinging = Body(62, 20);
    hinge = zyr::CreateRevoluteJoint(pin, swinging, 50, 20, 0);
    zyr::CreateWeldJoint(Body(85, 95), Body(85, 85), 85, 90, 0);
    target = Body(40, 95);
  }

  // What the steps leave: the state of the bodies the value does not belong to, the contacts among
  // them, and whether the own body is still finite, and its contacts with bodies that move.
  struct Outcome {
    std::vector<float> others;
    std::vector<float> all;
    int contactsAmongOthers = 0;
    bool ownFinite = true;
    int ownMeetsMoving = 0;
  };

  Outcome Run(const Case& c, bool withValue, Member own) {
    Build();
    c.setUp(*this);
    if (withValue) {
      c.value(*this);
      EXPECT_EQ(TakeReports(), c.warning ? c.warning(*this) : "") << c.name;
    }
    Steps(kSteps);
    const b2Body* ownBody = own ? BodyOf(this->*own) : nullptr;
    Outcome outcome;
    for (const b2Body* body = World().GetBodyList(); body; body = body->GetNext()) {
      const b2Vec2 p = body->GetPosition(), v = body->GetLinearVelocity();
      const std::vector<float> state = {p.x, p.y, body->GetAngle(), v.x, v.y, body->GetAngularVelocity()};
      outcome.all.insert(outcome.all.end(), state.begin(), state.end());
      if (body == ownBody) {
        for (float value : state) outcome.ownFinite = outcome.ownFinite && std::isfinite(value);
        continue;
      }
      outcome.others.insert(outcome.others.end(), state.begin(), state.end());
      for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        EXPECT_TRUE(fixture->GetAABB(0).IsValid()) << c.name << ": the box of another body";
    }
    for (const b2Contact* contact = World().GetContactList(); contact; contact = contact->GetNext()) {
      const b2Body* a = contact->GetFixtureA()->GetBody();
      const b2Body* b = contact->GetFixtureB()->GetBody();
      if (a != ownBody && b != ownBody) ++outcome.contactsAmongOthers;
      else if ((a == ownBody ? b : a)->GetType() != b2_staticBody) ++outcome.ownMeetsMoving;
    }
    return outcome;
  }

  // own: the member holding the sprite whose body the value belongs to; none when the value
  // belongs to no single body.
  void Check(const std::vector<Case>& cases, Member own = nullptr) {
    for (const Case& c : cases) {
      const Outcome reference = Run(c, false, own);
      const Outcome outcome = Run(c, true, own);
      for (float value : outcome.others) ASSERT_TRUE(std::isfinite(value)) << c.name;
      EXPECT_EQ(outcome.others, reference.others) << c.name;
      EXPECT_EQ(outcome.contactsAmongOthers, reference.contactsAmongOthers) << c.name;
      if (!outcome.ownFinite) {
        EXPECT_EQ(outcome.ownMeetsMoving, 0) << c.name;
      }
      // A refused value leaves its own body as it was too.
      if (c.warning) {
        EXPECT_EQ(outcome.all, reference.all) << c.name;
      }
    }
  }

 public:
  // The sprites, joints and force the cases act on.
  uint32_t target = 0, swinging = 0, hinge = 0, force = 0, mouse = 0;
};

TEST_F(FiniteValues, BodySettingsRefuseWhatIsNotFinite) {
  const auto velocity = [](float vx, float vy) { return [=](FiniteValues& t) { zyr::SetSpritePhysicsVelocity(t.target, vx, vy); }; };
  const auto spin = [](float w) { return [=](FiniteValues& t) { zyr::SetSpritePhysicsAngularVelocity(t.target, w); }; };
  const Member of = &FiniteValues::target;
  Check({{"velocity x no number", velocity(kNan, 0), Refused("set physics velocity for sprite ", of)},
         {"velocity y infinite", velocity(0, kInf), Refused("set physics velocity for sprite ", of)},
         {"angular velocity no number", spin(kNan), Refused("set physics angular velocity for sprite ", of)},
         {"angular velocity infinite", spin(-kInf), Refused("set physics angular velocity for sprite ", of)},
         {"damping no number", [](FiniteValues& t) { zyr::SetSpritePhysicsDamping(t.target, kNan); },
          Refused("set physics damping for sprite ", of)},
         {"angular damping infinite", [](FiniteValues& t) { zyr::SetSpritePhysicsAngularDamping(t.target, kInf); },
          Refused("set physics angular damping for sprite ", of)},
         {"friction no number", [](FiniteValues& t) { zyr::SetSpritePhysicsFriction(t.target, kNan); },
          Refused("set physics friction for sprite ", of)},
         {"restitution of the main shape infinite", [](FiniteValues& t) { zyr::SetSpritePhysicsRestitution(t.target, kInf, 1); },
          Refused("set physics restitution for sprite ", of)},
         {"velocity huge", velocity(0, -kHuge), nullptr},
         {"angular velocity huge", spin(kHuge), nullptr}},
        of);
}

TEST_F(FiniteValues, ForcesRefuseWhatIsNotFinite) {
  const auto impulse = [](float x, float ix) { return [=](FiniteValues& t) { zyr::SetSpritePhysicsImpulse(t.target, x, 95, ix, 0); }; };
  const auto push = [](float x, float fx) { return [=](FiniteValues& t) { zyr::SetSpritePhysicsForce(t.target, x, 95, fx, 0); }; };
  const Member of = &FiniteValues::target;
  Check({{"impulse point no number", impulse(kNan, 1), Refused("set physics impulse for sprite ", of)},
         {"impulse infinite", impulse(40, kInf), Refused("set physics impulse for sprite ", of)},
         {"angular impulse no number", [](FiniteValues& t) { zyr::SetSpritePhysicsAngularImpulse(t.target, kNan); },
          Refused("set physics angular impulse for sprite ", of)},
         {"force point infinite", push(-kInf, 1), Refused("set physics force for sprite ", of)},
         {"force no number", push(40, kNan), Refused("set physics force for sprite ", of)},
         {"torque infinite", [](FiniteValues& t) { zyr::SetSpritePhysicsTorque(t.target, kInf); },
          Refused("set physics torque for sprite ", of)},
         {"impulse huge", impulse(40, kHuge), nullptr}},
        of);

  // A force field reaches every dynamic body: none may be spoilt.
  const Action field = [](FiniteValues& t) { t.force = zyr::CreatePhysicsForce(50, 50, 10, 0, -1, 0); };
  const Member by = &FiniteValues::force;
  Check({{"field centre no number", [](FiniteValues&) { EXPECT_EQ(zyr::CreatePhysicsForce(kNan, 50, 10, 0, -1, 0), 0u); },
          Refused("create force")},
         {"field power infinite", [](FiniteValues&) { EXPECT_EQ(zyr::CreatePhysicsForce(50, 50, kInf, 0, -1, 1), 0u); },
          Refused("create force")},
         {"field power set to no number", [](FiniteValues& t) { zyr::SetPhysicsForcePower(t.force, kNan); },
          Refused("set force power for force ", by), field},
         {"field moved to infinity", [](FiniteValues& t) { zyr::SetPhysicsForcePosition(t.force, 50, kInf); },
          Refused("set force position for force ", by), field},
         {"field range no number", [](FiniteValues& t) { zyr::SetPhysicsForceRange(t.force, kNan); },
          Refused("set force range for force ", by), field}});
}

TEST_F(FiniteValues, SpritesWithBodiesRefuseWhatIsNotFinite) {
  const Member of = &FiniteValues::target;
  const Warning position = Refused("set position for sprite ", of), angle = Refused("set angle for sprite ", of);
  const Warning size = Refused("set size for sprite ", of), scale = Refused("set scale for sprite ", of);
  Check({{"position no number", [](FiniteValues& t) { zyr::SetSpritePosition(t.target, kNan, 90); }, position},
         {"position by offset infinite", [](FiniteValues& t) { zyr::SetSpritePositionByOffset(t.target, 40, kInf); }, position},
         {"x no number", [](FiniteValues& t) { zyr::SetSpriteX(t.target, kNan); }, position},
         {"y infinite", [](FiniteValues& t) { zyr::SetSpriteY(t.target, -kInf); }, position},
         {"angle no number", [](FiniteValues& t) { zyr::SetSpriteAngle(t.target, kNan); }, angle},
         {"angle in radians infinite", [](FiniteValues& t) { zyr::SetSpriteAngleRad(t.target, kInf); }, angle},
         {"size no number", [](FiniteValues& t) { zyr::SetSpriteSize(t.target, kNan, 10); }, size},
         {"scale infinite", [](FiniteValues& t) { zyr::SetSpriteScale(t.target, 1, kInf); }, scale},
         {"scale by offset no number", [](FiniteValues& t) { zyr::SetSpriteScaleByOffset(t.target, kNan, 1); }, scale},
         {"offset infinite", [](FiniteValues& t) { zyr::SetSpriteOffset(t.target, kInf, 5); },
          Refused("set offset for sprite ", of)},
         {"angle huge", [](FiniteValues& t) { zyr::SetSpriteAngle(t.target, kHuge); }, nullptr}},
        of);
}

TEST_F(FiniteValues, JointsAndMotorsRefuseWhatIsNotFinite) {
  const auto motor = [](float speed, float force) { return [=](FiniteValues& t) { zyr::SetJointMotorOn(t.hinge, speed, force); }; };
  const auto damping = [](float ratio, float frequency) { return [=](FiniteValues& t) { zyr::SetJointDamping(t.mouse, ratio, frequency); }; };
  const Action pulled = [](FiniteValues& t) { t.mouse = zyr::CreateMouseJoint(t.swinging, 62, 20, 100); };
  const Member hinge = &FiniteValues::hinge, mouse = &FiniteValues::mouse;
  Check({{"motor speed no number", motor(kNan, 10), Refused("set joint motor for joint ", hinge)},
         {"motor force no number", motor(1, kNan), Refused("set joint motor for joint ", hinge)},
         {"motor speed and force infinite", motor(kInf, kInf), Refused("set joint motor for joint ", hinge)},
         {"limits infinite", [](FiniteValues& t) { zyr::SetJointLimitOn(t.hinge, -kInf, kInf); },
          Refused("set joint limit for joint ", hinge)},
         {"mouse damping ratio no number", damping(kNan, 5), Refused("set joint damping for joint ", mouse), pulled},
         {"mouse frequency infinite", damping(0.5f, kInf), Refused("set joint damping for joint ", mouse), pulled},
         {"motor speed and force huge", motor(kHuge, kHuge), nullptr}},
        &FiniteValues::swinging);
}

TEST_F(FiniteValues, WorldSettingsRefuseWhatIsNotFinite) {
  Check({{"gravity x no number", [](FiniteValues&) { zyr::SetPhysicsGravity(kNan, 0); }, Refused("set physics gravity")},
         {"gravity y infinite", [](FiniteValues&) { zyr::SetPhysicsGravity(0, kInf); }, Refused("set physics gravity")},
         {"step infinite", [](FiniteValues&) { zyr::StepPhysics(kInf); }, Refused("step physics")},
         {"step no number", [](FiniteValues&) { zyr::StepPhysics(kNan); }, Refused("step physics")}});
}

// Straight to the library, past the commands: the value's body goes its own way, alone.
TEST_F(FiniteValues, AValueThatReachesABodyOtherwiseSpoilsThatBodyOnly) {
  const auto body = [](const FiniteValues& t) { return BodyOf(t.target); };
  Check({{"velocity no number", [&](FiniteValues& t) { body(t)->SetLinearVelocity(b2Vec2(kNan, 0)); }, nullptr},
         {"angular velocity infinite", [&](FiniteValues& t) { body(t)->SetAngularVelocity(kInf); }, nullptr},
         {"moved to no number", [&](FiniteValues& t) { body(t)->SetTransform(b2Vec2(0, kNan), 0); }, nullptr},
         {"turned to infinity", [&](FiniteValues& t) { body(t)->SetTransform(body(t)->GetPosition(), kInf); }, nullptr},
         {"force infinite", [&](FiniteValues& t) { body(t)->ApplyForceToCenter(b2Vec2(kInf, 0), true); }, nullptr}},
        &FiniteValues::target);
}

}  // namespace
