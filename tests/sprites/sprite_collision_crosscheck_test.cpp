// GetSpriteCollision against an independent overlap test: 2,000 random pairs of convex polygon
// and circle sprites, rotated, scaled and flipped, laid out in world coordinates here and judged
// by Debian's Shapely. Pairs closer than Box2D's polygon skins allow to be told apart are left out.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "sprite_commands_fixture.h"

namespace {

using spritetest::SpriteCommands;

struct Body {
  bool circle = false;
  std::vector<std::pair<float, float>> points;  // polygon, sprite units about the offset point
  float radius = 0;                             // circle about the offset point
  float x = 0, y = 0, angle = 0, scaleX = 1, scaleY = 1;
  int flipH = 0, flipV = 0;
};

Body RandomBody(std::mt19937& random) {
  std::uniform_real_distribution<float> unit(0, 1);
  Body body;
  body.circle = unit(random) < 0.4f;
  if (body.circle) {
    body.radius = 5 + 20 * unit(random);
  } else {
    // A convex polygon: 3 to 8 points of an ellipse at rising angles, clockwise on screen.
    const int count = 3 + int(unit(random) * 6);
    const float start = unit(random) * 6.2832f, rx = 8 + 20 * unit(random), ry = 8 + 20 * unit(random);
    for (int i = 0; i < count; ++i) {
      const float a = start + 6.2832f * (float(i) + 0.2f + 0.6f * unit(random)) / float(count);
      body.points.emplace_back(rx * std::cos(a), ry * std::sin(a));
    }
  }
  body.x = 100 + 80 * unit(random);
  body.y = 100 + 80 * unit(random);
  body.angle = 360 * unit(random);
  body.scaleX = 0.5f + 1.5f * unit(random);
  body.scaleY = 0.5f + 1.5f * unit(random);
  body.flipH = unit(random) < 0.5f;
  body.flipV = unit(random) < 0.5f;
  return body;
}

// The body as Shapely text: the polygon's world points, or the circle's world centre and radius.
std::string WorldGeometry(const Body& b) {
  const float a = b.angle * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
  auto world = [&](float px, float py) {
    px *= b.scaleX * (b.flipH ? -1 : 1);
    py *= b.scaleY * (b.flipV ? -1 : 1);
    std::ostringstream text;
    text.precision(9);
    text << b.x + px * c - py * s << ' ' << b.y + px * s + py * c;
    return text.str();
  };
  if (b.circle) {
    std::ostringstream text;
    text.precision(9);
    text << "C " << world(0, 0) << ' ' << b.radius * std::max(b.scaleX, b.scaleY);
    return text.str();
  }
  std::string text = "P";
  for (auto [px, py] : b.points) text += ' ' + world(px, py);
  return text;
}

uint32_t MakeSprite(const Body& b) {
  const uint32_t id = zyr::CreateSprite(0);
  zyr::SetSpriteSize(id, 60, 60);
  if (b.circle) {
    zyr::SetSpriteShapeCircle(id, 0, 0, b.radius);
  } else {
    const int n = int(b.points.size());
    for (int i = 0; i < n; ++i) zyr::SetSpriteShapePolygon(id, n, i, b.points[i].first, b.points[i].second);
  }
  zyr::SetSpriteScaleByOffset(id, b.scaleX, b.scaleY);
  zyr::SetSpriteFlip(id, b.flipH, b.flipV);
  zyr::SetSpriteAngle(id, b.angle);
  zyr::SetSpritePositionByOffset(id, b.x, b.y);
  return id;
}

constexpr const char* kJudge = R"(
import sys
from shapely.geometry import Point, Polygon
# A shape and how far its edge lies outside it: a circle is its centre, widened by its radius.
def shape(words):
    v = [float(w) for w in words[1:]]
    if words[0] == "C":
        return Point(v[0], v[1]), v[2]
    return Polygon(list(zip(v[0::2], v[1::2]))), 0.0
for line in open(sys.argv[1]):
    a, b = line.rstrip("\n").split("|")
    (ga, ra), (gb, rb) = shape(a.split()), shape(b.split())
    gap = ga.distance(gb) - ra - rb
    print(int(gap <= 0), max(gap, 0.0))
)";

class SpriteCollisionCrossCheck : public SpriteCommands {};

TEST_F(SpriteCollisionCrossCheck, AgreesWithShapelyOnTwoThousandRandomPairs) {
  if (std::system("/usr/bin/python3 -c 'import shapely' 2>/dev/null") != 0) GTEST_SKIP() << "no python3-shapely";
  std::mt19937 random(2024);
  const std::string pairsFile = (WriteFolder() / "pairs.txt").string();
  const std::string judgeFile = (WriteFolder() / "judge.py").string();
  std::vector<int> engine;
  std::vector<std::string> what;
  {
    std::filesystem::create_directories(WriteFolder());
    std::ofstream pairs(pairsFile), judge(judgeFile);
    judge << kJudge;
    for (int i = 0; i < 2000; ++i) {
      const Body a = RandomBody(random), b = RandomBody(random);
      const uint32_t ida = MakeSprite(a), idb = MakeSprite(b);
      engine.push_back(zyr::GetSpriteCollision(ida, idb));
      zyr::DeleteSprite(ida);
      zyr::DeleteSprite(idb);
      pairs << WorldGeometry(a) << '|' << WorldGeometry(b) << '\n';
      what.push_back(std::string(a.circle ? "circle" : "polygon") + (a.flipH ? " h" : "") + (a.flipV ? " v" : "") + " / " +
                     (b.circle ? "circle" : "polygon") + (b.flipH ? " h" : "") + (b.flipV ? " v" : ""));
    }
  }
  FILE* output = popen(("/usr/bin/python3 " + judgeFile + " " + pairsFile).c_str(), "r");
  ASSERT_NE(output, nullptr);
  // Box2D counts polygons within their skins (0.01 physics units each, 0.05 virtual units at
  // scale 0.2) as touching.
  const float skins = 2 * 0.05f + 0.001f;
  int judged = 0, overlapping = 0;
  for (size_t i = 0; i < engine.size(); ++i) {
    int intersects = 0;
    float distance = 0;
    ASSERT_EQ(fscanf(output, "%d %f", &intersects, &distance), 2) << i;
    if (!intersects && distance < skins) continue;
    ++judged;
    overlapping += intersects;
    EXPECT_EQ(engine[i], intersects) << "pair " << i << " " << what[i] << ", distance " << distance;
  }
  pclose(output);
  EXPECT_GT(judged, 1900);
  EXPECT_GT(overlapping, 300);
  EXPECT_LT(overlapping, judged - 300);
}

}  // namespace
