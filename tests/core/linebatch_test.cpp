// The 2D line batch: the exact vertices that lines, boxes and ellipses upload, and the one draw
// that flushes them. The screen is 400 x 200 pixels for 200 x 100 virtual units, so a virtual
// unit is 2 pixels and a pixel centre sits at a quarter unit.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "frame/display.h"
#include "display_fixture.h"
#include "linebatch.h"
#include "rendererselect.h"
#include "support/recording_renderer.h"
#include "zyr.h"
#include "vertexlayout.h"
#include "zyrshader.h"

namespace {

using namespace zyr;
using testing::ElementsAre;

// Gives the default colour shader its position and colour attributes, and keeps the floats of
// the last vertex upload.
class LineRenderer : public zyrtest::RecordingRenderer {
 public:
  std::vector<float> uploaded;

  ZYRShader* LoadDefaultShaderColor() override {
    ZYRShader* shader = RecordingRenderer::LoadDefaultShaderColor();
    shader->SetAttributeCount(2);
    shader->m_pAttributes[0].kind = ZYRShaderAttribute::kPosition;
    shader->m_pAttributes[0].components = 3;
    shader->m_pAttributes[1].kind = ZYRShaderAttribute::kColor;
    shader->m_pAttributes[1].components = 4;
    return shader;
  }
  int SetVertices(RendererVertices* vertices, const void* data, uint32_t count) override {
    const auto* floats = static_cast<const float*>(data);
    uploaded.assign(floats, floats + size_t(count) * 7);
    return RecordingRenderer::SetVertices(vertices, data, count);
  }
};

struct Color {
  float red, green, blue, alpha;
};

// 0-255 channels as the batch stores them.
Color Bytes(float red, float green, float blue, float alpha) {
  return {red / 255, green / 255, blue / 255, alpha / 255};
}

const uint32_t kRed = MakeColor(255, 0, 0);
const uint32_t kBlue = MakeColor(0, 0, 255);
const Color kRedF = Bytes(255, 0, 0, 255);
const Color kBlueF = Bytes(0, 0, 255, 255);

using Vertices = std::vector<float>;

void Add(Vertices& out, float x1, float y1, Color c1, float x2, float y2, Color c2) {
  out.insert(out.end(), {x1, y1, 0, c1.red, c1.green, c1.blue, c1.alpha});
  out.insert(out.end(), {x2, y2, 0, c2.red, c2.green, c2.blue, c2.alpha});
}

Vertices Segment(float x1, float y1, Color c1, float x2, float y2, Color c2) {
  Vertices out;
  Add(out, x1, y1, c1, x2, y2, c2);
  return out;
}

class LineBatchTest : public testing::Test {
 protected:
  LineBatchTest() {
    const RendererFactories previous = SetRendererFactories({nullptr, [] { return (Renderer*)new LineRenderer; }});
    ChooseRenderer(2);
    SetRendererFactories(previous);
    renderer = static_cast<LineRenderer*>(GetRenderer());
    renderer->SetupWindow(nullptr, nullptr, 400, 200);
    displaytest::ResetDisplay({kRendererOpenGL2, 400, 200, 200, 100});
    ZYRShader::InitGlobals(0, 400, 200);
    InitLineBatch();
    renderer->ClearRecords();
  }
  ~LineBatchTest() override {
    SetDisplayRenderTargetScreen();
    ZYRShader::DeleteAll();
    renderer->CleanUp();
    DeleteRenderer();
  }

  // Flushes the batch and returns what reached the renderer.
  Vertices Flush() {
    renderer->uploaded.clear();
    DrawAllLines();
    return renderer->uploaded;
  }

  LineRenderer* renderer;
};

void ExpectVertices(const Vertices& actual, const Vertices& expected) {
  EXPECT_THAT(actual, testing::Pointwise(testing::FloatEq(), expected));
}

struct LineBatchCase {
  const char* name;
  float x1, y1, x2, y2;
  Vertices expected;
};

TEST_F(LineBatchTest, LinesRunFromPixelCentreToPixelCentreAndHalfAPixelBeyond) {
  const LineBatchCase cases[] = {
      {"horizontal", 10, 10, 50, 10, Segment(10, 10.25f, kRedF, 50.5f, 10.25f, kBlueF)},
      {"leftwards", 50, 10, 10, 10, Segment(50.5f, 10.25f, kRedF, 10, 10.25f, kBlueF)},
      {"vertical", 10, 10, 10, 30, Segment(10.25f, 10, kRedF, 10.25f, 30.5f, kBlueF)},
      // 3 by 4 pixels: half a pixel along the line is (0.3, 0.4).
      {"diagonal", 0, 0, 1.5f, 2, Segment(0.1f, 0.05f, kRedF, 1.9f, 2.45f, kBlueF)},
      // Both ends on one pixel: one pixel across, then stretched to a screen pixel's diagonal.
      {"one pixel", 10.1f, 10.1f, 10.2f, 10.2f, Segment(10, 10.25f, kRedF, 10.5f, 10.75f, kBlueF)},
  };
  for (const LineBatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    DrawLine(c.x1, c.y1, c.x2, c.y2, kRed, kBlue);
    ExpectVertices(Flush(), c.expected);
  }
}

TEST_F(LineBatchTest, OneColourLinesArePackedOpaque) {
  DrawLine(0, 0, 10, 0, 255, 128, 0);
  const Color orange = Bytes(255, 128, 0, 255);
  ExpectVertices(Flush(), Segment(0, 0.25f, orange, 10.5f, 0.25f, orange));
}

TEST_F(LineBatchTest, AnImageTargetSnapsToItsOwnPixels) {
  // 800 x 400 pixels for the same virtual area: 4 pixels a unit; the screen pixel stays 0.5.
  SetDisplayRenderTarget(800, 400);
  DrawLine(10, 10, 50, 10, kRed, kBlue);
  ExpectVertices(Flush(), Segment(10, 10.125f, kRedF, 50.25f, 10.125f, kBlueF));
}

// The box corners snap to the pixel centres 10.25, 20.25 across and 10.25, 15.25 down; the
// edges reach a little under half a screen pixel past them.
const float kE = 0.5f / 2.01f;
const uint32_t kTopLeft = MakeColorAlpha(255, 0, 0, 255), kTopRight = MakeColorAlpha(0, 255, 0, 255);
const uint32_t kBottomLeft = MakeColorAlpha(0, 0, 255, 255), kBottomRight = MakeColorAlpha(255, 255, 255, 128);

Vertices OutlineOfBox() {
  const Color tl = Bytes(255, 0, 0, 255), tr = Bytes(0, 255, 0, 255);
  const Color bl = Bytes(0, 0, 255, 255), br = Bytes(255, 255, 255, 128);
  Vertices out;
  Add(out, 10.25f - kE, 10.25f, tl, 20.25f + kE, 10.25f, tr);
  Add(out, 20.25f, 10.25f - kE, tr, 20.25f, 15.25f + kE, br);
  Add(out, 20.25f + kE, 15.25f, br, 10.25f - kE, 15.25f, bl);
  Add(out, 10.25f, 15.25f + kE, bl, 10.25f, 10.25f - kE, tl);
  return out;
}

TEST_F(LineBatchTest, BoxOutlinesKeepTheirCornerColoursWhicheverWayTheCornersCome) {
  const struct {
    float x1, y1, x2, y2;
    int filled;
  } cases[] = {{10, 10, 20, 15, 0}, {20, 15, 10, 10, 0}, {10, 15, 20, 10, 0}, {10, 10, 20, 15, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << ", " << c.y1 << " to " << c.x2 << ", " << c.y2);
    DrawBox(c.x1, c.y1, c.x2, c.y2, kTopLeft, kTopRight, kBottomLeft, kBottomRight, c.filled);
    ExpectVertices(Flush(), OutlineOfBox());
  }
}

TEST_F(LineBatchTest, FilledBoxesHaveOneSegmentPerRowFromTheTopDown) {
  DrawBox(10, 10, 20, 12, kTopLeft, kTopRight, kBottomLeft, kBottomRight, 1);
  // Rows at 10.25 to 12.25 every half unit; each channel blended and floored.
  const float rows[] = {10.25f, 10.75f, 11.25f, 11.75f, 12.25f};
  const Color left[] = {Bytes(255, 0, 0, 255), Bytes(191, 0, 63, 255), Bytes(127, 0, 127, 255),
                        Bytes(63, 0, 191, 255), Bytes(0, 0, 255, 255)};
  const Color right[] = {Bytes(0, 255, 0, 255), Bytes(63, 255, 63, 223), Bytes(127, 255, 127, 191),
                         Bytes(191, 255, 191, 159), Bytes(255, 255, 255, 128)};
  Vertices expected;
  for (int i = 0; i < 5; ++i) Add(expected, 10.25f - kE, rows[i], left[i], 20.25f + kE, rows[i], right[i]);
  ExpectVertices(Flush(), expected);

  // Top and bottom on one row: the top colours.
  DrawBox(10, 10, 20, 10.1f, kTopLeft, kTopRight, kBottomLeft, kBottomRight, 1);
  ExpectVertices(Flush(), Segment(10.25f - kE, 10.25f, Bytes(255, 0, 0, 255), 20.25f + kE, 10.25f,
                                  Bytes(0, 255, 0, 255)));
}

TEST_F(LineBatchTest, FlatBoxesAndEndlessShapesDrawNothing) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  DrawBox(10, 10, 10, 20, kRed, kRed, kRed, kRed, 0);
  DrawBox(10, 10, 20, 10, kRed, kRed, kRed, kRed, 1);
  // Each of these would never run out of rows or steps.
  DrawBox(10, 10, 20, inf, kRed, kRed, kRed, kRed, 1);
  DrawEllipse(50, 50, inf, 1, kRed, kBlue, 1);
  DrawEllipse(50, 50, 1, nan, kRed, kBlue, 0);
  DrawEllipse(50, 50, 1e20f, 1, kRed, kBlue, 0);
  DrawEllipse(50, 50, 0, 1, kRed, kBlue, 0);
  DrawEllipse(50, 50, 1, -1, kRed, kBlue, 1);
  DrawAllLines();
  EXPECT_TRUE(renderer->Calls().empty());
}

// The row colour of an ellipse row: red at the top, blue at the bottom, floored.
Color RowColor(float t) { return Bytes(std::floor(255 - 255 * t), 0, std::floor(255 * t), 255); }

// A segment as the batch stores it: one shorter than a screen pixel's diagonal ends one screen
// pixel (half a unit) right and down of its start.
void Stored(Vertices& out, float x1, float y1, float x2, float y2, Color color) {
  const float dx = x2 - x1, dy = y2 - y1;
  if (dx * dx + dy * dy < 0.5f) Add(out, x1, y1, color, x1 + 0.5f, y1 + 0.5f, color);
  else Add(out, x1, y1, color, x2, y2, color);
}

// What one walk point (x, y pixels from the centre (50, 50), radius b pixels down) adds.
void Dots(Vertices& out, float x, float y, float b) {
  const Color above = RowColor(0.5f - y / (2 * b)), below = RowColor(0.5f + y / (2 * b));
  const float dx = x * 0.5f, dy = y * 0.5f;
  Stored(out, 50 + dx, 50 + dy, 50 + dx, 50 + dy, below);
  Stored(out, 50 - dx, 50 + dy, 50 - dx, 50 + dy, below);
  Stored(out, 50 + dx, 50 - dy, 50 + dx, 50 - dy, above);
  Stored(out, 50 - dx, 50 - dy, 50 - dx, 50 - dy, above);
}

void Spans(Vertices& out, float x, float y, float b) {
  const Color above = RowColor(0.5f - y / (2 * b)), below = RowColor(0.5f + y / (2 * b));
  const float dx = x * 0.5f, dy = y * 0.5f;
  Stored(out, 50, 50 + dy, 50 + dx, 50 + dy, below);
  Stored(out, 50, 50 - dy, 50 + dx, 50 - dy, above);
  Stored(out, 50, 50 + dy, 50 - dx, 50 + dy, below);
  Stored(out, 50, 50 - dy, 50 - dx, 50 - dy, above);
}

TEST_F(LineBatchTest, TinyEllipseOutlinesStillShowTheirPoints) {
  // Radii of half a pixel.
  DrawEllipse(50, 50, 0.25f, 0.25f, kRed, kBlue, 0);
  const Color middle = Bytes(127, 0, 127, 255);
  Vertices expected;
  // Walk point (0.5, 0): the middle row.
  Add(expected, 50.25f, 50, middle, 50.75f, 50.5f, middle);
  Add(expected, 49.75f, 50, middle, 50.25f, 50.5f, middle);
  Add(expected, 50.25f, 50, middle, 50.75f, 50.5f, middle);
  Add(expected, 49.75f, 50, middle, 50.25f, 50.5f, middle);
  // (0, 0.5): the bottom and top rows.
  Add(expected, 50, 50.25f, kBlueF, 50.5f, 50.75f, kBlueF);
  Add(expected, 50, 50.25f, kBlueF, 50.5f, 50.75f, kBlueF);
  Add(expected, 50, 49.75f, kRedF, 50.5f, 50.25f, kRedF);
  Add(expected, 50, 49.75f, kRedF, 50.5f, 50.25f, kRedF);
  // (1, -0.5): the walk's last step overshoots the top and bottom.
  Add(expected, 50.5f, 49.75f, kRedF, 51, 50.25f, kRedF);
  Add(expected, 49.5f, 49.75f, kRedF, 50, 50.25f, kRedF);
  Add(expected, 50.5f, 50.25f, kBlueF, 51, 50.75f, kBlueF);
  Add(expected, 49.5f, 50.25f, kBlueF, 50, 50.75f, kBlueF);
  ExpectVertices(Flush(), expected);
}

TEST_F(LineBatchTest, EllipseOutlinesAreTheWalkPointsInFourQuarters) {
  // Radii of 3 and 2 pixels.
  DrawEllipse(50, 50, 1.5f, 1, kRed, kBlue, 0);
  Vertices expected;
  const float points[][2] = {{3, 0}, {3, 1}, {0, 2}, {1, 2}, {2, 1}, {3, 0}};
  for (const auto& p : points) Dots(expected, p[0], p[1], 2);
  ExpectVertices(Flush(), expected);
}

TEST_F(LineBatchTest, FilledEllipsesAreHalfSpansFromTheCentreColumn) {
  // A circle of 4 pixels; each row of the flat part once, at its widest.
  DrawEllipse(50, 50, 2, 2, kRed, kBlue, 1);
  Vertices expected;
  const float rows[][2] = {{4, 0}, {4, 1}, {3, 2}, {3, 3}, {1, 4}, {3, 3}, {4, 2}};
  for (const auto& r : rows) Spans(expected, r[0], r[1], 4);
  ExpectVertices(Flush(), expected);
}

TEST_F(LineBatchTest, AFlushIsOneLineListDraw) {
  DrawLine(10, 10, 50, 10, kRed, kBlue);
  DrawAllLines();
  EXPECT_THAT(renderer->Calls(), ElementsAre("SetVertices(vertices1, 2)", "BindPipeline(shader1, 0x21532, 28, 4, null)",
                                             "BindShaderConstants(shader1, 0, 0, 0, null)",
                                             "DrawVertices(vertices1, 2)"));
  ASSERT_EQ(renderer->Draws().size(), 1u);
  const zyrtest::RecordedDraw& draw = renderer->Draws()[0];
  EXPECT_EQ(draw.shader, ZYRShader::g_pDefaultColor);
  EXPECT_EQ(draw.stride, 28);
  EXPECT_EQ(draw.primitive, kPrimitiveLineList);
  EXPECT_THAT(draw.offsets, ElementsAre(0, 12));
  EXPECT_EQ(draw.target, "screen");

  // The batch is empty afterwards; the next flush reuses the handles.
  renderer->ClearRecords();
  DrawAllLines();
  EXPECT_TRUE(renderer->Calls().empty());
  DrawLine(10, 10, 50, 10, kRed, kBlue);
  DrawAllLines();
  EXPECT_EQ(renderer->Calls()[1], "BindPipeline(shader1, 0x21532, 28, 4, pipeline1)");
  EXPECT_EQ(renderer->Calls()[2], "BindShaderConstants(shader1, 0, 0, 0, binding1)");
}

TEST_F(LineBatchTest, TheBatchGrowsWithoutLosingLines) {
  // 64 lines fill the first 128 vertices; the 65th makes room.
  for (int i = 0; i < 65; ++i) DrawLine(0, float(i), 10, float(i), kRed, kBlue);
  const Vertices uploaded = Flush();
  ASSERT_EQ(uploaded.size(), 130u * 7);
  for (int i = 0; i < 65; ++i) EXPECT_FLOAT_EQ(uploaded[size_t(i) * 14 + 1], float(i) + 0.25f) << "line " << i;
  EXPECT_EQ(renderer->Last("DrawVertices"), "DrawVertices(vertices1, 130)");
}

TEST_F(LineBatchTest, TheScreenClearDropsQueuedLines) {
  DrawLine(10, 10, 50, 10, kRed, kBlue);
  ClearScreen();
  DrawAllLines();
  EXPECT_EQ(renderer->Count("SetVertices"), 0);
  EXPECT_EQ(renderer->Count("ClearRenderTarget"), 1);
}

}  // namespace
