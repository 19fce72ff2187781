// What the sprite's shape and hit-test files share: shape copies and the checks that keep
// degenerate points away from Box2D's set-up.
#pragma once

#include "box2d/b2_chain_shape.h"
#include "box2d/b2_circle_shape.h"
#include "box2d/b2_polygon_shape.h"
#include "physics2d/physicsunits.h"

namespace zyr {

// A new shape equal to the given one (a chain gets its own points).
b2Shape* CopyShape(const b2Shape* shape);
// Whether b2PolygonShape::Set accepts the points: 3 to 12 finite points in Box2D's winding,
// neighbours apart and a positive area.
bool PolygonPointsSound(const b2Vec2* points, int count);
// Whether a chain (or a closed loop) of the points may be made: neighbours more than Box2D's
// linear slop apart.
bool ChainPointsSound(const b2Vec2* points, int count, bool loop);

}  // namespace zyr
