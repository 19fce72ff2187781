// Sprite collision shapes: the types the command makes, traced polygons under flips, the shape
// count, polygon point limits, scaling, degenerate points refused or replaced by the box, boxes
// and circles by coordinates refused without area or finite numbers, and chains gathered within
// the memory their given points need.
#include <sys/resource.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "box2d/b2_circle_shape.h"
#include "box2d/b2_polygon_shape.h"
#include "sprite_commands_fixture.h"

namespace {

using spritetest::SpriteCommands;
using zyr::cSprite;

// Builds collision shapes through the sprite commands and checks them by vertex read-out, by shape
// count, by report text, or directly on the Box2D shape. Each test starts with a 100 by 100 sprite
// without an image. Shape ID 1 is the main shape and the additional ones follow from 2; vertices
// are read from number 1, while points are given from index 0. Polygons and chains are gathered
// over several calls and made when the point with the last index arrives. Box2D works in physics
// units, 0.2 of a sprite unit here, so values read from the shape itself are scaled by that.
class SpriteShapes : public SpriteCommands {
 protected:
  void SetUp() override {
    SpriteCommands::SetUp();
    id = zyr::CreateSprite(0);
    zyr::SetSpriteSize(id, 100, 100);
  }
  cSprite& Sprite() const { return *zyr::GetSpritePtr(id); }
  const b2Shape* Main() const { return Sprite().GetMainShape(); }
  // The shape's vertices in sprite units, through the read-out commands.
  std::vector<std::pair<float, float>> Vertices(int shapeID = 1) const {
    std::vector<std::pair<float, float>> vertices;
    // Vertex numbers start at 1, so the count itself is the last valid number. A shape without
    // vertices gives an empty list.
    for (int v = 1; v <= zyr::GetSpriteShapeNumVertices(id, shapeID); ++v)
      vertices.emplace_back(zyr::GetSpriteShapeVertexX(id, shapeID, v), zyr::GetSpriteShapeVertexY(id, shapeID, v));
    return vertices;
  }

  uint32_t id = 0;
};

// Shoelace sum, with the last vertex joined to the first by the modulo. The sign tells the
// winding: with y pointing down, positive means clockwise on screen. The square from (-5, -5) to
// (4, 4) gives (45 + 36 + 36 + 45) / 2 = 81.
float Area(const std::vector<std::pair<float, float>>& v) {
  float area = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const auto& [x1, y1] = v[i];
    const auto& [x2, y2] = v[(i + 1) % v.size()];
    area += x1 * y2 - x2 * y1;
  }
  return area / 2;
}

TEST_F(SpriteShapes, TheCommandMapsCircleAndBoxAndRefusesUnknownTypes) {
  zyr::SetSpriteShape(id, 1);
  ASSERT_EQ(Main()->GetType(), b2Shape::e_circle);
  // Without an image the circle reaches the farthest corner: sqrt(50^2 + 50^2) * 0.2.
  EXPECT_NEAR(Main()->m_radius, std::sqrt(5000.0f) * 0.2f, 1e-4f);
  zyr::SetSpriteShape(id, 2);
  EXPECT_EQ(Main()->GetType(), b2Shape::e_polygon);
  // The sprite's own type numbers differ from the command's: a box is asked for with 2 and reads
  // back as 1.
  EXPECT_EQ(Sprite().GetShapeType(), 1);
  // An unknown type is reported and the box made before stays as it was.
  zyr::SetSpriteShape(id, 4);
  EXPECT_EQ(TakeReports(), "Unrecognised physics shape for sprite " + std::to_string(id) + "\n");
  EXPECT_EQ(Main()->GetType(), b2Shape::e_polygon);
  EXPECT_EQ(Vertices(), (std::vector<std::pair<float, float>>{{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}));
}

TEST_F(SpriteShapes, CountsTheMainShapeWithTheAdditionalOnes) {
  // Type 0 leaves the sprite without any shape, the main one included.
  zyr::SetSpriteShape(id, 0);
  EXPECT_EQ(zyr::GetSpriteNumShapes(id), 0);
  zyr::SetSpriteShape(id, 2);
  zyr::AddSpriteShapeCircle(id, 10, 0, 5);
  zyr::AddSpriteShapeCircle(id, -10, 0, 5);
  EXPECT_EQ(zyr::GetSpriteNumShapes(id), 3);
  zyr::SetSpriteShapeCircle(id, 0, 0, 7, 2);  // replaces the first additional shape only
  EXPECT_EQ(zyr::GetSpriteNumShapes(id), 3);
  // IDs 1 to 3 exist at this point, so 4 is the first one past the end.
  zyr::SetSpriteShapeBox(id, 0, 0, 1, 1, 0, 4);
  EXPECT_EQ(TakeReports(), "Cannot set the shape, shapeID 4 does not exist\n");
  // Only the additional shapes go; the main box remains and is counted.
  zyr::ClearSpriteShapes(id);
  EXPECT_EQ(zyr::GetSpriteNumShapes(id), 1);
  zyr::AddSpriteShapeCircle(id, 10, 0, 5);
  zyr::SetSpriteShapeCircle(id, 0, 0, 7);  // all shapes: one circle is left
  EXPECT_EQ(zyr::GetSpriteNumShapes(id), 1);
  EXPECT_EQ(Main()->GetType(), b2Shape::e_circle);
}

TEST_F(SpriteShapes, ATracedPolygonKeepsItsWindingUnderFlips) {
  zyr::SetSpriteImage(id, RegisterImage(50, 10, 10)->GetID());
  // Sprite and image have the same size, so one pixel is one sprite unit and the expected vertices
  // can be read as pixel positions.
  zyr::SetSpriteSize(id, 10, 10);
  using V = std::vector<std::pair<float, float>>;
  struct Case {
    int flipH, flipV;
    // The outline runs through pixel positions 0 to 9; less the centre offset of 5 that is -5 to
    // 4, hence the lopsided numbers. A flip negates the coordinate, so 4 becomes -4. A single flip
    // also reverses the order: with flipH the first vertex (5, 4) is the mirror of the last
    // unflipped one, (-5, 4).
    V expected;
  } cases[] = {
      {0, 0, {{-5, -5}, {4, -5}, {4, 4}, {-5, 4}}},
      {1, 0, {{5, 4}, {-4, 4}, {-4, -5}, {5, -5}}},  // mirrored in x, order reversed
      {0, 1, {{-5, -4}, {4, -4}, {4, 5}, {-5, 5}}},
      {1, 1, {{5, 5}, {-4, 5}, {-4, -4}, {5, -4}}},  // both: same order as unflipped
  };
  for (const Case& c : cases) {
    // Flipped before the shape is made, so the tracing itself has to take the flip into account.
    zyr::SetSpriteFlip(id, c.flipH, c.flipV);
    zyr::SetSpriteShape(id, 3);
    const V traced = Vertices();
    ASSERT_EQ(traced.size(), c.expected.size());
    for (size_t i = 0; i < traced.size(); ++i) {
      EXPECT_NEAR(traced[i].first, c.expected[i].first, 1e-4f) << c.flipH << c.flipV << " vertex " << i;
      EXPECT_NEAR(traced[i].second, c.expected[i].second, 1e-4f) << c.flipH << c.flipV << " vertex " << i;
    }
    // Mirroring in one axis alone would turn the area negative, a winding that is refused for
    // polygons given by points.
    EXPECT_GT(Area(traced), 0) << c.flipH << c.flipV;
    zyr::SetSpriteFlip(id, 0, 0);
  }
}

// Mend: the picture mirrors in place, so a polygon traced after a flip must equal the one traced
// before and flipped, whatever the offset (negating about the mirrored offset would move it).
TEST_F(SpriteShapes, TracingAfterAFlipMatchesFlippingTheTracedShapeAtAnyOffset) {
  zyr::SetSpriteImage(id, RegisterImage(50, 10, 10)->GetID());
  zyr::SetSpriteSize(id, 10, 10);
  // Away from the centre (5, 5), so that mirroring about the wrong point would shift the result.
  zyr::SetSpriteOffset(id, 2, 3);
  zyr::SetSpriteShape(id, 3);
  // Mirrors the polygon already traced; the next SetSpriteShape traces anew with the flip in
  // force, and the two must agree.
  zyr::SetSpriteFlip(id, 1, 0);
  const auto flipped = Vertices();
  zyr::SetSpriteShape(id, 3);
  const auto traced = Vertices();
  ASSERT_EQ(traced.size(), flipped.size());
  for (size_t i = 0; i < traced.size(); ++i) {
    EXPECT_NEAR(traced[i].first, flipped[i].first, 1e-4f) << i;
    EXPECT_NEAR(traced[i].second, flipped[i].second, 1e-4f) << i;
  }
}

TEST_F(SpriteShapes, TransparentAndMissingImagesAndNarrowOutlinesGiveABox) {
  const uint32_t clear = zyr::CreateSprite(RegisterImage(51, 10, 10)->GetID());
  std::vector<uint8_t> none(10 * 10 * 4, 0);
  // Overwrites the registered image with pixels of alpha 0 after the sprite was made; the shape is
  // traced only later, so it sees the cleared pixels.
  zyr::imageRegistry.GetItem(51)->LoadFromData(10, 10, none.data(), 0);
  const uint32_t narrow = zyr::CreateSprite(RegisterImage(52, 2, 10)->GetID());
  // Three ways to end up without a usable outline: no image, no opaque pixel, and a picture only
  // two pixels wide.
  for (uint32_t sprite : {id, clear, narrow}) {
    zyr::SetSpriteShape(sprite, 3);
    EXPECT_EQ(zyr::GetSpriteShapeNumVertices(sprite, 1), 4) << sprite;
    EXPECT_NEAR(zyr::GetSpriteShapeVertexX(sprite, 1, 1), -zyr::GetSpriteWidth(sprite) / 2, 1e-4f) << sprite;
    EXPECT_NEAR(zyr::GetSpriteShapeVertexY(sprite, 1, 3), zyr::GetSpriteHeight(sprite) / 2, 1e-4f) << sprite;
  }
}

TEST_F(SpriteShapes, PolygonsHoldAtMostTwelvePoints) {
  // The angle ends at 12 * 0.48 = 5.76, short of a full turn, so the points form a proper convex
  // polygon and only their number can be the reason for refusal.
  for (int i = 0; i < 13; ++i) zyr::SetSpriteShapePolygon(id, 13, i, std::cos(i * 0.48f) * 40, std::sin(i * 0.48f) * 40);
  EXPECT_EQ(zyr::GetSpriteNumShapes(id), 0);
  // rfind from position 0 tests for a prefix: the first report must be this one, whatever the
  // remaining calls add.
  EXPECT_EQ(TakeReports().rfind("Could not add polygon point, polygon shapes have a maximum of 12 points\n", 0), 0u);
  for (int i = 0; i < 12; ++i) {
    // Checked before each point is given: nothing is made until the twelfth arrives.
    EXPECT_EQ(zyr::GetSpriteNumShapes(id), 0) << i;
    zyr::SetSpriteShapePolygon(id, 12, i, std::cos(i * 0.52f) * 40, std::sin(i * 0.52f) * 40);
  }
  EXPECT_EQ(zyr::GetSpriteShapeNumVertices(id, 1), 12);
  // Index 3 of three points is one past the last valid index, 2. The read-out after it asks for
  // vertex 13 of 12.
  zyr::SetSpriteShapePolygon(id, 3, 3, 0, 0);
  zyr::GetSpriteShapeVertexX(id, 1, 13);
  EXPECT_EQ(TakeReports(),
            "Could not add point to polygon shape, index must be less than the number of points. index starts at 0.\n"
            "Cannot get shape vertex, vertex 13 does not exist\n");
}

TEST_F(SpriteShapes, ScalingFollowsTheMainShapeKind) {
  struct Case {
    int mainType;       // command type: 1 circle, 2 box
    float extraRadius;  // the additional circle's radius after scaling by 2
  } cases[] = {{1, 10}, {2, 5}};
  for (const Case& c : cases) {
    // The previous case left the scale at 2; it goes back to 1 before the size is set, so both
    // cases start from the same 10 by 10 sprite.
    zyr::SetSpriteScale(id, 1, 1);
    zyr::SetSpriteSize(id, 10, 10);
    zyr::SetSpriteShape(id, c.mainType);
    // Read before scaling, as the check afterwards compares against twice this value.
    const float mainRadius = Main()->m_radius;
    zyr::AddSpriteShapeCircle(id, 40, 0, 5);
    zyr::SetSpriteScale(id, 2, 2);
    if (c.mainType == 1) EXPECT_NEAR(Main()->m_radius, mainRadius * 2, 1e-4f);
    else EXPECT_EQ(zyr::GetSpriteShapeVertexX(id, 1, 2), 10);
    // The centre moves to 80 either way; the radius doubles only beside a circular main shape.
    EXPECT_NEAR(Sprite().GetPhysicsRadius(), (80 + c.extraRadius) * 0.2f, 1e-4f) << c.mainType;
  }
}

}  // namespace

namespace {

// Points Box2D would assert on (or divide by zero with) never reach it: coordinates are refused
// with a report and change nothing; traced and rescaled polygons become the sprite's box.
TEST_F(SpriteShapes, DegeneratePointsAreRefusedOrReplacedByTheBox) {
  using Points = std::vector<std::pair<float, float>>;
  struct Case {
    const char* what;
    Points points;
  } polygons[] = {
      {"two points", {{0, 0}, {10, 0}}},
      {"collinear", {{0, 0}, {10, 0}, {20, 0}}},
      {"coincident neighbours", {{0, 0}, {0, 0}, {10, 10}, {0, 10}}},
      {"anticlockwise on screen", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
      {"not a number", {{0, 0}, {NAN, 0}, {10, 10}}},
  };
  // This box is what must survive each refused polygon, in the replacing form as well as in the
  // adding one.
  zyr::SetSpriteShape(id, 2);
  TakeReports();
  for (const Case& c : polygons) {
    const int n = int(c.points.size());
    for (int i = 0; i < n; ++i) zyr::SetSpriteShapePolygon(id, n, i, c.points[i].first, c.points[i].second);
    for (int i = 0; i < n; ++i) zyr::AddSpriteShapePolygon(id, n, i, c.points[i].first, c.points[i].second);
    // A count of 1 rules out an added shape, and the type after it rules out a replaced main
    // shape.
    EXPECT_EQ(zyr::GetSpriteNumShapes(id), 1) << c.what;
    EXPECT_EQ(Sprite().GetShapeType(), 1) << c.what;
    EXPECT_EQ(TakeReports().empty(), false) << c.what;
  }
  // Chains: neighbours at 0.004 physics units (0.02 sprite units at scale 0.2), a two-point loop.
  for (int loop : {0, 1}) {
    // The first two points are too close whether the chain is open or closed, so each pass of the
    // loop yields one report.
    const float points[3][2] = {{0, 0}, {0.02f, 0}, {10, 10}};
    for (int i = 0; i < 3; ++i) zyr::AddSpriteShapeChain(id, 3, i, loop, points[i][0], points[i][1]);
  }
  // Closing two points would lead straight back over the same line, and it is refused with the
  // same message.
  zyr::AddSpriteShapeChain(id, 2, 0, 1, 0, 0);
  zyr::AddSpriteShapeChain(id, 2, 1, 1, 10, 0);
  EXPECT_EQ(zyr::GetSpriteNumShapes(id), 1);
  EXPECT_EQ(TakeReports(),
            "Could not make the chain shape, neighbouring points must lie more than 0.005 physics units apart\n"
            "Could not make the chain shape, neighbouring points must lie more than 0.005 physics units apart\n"
            "Could not make the chain shape, neighbouring points must lie more than 0.005 physics units apart\n");
  // The same two points as an open chain are accepted, so it was the loop and not the distance
  // that failed above.
  zyr::AddSpriteShapeChain(id, 2, 0, 0, 0, 0);
  zyr::AddSpriteShapeChain(id, 2, 1, 0, 10, 0);
  EXPECT_EQ(zyr::GetSpriteShapeNumVertices(id, 2), 2);
}

TEST_F(SpriteShapes, BoxesAndCirclesByCoordinatesNeedAnAreaAndFiniteNumbers) {
  const std::string box =
      "Could not make the box shape, its corners and angle must be finite and its width and height greater than 0\n";
  const std::string circle =
      "Could not make the circle shape, its centre and radius must be finite and the radius not negative\n";
  struct Case {
    const char* what;
    // One function serves both forms, so a case states its bad numbers for replacing a shape and
    // for adding one side by side.
    std::function<void(uint32_t id, int shapeID)> make;  // shapeID 0: the add form
    // Refers to one of the two strings above, which must outlive the table.
    const std::string& report;
  } cases[] = {
      {"box without width", [](uint32_t s, int i) { i ? zyr::SetSpriteShapeBox(s, 5, 0, 5, 10, 0, i) : zyr::AddSpriteShapeBox(s, 5, 0, 5, 10, 0); }, box},
      {"box without height", [](uint32_t s, int i) { i ? zyr::SetSpriteShapeBox(s, 0, 5, 10, 5, 0, i) : zyr::AddSpriteShapeBox(s, 0, 5, 10, 5, 0); }, box},
      {"box with a corner not a number", [](uint32_t s, int i) { i ? zyr::SetSpriteShapeBox(s, NAN, 0, 10, 10, 0, i) : zyr::AddSpriteShapeBox(s, NAN, 0, 10, 10, 0); }, box},
      {"box with an infinite corner", [](uint32_t s, int i) { i ? zyr::SetSpriteShapeBox(s, 0, 0, INFINITY, 10, 0, i) : zyr::AddSpriteShapeBox(s, 0, 0, INFINITY, 10, 0); }, box},
      {"box with an infinite angle", [](uint32_t s, int i) { i ? zyr::SetSpriteShapeBox(s, 0, 0, 10, 10, INFINITY, i) : zyr::AddSpriteShapeBox(s, 0, 0, 10, 10, INFINITY); }, box},
      {"circle with a negative radius", [](uint32_t s, int i) { i ? zyr::SetSpriteShapeCircle(s, 0, 0, -1, i) : zyr::AddSpriteShapeCircle(s, 0, 0, -1); }, circle},
      {"circle with a radius not a number", [](uint32_t s, int i) { i ? zyr::SetSpriteShapeCircle(s, 0, 0, NAN, i) : zyr::AddSpriteShapeCircle(s, 0, 0, NAN); }, circle},
      {"circle with an infinite radius", [](uint32_t s, int i) { i ? zyr::SetSpriteShapeCircle(s, 0, 0, INFINITY, i) : zyr::AddSpriteShapeCircle(s, 0, 0, INFINITY); }, circle},
      {"circle with a centre not a number", [](uint32_t s, int i) { i ? zyr::SetSpriteShapeCircle(s, 0, NAN, 1, i) : zyr::AddSpriteShapeCircle(s, 0, NAN, 1); }, circle},
  };
  zyr::SetSpriteShape(id, 2);
  TakeReports();
  for (const Case& c : cases) {
    // Shape 1 is the main box, so the first pass tries to replace it and the second to add beside
    // it; the count and the corners must stay the same after both.
    for (int shapeID : {1, 0}) {
      c.make(id, shapeID);
      EXPECT_EQ(TakeReports(), c.report) << c.what << " shape " << shapeID;
      EXPECT_EQ(zyr::GetSpriteNumShapes(id), 1) << c.what;
      EXPECT_EQ(Vertices(), (std::vector<std::pair<float, float>>{{-50, -50}, {50, -50}, {50, 50}, {-50, 50}})) << c.what;
    }
  }
  // A circle of radius 0 is a point, and allowed.
  zyr::AddSpriteShapeCircle(id, 0, 0, 0);
  EXPECT_EQ(zyr::GetSpriteNumShapes(id), 2);
}

// The address space this process has, in bytes.
size_t AddressSpace() {
  // Stays 0 if the file cannot be opened or read.
  size_t pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    // The first field of statm is the total virtual size of the process, counted in pages and not
    // bytes.
    if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return pages * size_t(sysconf(_SC_PAGESIZE));
}

TEST_F(SpriteShapes, AChainTakesMemoryForThePointsGivenNotTheCountAnnounced) {
  // In a child allowed 1 GB more than it has: 2^31 - 1 announced points would need 16 GB.
  auto gatherHugeChain = [this] {
    // The limit is set relative to the present size because the process already occupies address
    // space; a fixed limit could fail ordinary allocations.
    const rlimit limit{AddressSpace() + (size_t(1) << 30), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    // Gives point 0 alone, first in the replacing form and then in the adding one; neither may
    // reserve room for the announced count.
    zyr::SetSpriteShapeChain(id, INT_MAX, 0, 0, 0, 0, 1);
    zyr::AddSpriteShapeChain(id, INT_MAX, 0, 0, 0, 0);
    // The last index completes the added chain. All points between were left out and count as (0,
    // 0), so neighbours coincide and the chain is refused, with a single report.
    zyr::AddSpriteShapeChain(id, INT_MAX, INT_MAX - 1, 0, 10, 10);
    const std::string refused =
        "Could not make the chain shape, neighbouring points must lie more than 0.005 physics units apart\n";
    // Ends the child at once, without exit handlers or destructors, and passes the result on as
    // its exit status.
    std::_Exit(TakeReports() == refused ? 0 : 1);
  };
  // The statement runs in a child process, so neither the memory limit nor the half-gathered chain
  // reaches the test that goes on below.
  EXPECT_EXIT(gatherHugeChain(), testing::ExitedWithCode(0), "");
  // One point left out between given ones is still (0, 0), as before.
  for (int i : {0, 2, 3}) zyr::AddSpriteShapeChain(id, 4, i, 0, float(i * 10), 5);
  EXPECT_EQ(TakeReports(), "");
  // No main shape was set in this test, yet the added chain is shape 2, as additional shapes are
  // numbered after the main one.
  ASSERT_EQ(zyr::GetSpriteShapeNumVertices(id, 2), 4);
  EXPECT_EQ(zyr::GetSpriteShapeVertexX(id, 2, 2), 0);
  EXPECT_EQ(zyr::GetSpriteShapeVertexY(id, 2, 2), 0);
  EXPECT_EQ(zyr::GetSpriteShapeVertexX(id, 2, 4), 30);
}

TEST_F(SpriteShapes, ATracedSpriteScaledToNothingFallsBackToItsBox) {
  // An opaque disc of radius 7 around pixel (8, 8), written into the alpha bytes alone: distance
  // squared up to 49 gives 255, anything beyond gives 0.
  std::vector<uint8_t> pixels(16 * 16 * 4, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) pixels[(y * 16 + x) * 4 + 3] = (x - 8) * (x - 8) + (y - 8) * (y - 8) <= 49 ? 255 : 0;
  zyr::cImage* image = RegisterImage(60, 16, 16);
  image->LoadFromData(16, 16, pixels.data(), 0);
  zyr::SetSpriteImage(id, 60);
  zyr::SetSpriteSize(id, 16, 16);
  zyr::SetSpriteShape(id, 3);
  zyr::AddSpriteShapePolygon(id, 3, 0, 0, 0);
  zyr::AddSpriteShapePolygon(id, 3, 1, 5, 0);
  zyr::AddSpriteShapePolygon(id, 3, 2, 0, 5);
  // The disc is traced as eight vertices, so the four found after scaling prove that the polygon
  // was replaced.
  EXPECT_EQ(zyr::GetSpriteShapeNumVertices(id, 1), 8);
  // Shrinks the sprite to 16 * 0.00001 = 0.00016 units, where the vertices nearly coincide. Both
  // the traced shape and the added triangle become the sprite's box, whose right side lies at
  // 0.00016 / 2 = 0.00008.
  zyr::SetSpriteScale(id, 0.00001f, 0.00001f);
  for (int shapeID : {1, 2}) {
    EXPECT_EQ(zyr::GetSpriteShapeNumVertices(id, shapeID), 4) << shapeID;
    EXPECT_NEAR(zyr::GetSpriteShapeVertexX(id, shapeID, 2), 0.00008f, 1e-6f) << shapeID;
  }
  EXPECT_EQ(zyr::GetSpriteHitTest(id, zyr::GetSpriteXByOffset(id), zyr::GetSpriteYByOffset(id)), 1);
  zyr::SetSpriteSize(id, 0.00001f, 0.00001f);  // a rebuild at this size traces no polygon either
  EXPECT_EQ(zyr::GetSpriteShapeNumVertices(id, 1), 4);
  zyr::SetSpriteFlip(id, 1, 0);  // mirroring the tiny box
  // Half of the width 0.00001, and positive because mirroring moved vertex 1 from the left side to
  // the right.
  EXPECT_NEAR(zyr::GetSpriteShapeVertexX(id, 1, 1), 0.000005f, 1e-7f);
  // Falling back to the box is silent, unlike the refusal of points given by coordinates.
  EXPECT_EQ(TakeReports(), "");
}

}  // namespace
