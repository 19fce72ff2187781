// Base64 commands:
// - the standard test vectors, from text and from the same bytes spelled in hex;
// - every symbol of the alphabet and bytes 0x80-0xFF;
// - hex input that is odd, short, not hex or null, read pair by pair as strtol reads it.
#include "support/take_text.h"
#include "zyr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zyrtest::Take;

struct Vector {
  const char* text;
  const char* hex;
  const char* base64;
};

constexpr Vector kStandardVectors[] = {
    {"", "", ""},
    {"f", "66", "Zg=="},
    {"fo", "666f", "Zm8="},
    {"foo", "666f6f", "Zm9v"},
    {"foob", "666F6F62", "Zm9vYg=="},
    {"fooba", "666f6f6261", "Zm9vYmE="},
    {"foobar", "666f6f626172", "Zm9vYmFy"},
};

TEST(Base64, StandardVectorsFromTextAndFromHex) {
  for (const Vector& v : kStandardVectors) {
    SCOPED_TRACE(v.text);
    EXPECT_EQ(Take(zyr::StringToBase64(v.text)), v.base64);
    EXPECT_EQ(Take(zyr::HexToBase64(v.hex)), v.base64);
  }
}

TEST(Base64, EverySymbolOfTheAlphabet) {
  EXPECT_EQ(Take(zyr::HexToBase64("00108310518720928b30d38f41149351559761969b71d79f"
                                  "8218a39259a7a29aabb2dbafc31cb3d35db7e39ebbf3dfbf")),
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
  EXPECT_EQ(Take(zyr::StringToBase64("\xff\xfe\x80")), "//6A");
}

TEST(Base64, HexInputIsReadPairByPair) {
  const std::pair<const char*, const char*> cases[] = {
      {"4d6", "TQ=="},    // an odd last digit is ignored
      {"4", ""},          // shorter than one pair
      {"g1", "AA=="},     // a pair that does not start with a digit reads as 0
      {"1g", "AQ=="},     // a second character that is no digit leaves the first digit alone
      {"FfaA", "/6o="},   // either case
  };
  for (const auto& [hex, base64] : cases) {
    SCOPED_TRACE(hex);
    EXPECT_EQ(Take(zyr::HexToBase64(hex)), base64);
  }
}

TEST(Base64, NullTextGivesEmptyText) {
  EXPECT_EQ(Take(zyr::StringToBase64(nullptr)), "");
  EXPECT_EQ(Take(zyr::HexToBase64(nullptr)), "");
}

}  // namespace
