#include "core/unicodecase.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zyr {
namespace {

using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;
using CodePoints = std::vector<uint32_t>;

Ranges RangesOf(const UnicodeCaseTable& table) {
  Ranges ranges;
  for (uint32_t i = 0; i < table.rangeCount; ++i)
    ranges.emplace_back(table.ranges[i].first, table.ranges[i].last);
  return ranges;
}

CodePoints Fold(uint32_t cp) {
  uint32_t out[3];
  return CodePoints(out, out + UnicodeFoldCase(cp, out));
}

CodePoints Lower(uint32_t cp) { return {UnicodeLowerChar(cp)}; }

CodePoints Upper(uint32_t cp) {
  uint32_t out[3];
  return CodePoints(out, out + UnicodeUpperChar(cp, out));
}

CodePoints FoldAll(const std::u32string& text) {
  CodePoints folded;
  for (char32_t c : text) {
    CodePoints one = Fold(c);
    folded.insert(folded.end(), one.begin(), one.end());
  }
  return folded;
}

TEST(UnicodeCaseTables, RangesAndEntryCounts) {
  const Ranges fold = {
      {0x0041, 0x024E}, {0x0345, 0x0587}, {0x10A0, 0x10CD}, {0x13F8, 0x13FD}, {0x1C80, 0x1C88},
      {0x1E00, 0x1FFC}, {0x2126, 0x2183}, {0x24B6, 0x24CF}, {0x2C00, 0x2CF2}, {0xA640, 0xA7B6},
      {0xAB70, 0xABBF}, {0xFB00, 0xFB17}, {0xFF21, 0xFF3A}, {0x10400, 0x104D3}, {0x10C80, 0x10CB2},
      {0x118A0, 0x118BF}, {0x1E900, 0x1E921}};
  const Ranges lower = {
      {0x0041, 0x024E}, {0x0370, 0x0556}, {0x10A0, 0x10CD}, {0x13A0, 0x13F5}, {0x1E00, 0x1FFC},
      {0x2126, 0x2183}, {0x24B6, 0x24CF}, {0x2C00, 0x2CF2}, {0xA640, 0xA7B6}, {0xFF21, 0xFF3A},
      {0x10400, 0x104D3}, {0x10C80, 0x10CB2}, {0x118A0, 0x118BF}, {0x1E900, 0x1E921}};
  const Ranges upper = {
      {0x0061, 0x0587}, {0x13F8, 0x13FD}, {0x1C80, 0x1C88}, {0x1D79, 0x1FFC}, {0x214E, 0x2184},
      {0x24D0, 0x24E9}, {0x2C30, 0x2D2D}, {0xA641, 0xA7B7}, {0xAB53, 0xABBF}, {0xFB00, 0xFB17},
      {0xFF41, 0xFF5A}, {0x10428, 0x104FB}, {0x10CC0, 0x10CF2}, {0x118C0, 0x118DF}, {0x1E922, 0x1E943}};
  EXPECT_EQ(RangesOf(kUnicodeFoldTable), fold);
  EXPECT_EQ(RangesOf(kUnicodeLowerTable), lower);
  EXPECT_EQ(RangesOf(kUnicodeUpperTable), upper);
  EXPECT_EQ(kUnicodeFoldTable.entryCount, 2872u);
  EXPECT_EQ(kUnicodeLowerTable.entryCount, 2747u);
  EXPECT_EQ(kUnicodeUpperTable.entryCount, 3176u);
}

TEST(UnicodeCaseTables, RangesAreDenseAndLowerHoldsSingleCodePoints) {
  for (const UnicodeCaseTable* table : {&kUnicodeFoldTable, &kUnicodeLowerTable, &kUnicodeUpperTable}) {
    uint32_t offset = 0;
    for (uint32_t i = 0; i < table->rangeCount; ++i) {
      EXPECT_EQ(table->ranges[i].offset, offset);
      offset += table->ranges[i].last - table->ranges[i].first + 1;
    }
    EXPECT_EQ(offset, table->entryCount);
  }
  for (uint32_t i = 0; i < kUnicodeLowerTable.entryCount; ++i)
    EXPECT_LT(kUnicodeLowerTable.entries[i], 0x40000000u);
}

// Every range starts and ends with a mapped character and the code points just outside it map to
// themselves: catches a lookup that picks the wrong range or is off by one at either end.
TEST(UnicodeCaseLookup, RangeEdges) {
  const std::pair<const UnicodeCaseTable*, CodePoints (*)(uint32_t)> tables[] = {
      {&kUnicodeFoldTable, Fold}, {&kUnicodeLowerTable, Lower}, {&kUnicodeUpperTable, Upper}};
  for (const auto& [table, map] : tables) {
    for (uint32_t i = 0; i < table->rangeCount; ++i) {
      const UnicodeCaseRange& range = table->ranges[i];
      SCOPED_TRACE(range.first);
      EXPECT_NE(map(range.first), CodePoints{range.first});
      EXPECT_NE(map(range.last), CodePoints{range.last});
      EXPECT_EQ(map(range.first - 1), CodePoints{range.first - 1});
      EXPECT_EQ(map(range.last + 1), CodePoints{range.last + 1});
    }
  }
}

TEST(UnicodeCaseLookup, Fold) {
  const std::vector<std::pair<uint32_t, CodePoints>> cases = {
      {'A', {'a'}},
      {'z', {'z'}},
      {'@', {'@'}},
      {0x00B5, {0x03BC}},                  // micro sign
      {0x00C9, {0x00E9}},                  // E acute
      {0x00DF, {'s', 's'}},                // sharp s
      {0x1E9E, {'s', 's'}},                // capital sharp s
      {0x0130, {'i', 0x0307}},             // I with dot above: full folding, not the Turkic one
      {0x0345, {0x03B9}},                  // ypogegrammeni
      {0x03C2, {0x03C3}},                  // final sigma
      {0x0390, {0x03B9, 0x0308, 0x0301}},  // iota with dialytika and tonos
      {0x0587, {0x0565, 0x0582}},          // Armenian ligature ech yiwn
      {0x1F88, {0x1F00, 0x03B9}},          // alpha with psili and prosgegrammeni
      {0x212A, {'k'}},                     // Kelvin sign
      {0x13F8, {0x13F0}},                  // Cherokee small ye folds to the capital
      {0xAB70, {0x13A0}},
      {0xFB03, {'f', 'f', 'i'}},
      {0xFF21, {0xFF41}},
      {0x10400, {0x10428}},    // Deseret
      {0x104B0, {0x104D8}},    // Osage
      {0x1E921, {0x1E943}},    // Adlam, the last range
      {0x4E00, {0x4E00}},      // between ranges
      {0x10FFFF, {0x10FFFF}},  // above every range
  };
  for (const auto& [cp, expected] : cases) EXPECT_EQ(Fold(cp), expected) << std::hex << cp;
}

TEST(UnicodeCaseLookup, Lower) {
  const std::vector<std::pair<uint32_t, uint32_t>> cases = {
      {'A', 'a'},       {'a', 'a'},         {0x00C0, 0x00E0},   {0x00DF, 0x00DF}, {0x1E9E, 0x00DF},
      {0x0130, 'i'},    {0x03A3, 0x03C3},   {0x0410, 0x0430},   {0x13A0, 0xAB70}, {0x1F88, 0x1F80},
      {0x2126, 0x03C9}, {0x10400, 0x10428}, {0x1E900, 0x1E922}, {0x00B5, 0x00B5}, {0x4E00, 0x4E00},
  };
  for (const auto& [cp, expected] : cases) EXPECT_EQ(UnicodeLowerChar(cp), expected) << std::hex << cp;
}

TEST(UnicodeCaseLookup, Upper) {
  const std::vector<std::pair<uint32_t, CodePoints>> cases = {
      {'a', {'A'}},
      {'Z', {'Z'}},
      {0x00DF, {'S', 'S'}},
      {0x00FF, {0x0178}},
      {0x00B5, {0x039C}},
      {0x0130, {0x0130}},  // its special upper is itself
      {0x0149, {0x02BC, 'N'}},
      {0x0390, {0x0399, 0x0308, 0x0301}},
      {0x1F80, {0x1F08, 0x0399}},
      {0x1F88, {0x1F08, 0x0399}},  // titlecase with prosgegrammeni becomes two capitals
      {0x1FB7, {0x0391, 0x0342, 0x0399}},
      {0xFB00, {'F', 'F'}},
      {0xFB17, {0x0544, 0x053D}},
      {0x1D79, {0xA77D}},
      {0xAB53, {0xA7B3}},
      {0x1E943, {0x1E921}},
  };
  for (const auto& [cp, expected] : cases) EXPECT_EQ(Upper(cp), expected) << std::hex << cp;
}

// Characters assigned after Unicode 10.0 have no mapping, and neither have older characters whose
// mapping targets one of them (Georgian Mkhedruli got capitals, Mtavruli, in 11.0).
TEST(UnicodeCaseLookup, NothingAfterUnicode10) {
  for (uint32_t cp :
       {0x1C90u, 0x1CBFu, 0x10D0u, 0xA7B8u, 0xA7B9u, 0xA7C0u, 0xA7C1u, 0x16E40u, 0x16E60u, 0x10570u}) {
    SCOPED_TRACE(cp);
    EXPECT_EQ(Fold(cp), CodePoints{cp});
    EXPECT_EQ(UnicodeLowerChar(cp), cp);
    EXPECT_EQ(Upper(cp), CodePoints{cp});
  }
}

TEST(UnicodeCaseLookup, FoldedTextsCompareEqual) {
  EXPECT_EQ(FoldAll(U"Straße"), FoldAll(U"STRASSE"));
  EXPECT_EQ(FoldAll(U"ΣΊΣΥΦΟΣ"), FoldAll(U"σίσυφος"));
  EXPECT_EQ(FoldAll(U"ﬃ"), FoldAll(U"FFI"));
  EXPECT_NE(FoldAll(U"Straße"), FoldAll(U"STRASE"));
}

// Full case folding is idempotent: folding a folded character changes nothing.
TEST(UnicodeCaseLookup, FoldingIsIdempotent) {
  for (uint32_t i = 0; i < kUnicodeFoldTable.rangeCount; ++i) {
    for (uint32_t cp = kUnicodeFoldTable.ranges[i].first; cp <= kUnicodeFoldTable.ranges[i].last; ++cp) {
      CodePoints once = Fold(cp);
      EXPECT_EQ(FoldAll(std::u32string(once.begin(), once.end())), once) << std::hex << cp;
    }
  }
}

}  // namespace
}  // namespace zyr
