// Image outlines: the traced corners of opaque rectangles, strips and discs, collinear points
// dropped within one pixel, and the outline kept on the image by rectangle and point limit.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "images/outline.h"
#include "sprites_fixture.h"
#include "zyr.h"

namespace {

using Points = std::vector<std::pair<float, float>>;

Points ToPoints(const zyr::OutlinePoint* p) {
  Points points;
  for (; p; p = p->next) points.emplace_back(p->x, p->y);
  return points;
}

Points Trace(int width, int height, const std::vector<uint8_t>& mask, int limit = 8) {
  zyr::OutlinePoint* outline = zyr::TraceConvexOutline(width, height, mask.data(), limit);
  Points points = ToPoints(outline);
  zyr::OutlineFree(outline);
  return points;
}

TEST(Outline, TracesTheCornersOfOpaqueRectanglesAndTheEndsOfLines) {
  struct Case {
    int width, height;
    Points expected;
  } cases[] = {
      {5, 4, {{0, 0}, {4, 0}, {4, 3}, {0, 3}}},
      {3, 3, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
      {6, 1, {{0, 0}, {5, 0}}},  // a strip: its two ends, never a polygon
      {1, 5, {{0, 0}, {0, 4}}},
      {2, 5, {{0, 0}, {1, 4}}},  // a 2-pixel side leaves two opposite corners
  };
  for (const Case& c : cases)
    EXPECT_EQ(Trace(c.width, c.height, std::vector<uint8_t>(size_t(c.width * c.height), 1)), c.expected)
        << c.width << " x " << c.height;
  EXPECT_TRUE(Trace(4, 4, std::vector<uint8_t>(16, 0)).empty());
}

TEST(Outline, ADiscOfRadiusTenGivesEightPointsOnItsBoundary) {
  const int size = 21;
  std::vector<uint8_t> mask(size * size);
  auto opaque = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < size && y < size && (x - 10) * (x - 10) + (y - 10) * (y - 10) <= 100;
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) mask[y * size + x] = opaque(x, y);
  const Points points = Trace(size, size, mask);
  ASSERT_EQ(points.size(), 8u);
  for (auto [x, y] : points) {
    const int px = int(x), py = int(y);
    EXPECT_TRUE(opaque(px, py)) << x << ", " << y;
    EXPECT_FALSE(opaque(px - 1, py) && opaque(px + 1, py) && opaque(px, py - 1) && opaque(px, py + 1)) << x << ", " << y;
  }
}

TEST(Outline, ReducesToThePointLimit) {
  const int size = 21;
  std::vector<uint8_t> mask(size * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) mask[y * size + x] = (x - 10) * (x - 10) + (y - 10) * (y - 10) <= 100;
  for (int limit : {2, 3, 5, 7}) EXPECT_EQ(Trace(size, size, mask, limit).size(), size_t(limit)) << limit;
}

TEST(Outline, APointWithinOnePixelOfItsNeighboursLineIsDropped) {
  for (auto [offset, kept] : {std::pair{0.5f, false}, std::pair{0.99f, false}, std::pair{1.0f, true}}) {
    // Built by hand, in order, so the pass sees exactly these neighbours.
    zyr::OutlinePoint* head = new zyr::OutlinePoint{0, 0, nullptr};
    zyr::OutlinePoint* tail = head;
    for (auto [x, y] : Points{{10, -offset}, {20, 0}, {20, 10}, {0, 10}}) tail = tail->next = new zyr::OutlinePoint{x, y, nullptr};
    zyr::OutlineRemoveCollinear(head, 1.0f);
    EXPECT_EQ(zyr::OutlineCountPoints(head), kept ? 5 : 4) << offset;
    zyr::OutlineFree(head);
  }
}

class ImageOutline : public spritetest::Sprites {};

TEST_F(ImageOutline, IsKeptForTheSameRectangleAndTracedAgainUnderANewLimit) {
  zyr::cImage* image = Image(6, 6);
  const zyr::OutlinePoint* first = image->GetOutlinePolygon(-1, -1, 1, 1);
  EXPECT_EQ(ToPoints(first), (Points{{0, 0}, {5, 0}, {5, 5}, {0, 5}}));
  // New pixels do not refresh a kept outline; a changed limit traces them.
  std::vector<uint8_t> clear(6 * 6 * 4, 0);
  image->LoadFromData(6, 6, clear.data(), 0);
  EXPECT_EQ(image->GetOutlinePolygon(1, 1, -1, -1), first);
  zyr::SetPhysicsMaxPolygonPoints(5);
  EXPECT_EQ(image->GetOutlinePolygon(-1, -1, 1, 1), nullptr);
  zyr::SetPhysicsMaxPolygonPoints(8);
}

TEST_F(ImageOutline, TracesOnlyTheRequestedRectangle) {
  std::vector<uint8_t> pixels(8 * 4 * 4, 0);
  for (int y = 1; y < 4; ++y)
    for (int x = 5; x < 8; ++x) pixels[(y * 8 + x) * 4 + 3] = 255;  // opaque block in the right half
  zyr::cImage* image = Image(8, 4);
  image->LoadFromData(8, 4, pixels.data(), 0);
  EXPECT_EQ(image->GetOutlinePolygon(0, 0, 0.5f, 1), nullptr);
  // The ring scan meets the block first down the right column.
  EXPECT_EQ(ToPoints(image->GetOutlinePolygon(0.5f, 0, 1, 1)), (Points{{3, 1}, {3, 3}, {1, 3}, {1, 1}}));
}

}  // namespace
