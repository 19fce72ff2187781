// The 2D debug drawer over the recording renderer: the batches a primitive adds, culling against
// the visible area, the frame's pass, and the part-way flushes of 16-bit indices.
#include "physics2d/debugdraw.h"
#include "sprite_physics_fixture.h"
#include "zyrshader.h"

namespace {

using physicstest::SpritePhysics;
using zyr::DebugDraw;

// The drawer is one object that outlives a test, so both ends of the fixture empty its batches and
// drop its renderer objects; otherwise counts and buffers would carry over from one test to the
// next.
class DebugDrawing : public SpritePhysics {
 protected:
  void SetUp() override {
    SpritePhysics::SetUp();
    Draw().ReleaseRendererObjects();  // any from an earlier test's renderer
    Draw().SetShader(zyr::ZYRShader::g_pDefaultColor);
    // The records are cleared last, so calls made while setting up do not enter a test's counts.
    Draw().Clear();
    (*renderer).ClearRecords();
  }
  void TearDown() override {
    // The drawer lets go of its renderer objects before the base fixture is torn down.
    zyr::SetPhysicsDebugOff();
    Draw().ReleaseRendererObjects();
    Draw().Clear();
    SpritePhysics::TearDown();
  }
  static DebugDraw& Draw() { return zyr::GetDebugDraw(); }
  static b2Vec2 W(float x, float y) { return zyr::ToPhysics(x, y); }
};

// The 16 rim vertices fill as a fan of 14 triangles, hence 42 indices. The outline takes 16
// segments plus one axis line with two vertices of its own: 18 vertices and 2 * 17 = 34 indices.
TEST_F(DebugDrawing, ASolidCircleFillsBothBatches) {
  Draw().DrawSolidCircle(W(50, 50), 1, b2Vec2(1, 0), b2Color(1, 0.5f, 0, 1));
  EXPECT_EQ(Draw().Triangles().vertexCount, 16u);
  EXPECT_EQ(Draw().Triangles().indexCount, 42u);
  EXPECT_EQ(Draw().Lines().vertexCount, 18u);
  EXPECT_EQ(Draw().Lines().indexCount, 34u);
  EXPECT_FLOAT_EQ(Draw().Triangles().vertices[3], 0.5f);  // the fill in half the colour
  EXPECT_FLOAT_EQ(Draw().Lines().vertices[3], 1.0f);
  // The first rim vertex lies on the +x axis: 1 world unit is 5 virtual units.
  EXPECT_NEAR(Draw().Lines().vertices[0], 55, 1e-4f);
  EXPECT_NEAR(Draw().Lines().vertices[1], 50, 1e-4f);
}

TEST_F(DebugDrawing, PrimitivesWhollyOutsideTheScreenAreDropped) {
  const float top = zyr::GetScreenBoundsTop();
  // Y grows downwards, so a smaller y than the top bound lies above the screen.
  const b2Vec2 above[4] = {W(40, top - 20), W(60, top - 20), W(60, top - 10), W(40, top - 10)};
  Draw().DrawSolidPolygon(above, 4, b2Color(1, 1, 1));
  EXPECT_EQ(Draw().Lines().vertexCount, 0u);
  const b2Vec2 crossing[4] = {W(40, top - 20), W(60, top - 20), W(60, top + 10), W(40, top + 10)};
  Draw().DrawSolidPolygon(crossing, 4, b2Color(1, 1, 1));
  // A polygon that is partly visible is kept whole, not clipped: four corners, four edges and two
  // triangles.
  EXPECT_EQ(Draw().Lines().vertexCount, 4u);
  EXPECT_EQ(Draw().Lines().indexCount, 8u);
  EXPECT_EQ(Draw().Triangles().indexCount, 6u);
  Draw().DrawSegment(W(-500, 50), W(-400, 50), b2Color(1, 1, 1));
  // The count is still the crossing polygon's, since nothing flushes between the calls and the
  // segment left of the screen adds nothing.
  EXPECT_EQ(Draw().Lines().vertexCount, 4u);
}

TEST_F(DebugDrawing, TheFramesPassDrawsTheWorldInTwoDrawsAndNothingWhenEmpty) {
  zyr::SetPhysicsDebugOn();
  // The walls have shapes of their own, which would be drawn; without them the world has nothing
  // to show.
  for (auto wall : {zyr::SetPhysicsWallBottom, zyr::SetPhysicsWallTop, zyr::SetPhysicsWallLeft, zyr::SetPhysicsWallRight})
    wall(0);
  zyr::Render2DFront();
  EXPECT_EQ((*renderer).Count("CreateVertices"), 0);
  EXPECT_EQ((*renderer).Count("DrawVertices"), 0);

  const uint32_t box = Body(50, 50);
  // The hidden sprite makes no draw of its own, so the two recorded draws are the drawer's fill
  // and lines; its body is still shown.
  zyr::SetSpriteVisible(box, 0);
  zyr::Render2DFront();
  ASSERT_EQ((*renderer).Draws().size(), 2u);
  const zyrtest::RecordedDraw& fill = (*renderer).Draws()[0];
  EXPECT_EQ(fill.renderState.flags, 0x21532u);
  EXPECT_EQ(fill.stride, 28);
  EXPECT_EQ(fill.primitive, zyr::kPrimitiveTriangleList);
  EXPECT_EQ(fill.count, 6u);
  EXPECT_EQ((*renderer).Draws()[1].primitive, zyr::kPrimitiveLineList);
  // The awake dynamic box's outline colour.
  EXPECT_FLOAT_EQ(Draw().Lines().vertices[3], 0.9f);
  EXPECT_FLOAT_EQ(Draw().Lines().vertices[4], 0.7f);
  zyr::SetSpritePhysicsOff(box);
  zyr::Render2DFront();
  // The batch starts over each frame, so the first vertex now holds the new colour.
  EXPECT_FLOAT_EQ(Draw().Lines().vertices[5], 0.3f);  // inactive
  // One for each batch, made in the first frame that had something to draw and reused in the next.
  EXPECT_EQ((*renderer).Count("CreateVertices"), 2);  // the objects are kept
}

TEST_F(DebugDrawing, SpritesWithShapesButNoBodyAreOutlinedInBlue) {
  for (auto wall : {zyr::SetPhysicsWallBottom, zyr::SetPhysicsWallTop, zyr::SetPhysicsWallLeft, zyr::SetPhysicsWallRight})
    wall(0);
  const uint32_t shaped = Box(30, 50), hidden = Box(60, 50);
  Box(80, 50);  // no shape
  zyr::SetSpriteShape(shaped, 2);
  zyr::SetSpriteShape(hidden, 1);
  zyr::SetSpriteVisible(hidden, 0);
  zyr::SetPhysicsDebugOn();
  zyr::Render2DFront();
  EXPECT_EQ(Draw().Triangles().vertexCount, 0u);
  // Four vertices are one box outline, so the hidden sprite and the one without a shape added
  // nothing.
  ASSERT_EQ(Draw().Lines().vertexCount, 4u);
  EXPECT_FLOAT_EQ(Draw().Lines().vertices[4], 0.77f);
  EXPECT_NEAR(Draw().Lines().vertices[0], 25, 0.01f);  // the box's first corner, about (30, 50)
  EXPECT_NEAR(Draw().Lines().vertices[1], 45, 0.01f);
}

TEST_F(DebugDrawing, WithoutIntIndicesMoreThan65535LineVerticesFlushPartWay) {
  (*renderer).supports32BitIndices = 0;
  for (int i = 0; i < 4100; ++i) Draw().DrawCircle(W(50, 50), 1, b2Color(1, 1, 1));  // 65,600 vertices
  // Each circle has 16 vertices: 4,095 make 65,520, and one more would make 65,536, past the
  // limit, so the batch is drawn first.
  EXPECT_EQ((*renderer).Count("DrawVertices"), 1);
  EXPECT_EQ(Draw().Lines().vertexCount, 80u);  // 4,095 circles fit, the last 5 follow
  Draw().Flush();
  EXPECT_EQ((*renderer).Count("DrawVertices"), 2);
  EXPECT_EQ((*renderer).Count("SetIndicesInt"), 0);
}

TEST_F(DebugDrawing, ChainsShowTheirGhostsInThreeQuartersOfTheColour) {
  const uint32_t id = Box(50, 50);
  zyr::SetSpriteShapeChain(id, 3, 0, 0, -10, 0, 1);
  zyr::SetSpriteShapeChain(id, 3, 1, 0, 0, 0, 1);
  zyr::SetSpriteShapeChain(id, 3, 2, 0, 10, 0, 1);
  zyr::SetSpritePhysicsOn(id, 1);
  zyr::SetPhysicsDebugOn();
  zyr::Render2DFront();
  // Static green (0.5, 0.9, 0.5); the first segment drawn after the point is the previous ghost.
  const float* ghost = Draw().Lines().vertices + 2 * DebugDraw::kFloatsPerVertex;
  // Three quarters of 0.5 is 0.375, and of 0.9 is 0.675.
  EXPECT_FLOAT_EQ(ghost[3], 0.375f);
  EXPECT_FLOAT_EQ(ghost[4], 0.675f);
}

}  // namespace
