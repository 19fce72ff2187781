// The YUY2 to RGBA conversion: the BT.601 reference colours and rows of an odd width.
#include <gtest/gtest.h>

#include <vector>

#include "video/videoframes.h"

namespace {

// One reference colour. Both pixels of the tested pair get the same y, u and v, and rgba holds the
// four bytes expected for each of them.
struct Case {
  const char* name;
  uint8_t y, u, v;
  std::vector<uint8_t> rgba;
};

class Yuy2Colours : public testing::TestWithParam<Case> {};

TEST_P(Yuy2Colours, ConvertToOpaqueRGBA) {
  const Case& c = GetParam();
  // YUY2 packs two pixels into four bytes, Y0 U Y1 V, with the chroma shared. Repeating y makes
  // both pixels equal, so the expected output is rgba twice.
  const uint8_t pair[4] = {c.y, c.u, c.y, c.v};
  std::vector<uint8_t> out(8);
  zyr::ConvertYUY2ToRGBA(pair, 2, 1, out.data());
  std::vector<uint8_t> expected = c.rgba;
  expected.insert(expected.end(), c.rgba.begin(), c.rgba.end());
  EXPECT_EQ(out, expected);
}

// Luma runs from 16 (black) to 235 (white) and chroma 128 is neutral. Luma 0 and 255 fall outside
// that range, so their results must stop at 0 and 255 instead of wrapping.
INSTANTIATE_TEST_SUITE_P(Reference, Yuy2Colours,
                         testing::Values(Case{"Black", 16, 128, 128, {0, 0, 0, 255}},
                                         Case{"White", 235, 128, 128, {255, 255, 255, 255}},
                                         Case{"Red", 81, 90, 240, {255, 0, 0, 255}},
                                         Case{"BelowBlackClamps", 0, 128, 128, {0, 0, 0, 255}},
                                         Case{"AboveWhiteClamps", 255, 128, 128, {255, 255, 255, 255}}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Yuy2Rows, AnOddWidthReadsWholePairsPerRowAndDropsThePadding) {
  constexpr uint8_t B = 16, W = 235, P = 128;
  // Rows of 3 pixels in two pairs each; the last pair's second luma is padding.
  const uint8_t frame[] = {B, P, W, P, W, P, 99, P,
                           W, P, B, P, B, P, 99, P};
  std::vector<uint8_t> out(3 * 2 * 4);
  zyr::ConvertYUY2ToRGBA(frame, 3, 2, out.data());
  std::vector<uint8_t> luma;
  // Neutral chroma gives greys, so the red byte alone stands for each pixel's luma. A padding
  // value of 99 that slipped through would show as a mid grey.
  for (size_t i = 0; i < out.size(); i += 4) luma.push_back(out[i]);
  EXPECT_EQ(luma, (std::vector<uint8_t>{0, 255, 255, 255, 0, 0}));
  EXPECT_EQ(zyr::Yuy2RowBytes(3), 8u);
}

}  // namespace
