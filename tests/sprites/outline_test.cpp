// Image outlines: the traced corners of opaque rectangles, strips and discs, collinear points
// dropped within one pixel, the same outline as offering every pixel of every ring in turn, and the
// outline kept on the image by rectangle and point limit.
#include <gtest/gtest.h>

#include <random>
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

// The ring scan offering every pixel of every ring, revisits included, to the hull.
Points TraceEveryPixel(int width, int height, const std::vector<uint8_t>& mask, int limit) {
  zyr::OutlinePoint* head = nullptr;
  auto offer = [&](int x, int y) {
    if (x >= 0 && x < width && y >= 0 && y < height && mask[size_t(y * width + x)])
      zyr::OutlineAddPoint(head, float(x), float(y));
  };
  int left = 0, right = width, top = 0, bottom = height, row = 0;
  while (right > left || bottom > top) {
    for (int x = left; x < right; ++x) offer(x, row);
    int c = right > left ? right - 1 : left - 1;
    for (int y = top + 1; y < bottom; ++y) offer(c, y);
    const int r = bottom - 1 >= top + 1 ? bottom - 1 : top;
    for (int x = right - 2; x >= left; --x) offer(x, r);
    c = right - 2 >= left ? left : right - 1;
    for (int y = bottom - 2; y >= top + 1; --y) offer(c, y);
    row = bottom - 2 >= top + 1 ? top + 1 : bottom - 1;
    if (right > left) --right, ++left;
    if (bottom > top) --bottom, ++top;
  }
  if (zyr::OutlineCountPoints(head) >= 3) {
    zyr::OutlineRemoveCollinear(head, 1.0f);
    if (zyr::OutlineCountPoints(head) >= 3) zyr::OutlineReduce(head, limit);
  }
  Points points = ToPoints(head);
  zyr::OutlineFree(head);
  return points;
}

TEST(Outline, MatchesOfferingEveryPixelOfEveryRing) {
  std::mt19937 random(7);
  const int sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {2, 7}, {7, 2}, {3, 8}, {8, 3}, {5, 5}, {6, 6}, {13, 4}, {4, 13}, {17, 11}, {24, 24}};
  for (const auto& size : sizes) {
    const int width = size[0], height = size[1];
    std::vector<uint8_t> mask(size_t(width * height));
    auto check = [&](const char* what) {
      for (int limit : {3, 8, 12})
        EXPECT_EQ(Trace(width, height, mask, limit), TraceEveryPixel(width, height, mask, limit))
            << what << " " << width << " x " << height << " limit " << limit;
    };
    for (size_t i = 0; i < mask.size(); ++i) {  // each lone pixel, and each pair with the last one
      std::fill(mask.begin(), mask.end(), 0);
      mask[i] = 1;
      check("one pixel");
      mask[mask.size() - 1 - (i * 7) % mask.size()] = 1;
      check("two pixels");
    }
    for (int density : {2, 10, 50, 90}) {
      for (int round = 0; round < 20; ++round) {
        for (uint8_t& byte : mask) byte = int(random() % 100) < density;
        check("random");
      }
    }
    for (int slope = 0; slope < 4; ++slope) {  // lines of opaque pixels
      std::fill(mask.begin(), mask.end(), 0);
      for (int x = 0; x < width; ++x)
        if (x * slope / 2 < height) mask[size_t(x * slope / 2 * width + x)] = 1;
      check("line");
    }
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
