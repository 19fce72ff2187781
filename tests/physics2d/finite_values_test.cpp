// One value that the 2D world cannot hold never spoils it:
// - the body, force, sprite, joint and world commands refuse one that is no number or infinite,
//   or one beyond the world's limits, with a warning and change nothing;
// - so do the other roads to a body: tweens, and a pose given while the sprite had no body;
// - a finite value within the limits is taken and spoils at most its own body, and a value given
//   to one body never reaches a body jointed to it;
// - one that reaches a body by another way spoils that body only: it pairs with no body that moves;
// - a point that is no number meets no sprite.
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
  static Warning Refused(const std::string& what, Member item = nullptr, const char* why = "must be finite numbers") {
    return [=](const FiniteValues& t) {
      return "Failed to " + what + (item ? std::to_string(t.*item) : "") + ", the values " + why + "\n";
    };
  }
  static Warning TooLarge(const std::string& what, Member item = nullptr) {
    return Refused(what, item, "are too large for the 2D world");
  }

  // The world afresh, with sleeping off (a sleeping body would hold a value unseen until woken):
  // a pile of three boxes, a box hinged to a pin, a welded pair of dynamic boxes and the target
  // box, each clear of the others.
  void Build() {
    zyr::DeleteAllSprites();
    zyr::DeletePhysicsWorld2D();
    zyr::GetPhysicsSettings() = zyr::PhysicsSettings{};
    zyr::InitPhysics2D();
    zyr::UpdatePhysicsWalls();
    zyr::SetPhysicsSleeping(0);
    for (float y : {95.0f, 85.0f, 75.0f}) Body(15, y);
    const uint32_t pin = Body(50, 20, 1, 2, 2);
    swinging = Body(62, 20);
    hinge = zyr::CreateRevoluteJoint(pin, swinging, 50, 20, 0);
    welded = Body(85, 95);
    partner = Body(85, 85);
    zyr::CreateWeldJoint(welded, partner, 85, 90, 0);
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
  uint32_t target = 0, swinging = 0, hinge = 0, welded = 0, partner = 0, force = 0, mouse = 0;
};

TEST_F(FiniteValues, BodySettingsRefuseWhatTheWorldCannotHold) {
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
         {"velocity huge", velocity(0, -kHuge), TooLarge("set physics velocity for sprite ", of)},
         {"angular velocity huge", spin(kHuge), TooLarge("set physics angular velocity for sprite ", of)},
         {"velocity within the limits, into the floor", velocity(0, 1e9f), nullptr}},
        of);
}

TEST_F(FiniteValues, ForcesRefuseWhatTheWorldCannotHold) {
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
         {"impulse huge", impulse(40, kHuge), TooLarge("set physics impulse for sprite ", of)},
         {"impulse point huge", impulse(kHuge, 1), TooLarge("set physics impulse for sprite ", of)},
         {"torque huge", [](FiniteValues& t) { zyr::SetSpritePhysicsTorque(t.target, -kHuge); },
          TooLarge("set physics torque for sprite ", of)},
         {"impulse within the limits, into the floor",
          [](FiniteValues& t) { zyr::SetSpritePhysicsImpulse(t.target, 40, 95, 0, 1e18f); }, nullptr}},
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
          Refused("set force range for force ", by), field},
         {"field power huge", [](FiniteValues&) { EXPECT_EQ(zyr::CreatePhysicsForce(50, 50, kHuge, 0, -1, 0), 0u); },
          TooLarge("create force")},
         {"field power set huge", [](FiniteValues& t) { zyr::SetPhysicsForcePower(t.force, -kHuge); },
          TooLarge("set force power for force ", by), field}});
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
         // Below 0 a side is automatic and a scale the least: not so for minus infinity.
         {"width minus infinity", [](FiniteValues& t) { zyr::SetSpriteSize(t.target, -kInf, 10); }, size},
         {"both sides minus infinity", [](FiniteValues& t) { zyr::SetSpriteSize(t.target, -kInf, -kInf); }, size},
         {"scale minus infinity", [](FiniteValues& t) { zyr::SetSpriteScale(t.target, -kInf, 1); }, scale},
         {"scale by offset minus infinity", [](FiniteValues& t) { zyr::SetSpriteScaleByOffset(t.target, 1, -kInf); }, scale},
         {"offset infinite", [](FiniteValues& t) { zyr::SetSpriteOffset(t.target, kInf, 5); },
          Refused("set offset for sprite ", of)},
         {"angle huge", [](FiniteValues& t) { zyr::SetSpriteAngle(t.target, kHuge); }, nullptr}},
        of);
}

TEST_F(FiniteValues, JointsAndMotorsRefuseWhatTheWorldCannotHold) {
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
         {"motor speed huge", motor(kHuge, 10), TooLarge("set joint motor for joint ", hinge)},
         {"motor force huge", motor(1, kHuge), TooLarge("set joint motor for joint ", hinge)},
         {"motor speed and force within the limits", motor(1e9f, 1e18f), nullptr},
         {"mouse frequency huge", damping(0.5f, 1e19f), TooLarge("set joint damping for joint ", mouse), pulled}},
        &FiniteValues::swinging);

  // A spring's stiffness is the mass times the squared angular frequency.
  const Action heavyPulled = [](FiniteValues& t) {
    zyr::SetSpritePhysicsMass(t.target, 9.9e17f);
    t.mouse = zyr::CreateMouseJoint(t.target, 40, 93, 100);
  };
  Check({{"mouse frequency beyond the limit, on the heaviest body", damping(0.5f, 1e10f),
          TooLarge("set joint damping for joint ", mouse), heavyPulled},
         {"mouse frequency within the limits, on the heaviest body", damping(0.5f, 1e9f), nullptr, heavyPulled}},
        &FiniteValues::target);
}

TEST_F(FiniteValues, WorldSettingsRefuseWhatTheWorldCannotHold) {
  const auto scale = [](float value) { return [=](FiniteValues&) { zyr::SetPhysicsScale(value); }; };
  const Warning notFiniteScale = [](const FiniteValues&) { return "Failed to set physics scale, scale must be a finite number\n"; };
  Check({{"gravity x no number", [](FiniteValues&) { zyr::SetPhysicsGravity(kNan, 0); }, Refused("set physics gravity")},
         {"gravity y infinite", [](FiniteValues&) { zyr::SetPhysicsGravity(0, kInf); }, Refused("set physics gravity")},
         {"gravity huge", [](FiniteValues&) { zyr::SetPhysicsGravity(0, kHuge); }, TooLarge("set physics gravity")},
         {"step infinite", [](FiniteValues&) { zyr::StepPhysics(kInf); }, Refused("step physics")},
         {"step no number", [](FiniteValues&) { zyr::StepPhysics(kNan); }, Refused("step physics")},
         {"step huge", [](FiniteValues&) { zyr::StepPhysics(kHuge); }, TooLarge("step physics")},
         {"step of a minute", [](FiniteValues&) { zyr::StepPhysics(60); }, TooLarge("step physics")},
         {"scale no number", scale(kNan), notFiniteScale},
         // The walls of the 100 x 100 area would reach 1.02e11 world units.
         {"scale huge", scale(kHuge), TooLarge("set physics scale")},
         {"scale beyond the walls' limit", scale(1e9f), TooLarge("set physics scale")}});
}

// A and B welded, both dynamic: a value given to A that the world cannot hold reaches neither, by
// whichever command it comes, however the solver would multiply it.
TEST_F(FiniteValues, ValuesBeyondTheLimitsReachNoJointedBody) {
  const Member of = &FiniteValues::welded;
  const Warning size = TooLarge("set size for sprite ", of), scale = TooLarge("set scale for sprite ", of);
  const Warning shape = TooLarge("set shape for sprite ", of), position = TooLarge("set position for sprite ", of);
  const Action pulled = [](FiniteValues& t) { t.mouse = zyr::CreateMouseJoint(t.welded, 85, 95, 100); };
  const Action heavy = [](FiniteValues& t) { zyr::SetSpritePhysicsDensity(t.welded, 1e17f, 0); };
  // 8e8 world units wide, within the limits until the scale grows; gravity then pulls at its mass.
  const Action vast = [](FiniteValues& t) {
    zyr::SetSpriteSize(t.welded, 4e9f, 4e9f);
    zyr::SetPhysicsScale(9e6f);
  };
  const auto joint = [](const char* kind) { return TooLarge(std::string("create ") + kind + " joint"); };
  Check({{"size", [](FiniteValues& t) { zyr::SetSpriteSize(t.welded, kHuge, 10); }, size},
         {"1e18 units wide", [](FiniteValues& t) { zyr::SetSpriteSize(t.welded, 1e18f, 10); }, size},
         {"scale", [](FiniteValues& t) { zyr::SetSpriteScale(t.welded, kHuge, 1); }, scale},
         {"scale by offset", [](FiniteValues& t) { zyr::SetSpriteScaleByOffset(t.welded, 1, kHuge); }, scale},
         {"offset", [](FiniteValues& t) { zyr::SetSpriteOffset(t.welded, kHuge, 5); }, TooLarge("set offset for sprite ", of)},
         {"position", [](FiniteValues& t) { zyr::SetSpritePosition(t.welded, kHuge, 60); }, position},
         {"x just beyond the length limit", [](FiniteValues& t) { zyr::SetSpriteX(t.welded, 5.1e9f); }, position},
         {"centre of mass", [](FiniteValues& t) { zyr::SetSpritePhysicsCOM(t.welded, kHuge, 0); },
          TooLarge("set physics centre of mass")},
         {"mass", [](FiniteValues& t) { zyr::SetSpritePhysicsMass(t.welded, kHuge); }, TooLarge("set physics mass")},
         // The inverse of a mouse joint's mass matrix passes through the square of the mass.
         {"mass, pulled at its centre", [](FiniteValues& t) { zyr::SetSpritePhysicsMass(t.welded, 9.9e19f); },
          TooLarge("set physics mass"), pulled},
         {"density", [](FiniteValues& t) { zyr::SetSpritePhysicsDensity(t.welded, kHuge, 0); },
          TooLarge("set physics density for sprite ", of)},
         {"grown heavier than the mass limit", [](FiniteValues& t) { zyr::SetSpriteScale(t.welded, 100, 100); }, scale, heavy},
         {"shape box", [](FiniteValues& t) { zyr::SetSpriteShapeBox(t.welded, -1e37f, -5, 1e37f, 5, 0, 1); }, shape},
         {"shape circle", [](FiniteValues& t) { zyr::SetSpriteShapeCircle(t.welded, 0, 0, kHuge, 1); }, shape},
         {"added box", [](FiniteValues& t) { zyr::AddSpriteShapeBox(t.welded, 0, 0, 1e37f, 5, 0); }, shape},
         {"added circle far away", [](FiniteValues& t) { zyr::AddSpriteShapeCircle(t.welded, kHuge, 0, 1); }, shape},
         {"velocity", [](FiniteValues& t) { zyr::SetSpritePhysicsVelocity(t.welded, kHuge, 0); },
          TooLarge("set physics velocity for sprite ", of)},
         {"angular velocity", [](FiniteValues& t) { zyr::SetSpritePhysicsAngularVelocity(t.welded, kHuge); },
          TooLarge("set physics angular velocity for sprite ", of)},
         {"angular impulse", [](FiniteValues& t) { zyr::SetSpritePhysicsAngularImpulse(t.welded, kHuge); },
          TooLarge("set physics angular impulse for sprite ", of)},
         {"force", [](FiniteValues& t) { zyr::SetSpritePhysicsForce(t.welded, 80, 90, 0, kHuge); },
          TooLarge("set physics force for sprite ", of)},
         {"revolute joint", [](FiniteValues& t) { EXPECT_EQ(zyr::CreateRevoluteJoint(t.welded, t.target, kHuge, 80, 0), 0u); },
          joint("revolute")},
         {"distance joint", [](FiniteValues& t) { zyr::CreateDistanceJoint(t.welded, t.target, 85, 95, kHuge, 95, 0); },
          joint("distance")},
         {"line joint", [](FiniteValues& t) { zyr::CreateLineJoint(t.welded, t.target, 85, 95, kHuge, 0, 0); }, joint("line")},
         {"weld joint", [](FiniteValues& t) { zyr::CreateWeldJoint(t.welded, t.target, 60, kHuge, 0); }, joint("weld")},
         {"pulley joint", [](FiniteValues& t) { zyr::CreatePulleyJoint(t.welded, t.target, 85, 0, 40, 0, 85, 95, 40, 95, kHuge, 0); },
          joint("pulley")},
         {"rope joint", [](FiniteValues& t) { zyr::CreateRopeJoint(t.welded, t.target, 85, 95, 40, 95, kHuge, 0); }, joint("rope")},
         {"mouse joint", [](FiniteValues& t) { EXPECT_EQ(zyr::CreateMouseJoint(t.welded, kHuge, 80, 100), 0u); }, joint("mouse")},
         {"mouse target", [](FiniteValues& t) { zyr::SetJointMouseTarget(t.mouse, kHuge, 80); }, TooLarge("set mouse target"), pulled},
         {"shape made again at a scale raised since", [](FiniteValues& t) { zyr::SetSpriteShape(t.welded, 1); }, shape, vast}},
        of);
}

// A tween sets a sprite through the same setters as the commands: its values meet the same door,
// for a body jointed to another too. An angle, however large, is turned into one turn.
TEST_F(FiniteValues, TweensMeetTheSameDoor) {
  using Record = void (*)(uint32_t, float, float, int);
  const auto tween = [](Record record, float value, Member sprite) {
    return [=](FiniteValues& t) {
      const uint32_t id = zyr::CreateTweenSprite(1);
      record(id, value, value, zyr::TweenLinear());
      zyr::PlayTweenSprite(id, t.*sprite, 0);
      zyr::UpdateAllTweens(0.5f);
      zyr::DeleteTween(id);
    };
  };
  const Member of = &FiniteValues::welded;
  const Warning position = Refused("set position for sprite ", of), huge = TooLarge("set position for sprite ", of);
  Check({{"x no number", tween(zyr::SetTweenSpriteX, kNan, of), position},
         {"x huge", tween(zyr::SetTweenSpriteX, kHuge, of), huge},
         {"y infinite", tween(zyr::SetTweenSpriteY, kInf, of), position},
         {"y huge", tween(zyr::SetTweenSpriteY, -kHuge, of), huge},
         {"x by offset no number", tween(zyr::SetTweenSpriteXByOffset, kNan, of), position},
         {"y by offset huge", tween(zyr::SetTweenSpriteYByOffset, kHuge, of), huge},
         {"angle no number", tween(zyr::SetTweenSpriteAngle, kNan, of), Refused("set angle for sprite ", of)},
         {"angle infinite", tween(zyr::SetTweenSpriteAngle, kInf, of), Refused("set angle for sprite ", of)},
         {"width no number", tween(zyr::SetTweenSpriteSizeX, kNan, of), Refused("set size for sprite ", of)},
         {"width infinite", tween(zyr::SetTweenSpriteSizeX, kInf, of), Refused("set size for sprite ", of)},
         {"height huge", tween(zyr::SetTweenSpriteSizeY, kHuge, of), TooLarge("set size for sprite ", of)}},
        of);
  Check({{"angle huge", tween(zyr::SetTweenSpriteAngle, kHuge, &FiniteValues::target), nullptr}}, &FiniteValues::target);
}

// A pose given while the sprite had no body enters the world when the body is made, and meets the
// door there: the sprite stays without a body.
TEST_F(FiniteValues, APoseGivenWithoutABodyMeetsTheDoorWhenTheBodyIsMade) {
  const Action bodiless = [](FiniteValues& t) { zyr::SetSpritePhysicsDelete(t.welded); };
  const auto then = [](void (*pose)(uint32_t)) {
    return [=](FiniteValues& t) {
      pose(t.welded);
      zyr::SetSpritePhysicsOn(t.welded, 2);
      EXPECT_EQ(BodyOf(t.welded), nullptr);
    };
  };
  const Member of = &FiniteValues::welded;
  const Warning refused = Refused("set physics on for sprite ", of), huge = TooLarge("set physics on for sprite ", of);
  Check({{"angle infinite", then([](uint32_t id) { zyr::SetSpriteAngle(id, kInf); }), refused, bodiless},
         {"x no number", then([](uint32_t id) { zyr::SetSpriteX(id, kNan); }), refused, bodiless},
         {"size no number", then([](uint32_t id) { zyr::SetSpriteSize(id, 10, kNan); }), refused, bodiless},
         {"position huge", then([](uint32_t id) { zyr::SetSpritePosition(id, kHuge, 60); }), huge, bodiless},
         {"1e18 units wide", then([](uint32_t id) { zyr::SetSpriteSize(id, 1e18f, 10); }), huge, bodiless},
         {"offset huge", then([](uint32_t id) { zyr::SetSpriteOffset(id, 5, kHuge); }), huge, bodiless},
         {"shape box huge", then([](uint32_t id) { zyr::SetSpriteShapeBox(id, -1e37f, -5, 1e37f, 5, 0, 1); }), huge, bodiless}},
        of);
}

// The hit tests on the shapes of a sprite with a body.
TEST_F(FiniteValues, APointThatIsNoNumberMeetsNoSprite) {
  const uint32_t box = Body(50, 50);
  const struct {
    const char* name;
    float x, y;
    bool hit;
  } cases[] = {{"the centre", 50, 50, true},    {"x no number", kNan, 50, false}, {"y no number", 50, kNan, false},
               {"no numbers", kNan, kNan, false}, {"x infinite", kInf, 50, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(zyr::GetSpriteHit(c.x, c.y), c.hit ? box : 0u) << c.name;
    EXPECT_EQ(zyr::GetSpriteHitTest(box, c.x, c.y), c.hit ? 1 : 0) << c.name;
  }
}

// Straight to the library, past the commands: the value's body goes its own way, alone.
TEST_F(FiniteValues, AValueThatReachesABodyOtherwiseSpoilsThatBodyOnly) {
  const auto body = [](const FiniteValues& t) { return BodyOf(t.target); };
  Check({{"velocity no number", [&](FiniteValues& t) { body(t)->SetLinearVelocity(b2Vec2(kNan, 0)); }, nullptr},
         {"angular velocity infinite", [&](FiniteValues& t) { body(t)->SetAngularVelocity(kInf); }, nullptr},
         {"moved to no number", [&](FiniteValues& t) { body(t)->SetTransform(b2Vec2(BodyOf(t.swinging)->GetPosition().x, kNan), 0); },
          nullptr},
         {"turned to infinity", [&](FiniteValues& t) { body(t)->SetTransform(body(t)->GetPosition(), kInf); }, nullptr},
         {"force infinite", [&](FiniteValues& t) { body(t)->ApplyForceToCenter(b2Vec2(kInf, 0), true); }, nullptr}},
        &FiniteValues::target);
}

}  // namespace
