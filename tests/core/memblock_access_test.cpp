// Memblock values at byte offsets: what each accessor accepts, the exact reports for unknown
// memblocks and offsets out of range, the stored bytes, clamping, strings and copies.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "memblock_fixture.h"

namespace {

using zyrtest::Report;
using zyrtest::Take;

class MemblockAccess : public zyrtest::Memblocks {};

// One row for each accessor, so that the same loops can put getters and setters of different
// widths through the same offsets and compare their exact reports.
struct Accessor {
  const char* name;
  // Bytes the value takes up. The last offset accepted in a memblock of size s is s - width, and a
  // memblock smaller than width accepts none.
  uint32_t width;
  // Tells the range test what to look at on success: changed bytes for a setter, a result other
  // than 0 for a getter.
  bool writes;
  // The getter's result, or 0 for a setter.
  std::function<double(uint32_t id, uint32_t offset)> call;
  // Only the start of the report: the test appends the id and the rest of the sentence.
  const char* missing;
  // A full format, filled with the id, the offset and the size in that order. All three are
  // printed as signed numbers, so a huge offset shows up as a negative one.
  const char* outside;
};

const std::vector<Accessor>& Accessors() {
  // Built on the first call and then shared by the tests that loop over it.
  static const std::vector<Accessor> accessors = {
      {"byte getter", 1, false, [](uint32_t id, uint32_t at) { return zyr::GetMemblockByte(id, at); },
       "Failed to get memblock byte, memblock ",
       "Failed to get byte from memblock %d, offset %d is greater than memblock size %d"},
      {"signed byte getter", 1, false, [](uint32_t id, uint32_t at) { return zyr::GetMemblockByteSigned(id, at); },
       "Failed to get memblock byte, memblock ",
       "Failed to get byte from memblock %d, offset %d is greater than memblock size %d"},
      {"short getter", 2, false, [](uint32_t id, uint32_t at) { return zyr::GetMemblockShort(id, at); },
       "Failed to get memblock short, memblock ",
       "Failed to get short from memblock %d, offset %d is greater than memblock size %d"},
      {"int getter", 4, false, [](uint32_t id, uint32_t at) { return zyr::GetMemblockInt(id, at); },
       "Failed to get memblock int, memblock ",
       "Failed to get int from memblock %d, offset %d is greater than memblock size %d"},
      {"float getter", 4, false, [](uint32_t id, uint32_t at) { return zyr::GetMemblockFloat(id, at); },
       "Failed to get memblock float, memblock ",
       "Failed to get float from memblock %d, offset %d is greater than memblock size %d"},
      {"byte setter", 1, true, [](uint32_t id, uint32_t at) { return zyr::SetMemblockByte(id, at, 7), 0.0; },
       "Failed to write memblock byte, memblock ",
       "Failed to write byte to memblock %d, offset %d is greater than memblock size %d"},
      {"signed byte setter", 1, true,
       [](uint32_t id, uint32_t at) { return zyr::SetMemblockByteSigned(id, at, 7), 0.0; },
       "Failed to write memblock byte, memblock ",
       "Failed to write byte to memblock %d, offset %d is greater than memblock size %d"},
      {"short setter", 2, true, [](uint32_t id, uint32_t at) { return zyr::SetMemblockShort(id, at, 7), 0.0; },
       "Failed to write memblock short, memblock ",
       "Failed to write short to memblock %d, offset %d is greater than memblock size %d"},
      {"int setter", 4, true, [](uint32_t id, uint32_t at) { return zyr::SetMemblockInt(id, at, 7), 0.0; },
       "Failed to write memblock int, memblock ",
       "Failed to write int to memblock %d, offset %d is greater than memblock size %d"},
      {"float setter", 4, true, [](uint32_t id, uint32_t at) { return zyr::SetMemblockFloat(id, at, 7.0f), 0.0; },
       "Failed to write memblock float, memblock ",
       "Failed to write float to memblock %d, offset %d is greater than memblock size %d"},
  };
  return accessors;
}

// Every byte 0x41, so that each getter reads something other than 0 inside the memblock.
constexpr uint32_t kSize = 8;
// The setters write 7, whose bytes differ from this fill at each width, so a successful write can
// be seen in the memblock.
const std::string kFill(kSize, '\x41');

TEST_F(MemblockAccess, EachAccessorTakesOnlyOffsetsWhoseValueFitsInside) {
  const uint32_t id = Holding(kFill);
  for (const Accessor& a : Accessors()) {
    struct Offset {
      uint32_t offset;
      bool inside;
    };
    // The offsets step across the edge of the valid range. For a 4-byte value in 8 bytes, 4 is the
    // last that fits and 5 the first that does not. For 1-byte values the third and fourth entries
    // are both 8.
    const Offset offsets[] = {
        {0, true},
        {kSize - a.width, true},
        {kSize - a.width + 1, false},
        {kSize, false},
        {kSize + 1, false},
        {0xFFFFFFFF, false},  // -1
        {0xFFFFFFFE, false},  // offset + width wraps past 2^32 for shorts and wider
        {0xFFFFFFFD, false},
        {0x80000000, false},
    };
    for (const Offset& o : offsets) {
      const double result = a.call(id, o.offset);
      // The bytes are copied before the fill is put back, so the checks below see what this call
      // did while the next offset starts from a fresh memblock.
      const std::string bytes = Bytes(id);
      std::memcpy(zyr::GetMemblockPtr(id), kFill.data(), kSize);
      if (o.inside) {
        EXPECT_EQ(TakeReports(), "") << a.name << " at " << o.offset;
        // A getter leaves nothing to see in the memblock and a setter row gives 0.0 in any case,
        // so each kind needs its own proof that the access took place.
        if (a.writes)
          EXPECT_NE(bytes, kFill) << a.name << " at " << o.offset;
        else
          EXPECT_NE(result, 0.0) << a.name << " at " << o.offset;
        continue;
      }
      // The casts follow the signed format: offset 0xFFFFFFFF is reported as -1. A refused access
      // must also return 0 and leave each byte as it was.
      EXPECT_EQ(TakeReports(), Report(a.outside, int(id), int(o.offset), int(kSize))) << a.name << " at " << o.offset;
      EXPECT_EQ(result, 0.0) << a.name << " at " << o.offset;
      EXPECT_EQ(bytes, kFill) << a.name << " at " << o.offset;
    }
  }
}

// Here size - width would be negative. In unsigned arithmetic 2 - 4 wraps to 0xFFFFFFFE, so a
// range check written as a bare subtraction would accept nearly any offset.
TEST_F(MemblockAccess, MemblocksTooSmallForTheValueTakeNoOffset) {
  // A memblock of size 0 does exist, so using it gives the range report and not the one for
  // unknown memblocks.
  const uint32_t empty = zyr::CreateMemblock(0);
  const uint32_t twoBytes = zyr::CreateMemblock(2);
  for (const Accessor& a : Accessors()) {
    a.call(empty, 0);
    EXPECT_EQ(TakeReports(), Report(a.outside, int(empty), 0, 0)) << a.name;
    // Values of one or two bytes do fit in the two-byte memblock, so the refusals below do not
    // apply to them.
    if (a.width <= 2) continue;
    for (uint32_t offset = 0; offset < 3; ++offset) {
      EXPECT_EQ(a.call(twoBytes, offset), 0.0) << a.name;
      EXPECT_EQ(TakeReports(), Report(a.outside, int(twoBytes), int(offset), 2)) << a.name << " at " << offset;
    }
  }
}

TEST_F(MemblockAccess, UnknownMemblocksAreReportedByEachAccessor) {
  for (const Accessor& a : Accessors()) {
    // In these reports the id is printed unsigned, so the largest one reads 4294967295 and not -1
    // as it would in the range reports.
    for (const uint32_t id : {0u, 12345u, 4294967295u}) {
      EXPECT_EQ(a.call(id, 0), 0.0) << a.name;
      EXPECT_EQ(TakeReports(), a.missing + std::to_string(id) + " does not exist\n") << a.name;
    }
  }
  // The string functions have other parameters and do not fit the table, so they are checked here
  // by hand. This test creates no memblock, so id 3 is unknown.
  EXPECT_EQ(Take(zyr::GetMemblockString(3, 0, 1)), "");
  EXPECT_EQ(TakeReports(), "Failed to get memblock string, memblock 3 does not exist\n");
  zyr::SetMemblockString(3, 0, "a");
  EXPECT_EQ(TakeReports(), "Failed to write memblock string, memblock 3 does not exist\n");
}

TEST_F(MemblockAccess, ValuesAreStoredLittleEndianUnalignedAndClamped) {
  struct Case {
    const char* what;
    std::function<void(uint32_t id)> write;
    // Values that contain zero bytes are built with an explicit length, because a plain literal
    // would end at the first zero.
    std::string bytes;  // at offset 1
  };
  // Values outside the type's range go to its nearest end and do not wrap: byte 300 becomes 255
  // and not 44, and short 32768 becomes 32767, stored as FF 7F. Values in range keep their two's
  // complement bytes, low byte first.
  const Case cases[] = {
      {"byte 300", [](uint32_t id) { zyr::SetMemblockByte(id, 1, 300); }, "\xFF"},
      {"byte -5", [](uint32_t id) { zyr::SetMemblockByte(id, 1, -5); }, std::string(1, '\0')},
      {"byte 200", [](uint32_t id) { zyr::SetMemblockByte(id, 1, 200); }, "\xC8"},
      {"signed byte 200", [](uint32_t id) { zyr::SetMemblockByteSigned(id, 1, 200); }, "\x7F"},
      {"signed byte -200", [](uint32_t id) { zyr::SetMemblockByteSigned(id, 1, -200); }, "\x80"},
      {"signed byte -1", [](uint32_t id) { zyr::SetMemblockByteSigned(id, 1, -1); }, "\xFF"},
      {"short 32768", [](uint32_t id) { zyr::SetMemblockShort(id, 1, 32768); }, "\xFF\x7F"},
      {"short -40000", [](uint32_t id) { zyr::SetMemblockShort(id, 1, -40000); }, std::string("\0\x80", 2)},
      {"short -2", [](uint32_t id) { zyr::SetMemblockShort(id, 1, -2); }, "\xFE\xFF"},
      {"int -2", [](uint32_t id) { zyr::SetMemblockInt(id, 1, -2); }, "\xFE\xFF\xFF\xFF"},
      {"int 0x12345678", [](uint32_t id) { zyr::SetMemblockInt(id, 1, 0x12345678); }, "\x78\x56\x34\x12"},
      {"float 1.0", [](uint32_t id) { zyr::SetMemblockFloat(id, 1, 1.0f); }, std::string("\0\0\x80\x3F", 4)},
  };
  for (const Case& c : cases) {
    // Six bytes leave one in front of offset 1 and at least one behind the widest value, so a
    // write that spills over on either side is seen.
    const uint32_t id = zyr::CreateMemblock(6);
    c.write(id);
    // The expected content is one zero, the value and then zeros up to six bytes. This relies on a
    // new memblock being filled with zeros.
    EXPECT_EQ(Bytes(id), std::string(1, '\0') + c.bytes + std::string(5 - c.bytes.size(), '\0')) << c.what;
    zyr::DeleteMemblock(id);
  }
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(MemblockAccess, GettersReadTheirTypesRange) {
  // The bytes are laid out as 80, then FF 7F, then FE FF FF FF, then 00 00 80 3F. The explicit
  // length of 11 is needed because of the zeros inside.
  const uint32_t id = Holding(std::string("\x80\xFF\x7F\xFE\xFF\xFF\xFF\0\0\x80\x3F", 11));
  // The same byte 0x80 reads as 128 or -128 depending on the getter. Offsets 1, 3 and 7 also show
  // that shorts, ints and floats need no alignment.
  EXPECT_EQ(zyr::GetMemblockByte(id, 0), 128);
  EXPECT_EQ(zyr::GetMemblockByteSigned(id, 0), -128);
  EXPECT_EQ(zyr::GetMemblockByteSigned(id, 2), 127);
  EXPECT_EQ(zyr::GetMemblockShort(id, 1), 32767);
  // The short at 3 reads only FE FF and the int reads all four bytes. Both give -2, which shows
  // that the sign is carried over at each width.
  EXPECT_EQ(zyr::GetMemblockShort(id, 3), -2);
  EXPECT_EQ(zyr::GetMemblockInt(id, 3), -2);
  EXPECT_EQ(zyr::GetMemblockFloat(id, 7), 1.0f);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(MemblockAccess, Strings) {
  const uint32_t id = Holding("xxxxxx");
  // The steps share one memblock and run in order, so later results depend on earlier writes.
  // Setters return nothing, so their calls give "-" as a mark.
  struct Step {
    const char* what;
    std::function<std::string()> call;
    std::string result;
    std::string report;
  };
  // The first write leaves abc, a zero and xx. A read stops at the first zero, so asking for 6
  // bytes still gives abc, while the xx at 4 has no terminator and is cut off by the length. A
  // write needs room for its terminator: z at 4 takes 2 bytes and fits, zz takes 3 and 4 + 3 = 7
  // is past the size of 6.
  const Step steps[] = {
      {"set abc at 0", [&] { return zyr::SetMemblockString(id, 0, "abc"), "-"; }, "-", ""},
      {"get 3 at 0", [&] { return Take(zyr::GetMemblockString(id, 0, 3)); }, "abc", ""},
      {"get up to the end", [&] { return Take(zyr::GetMemblockString(id, 0, 6)); }, "abc", ""},
      {"get after the terminator", [&] { return Take(zyr::GetMemblockString(id, 4, 2)); }, "xx", ""},
      {"set at the last offset that fits", [&] { return zyr::SetMemblockString(id, 4, "z"), "-"; }, "-", ""},
      {"get 0 bytes", [&] { return Take(zyr::GetMemblockString(id, 0, 0)); }, "",
       Report("Failed to get string from memblock %d, length must be greater than 0", int(id))},
      {"get past the end", [&] { return Take(zyr::GetMemblockString(id, 4, 3)); }, "",
       Report("Failed to get string from memblock %d, offset 4 plus length 3 is greater than "
              "memblock size 6",
              int(id))},
      {"get with a wrapping sum", [&] { return Take(zyr::GetMemblockString(id, 0xFFFFFFFF, 2)); }, "",
       Report("Failed to get string from memblock %d, offset -1 plus length 2 is greater than "
              "memblock size 6",
              int(id))},
      {"set a terminator past the end", [&] { return zyr::SetMemblockString(id, 4, "zz"), "-"; }, "-",
       Report("Failed to write string to memblock %d, offset 4 plus length 3 is greater than "
              "memblock size 6",
              int(id))},
      {"set with a wrapping sum", [&] { return zyr::SetMemblockString(id, 0xFFFFFFFE, "a"), "-"; }, "-",
       Report("Failed to write string to memblock %d, offset -2 plus length 2 is greater than "
              "memblock size 6",
              int(id))},
      {"set empty", [&] { return zyr::SetMemblockString(id, 0, ""), "-"; }, "-",
       Report("Failed to write string to memblock %d, string is invalid or has zero length", int(id))},
      {"set null", [&] { return zyr::SetMemblockString(id, 0, nullptr), "-"; }, "-",
       Report("Failed to write string to memblock %d, string is invalid or has zero length", int(id))},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(s.call(), s.result) << s.what;
    EXPECT_EQ(TakeReports(), s.report) << s.what;
  }
  // The refused writes must have left no trace, so only the two successful ones show: abc at 0 and
  // z at 4, each with its terminator.
  EXPECT_EQ(Bytes(id), std::string("abc\0z\0", 6));
}

TEST_F(MemblockAccess, CopiesWithinAndBetweenMemblocks) {
  struct Case {
    const char* what;
    uint32_t fromOffset;
    uint32_t toOffset;
    uint32_t size;
    const char* after;  // the memblock "abcdefgh" copied onto itself
  };
  // Overlapping ranges must copy as if through a buffer. In the first case a plain byte loop from
  // the front would read bytes it had just written and give abababah. A copy of 0 bytes is
  // accepted even at offset 8, right at the end.
  const Case cases[] = {
      {"overlapping forward", 0, 2, 5, "ababcdeh"},
      {"overlapping backward", 2, 0, 5, "cdefgfgh"},
      {"onto itself", 1, 1, 7, "abcdefgh"},
      {"nothing at the end", 8, 8, 0, "abcdefgh"},
  };
  for (const Case& c : cases) {
    const uint32_t id = Holding("abcdefgh");
    zyr::CopyMemblock(id, id, c.fromOffset, c.toOffset, c.size);
    EXPECT_EQ(Bytes(id), c.after) << c.what;
    zyr::DeleteMemblock(id);
  }
  const uint32_t from = Holding("abcdefgh");
  const uint32_t to = Holding("0123");
  // Both ranges end exactly at the end of their memblocks, 5 + 3 = 8 and 1 + 3 = 4, which is the
  // largest copy allowed from these offsets.
  zyr::CopyMemblock(from, to, 5, 1, 3);
  EXPECT_EQ(Bytes(to), "0fgh");
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(MemblockAccess, CopiesOutOfRangeAreReportedInOrder) {
  const uint32_t from = Holding("abcdefgh");
  const uint32_t to = Holding("0123");
  // The test relies on 9 not being the id of an existing memblock; it creates only two itself.
  const std::string noSource = Report("Failed to copy memblock, source memblock %u does not exist", 9u);
  const std::string noDestination = Report("Failed to copy memblock, destination memblock %u does not exist", 9u);
  const std::string shortSource = Report(
      "Failed to copy memblock, source memblock %u does not have enough data for given offset and size values", from);
  const std::string shortDestination = Report(
      "Failed to copy memblock, destination memblock %u does not have enough space for given offset and size values",
      to);
  struct Case {
    uint32_t from;
    uint32_t to;
    uint32_t fromOffset;
    uint32_t toOffset;
    uint32_t size;
    // Refers to one of the four strings above, which outlive the table.
    const std::string& report;
  };
  // The checks run in a fixed order: source exists, destination exists, source range, destination
  // range. Several rows break more than one rule, and only the first broken one is reported:
  // offsets 9 and 9 are outside both memblocks, yet the report names the source.
  const Case cases[] = {
      {9, 9, 0, 0, 1, noSource},
      {9, to, 0, 0, 1, noSource},
      {from, 9, 9, 9, 1, noDestination},
      {from, to, 9, 9, 1, shortSource},
      {from, to, 4, 0, 5, shortSource},
      {from, to, 0xFFFFFFFF, 0, 2, shortSource},  // offset + size wraps to 1 in 32 bits
      {from, to, 0, 0xFFFFFFFF, 2, shortDestination},
      {from, to, 0, 1, 4, shortDestination},
      {from, to, 0, 4, 1, shortDestination},
      {from, to, 0, 0, 0xFFFFFFFF, shortSource},
  };
  for (const Case& c : cases) {
    zyr::CopyMemblock(c.from, c.to, c.fromOffset, c.toOffset, c.size);
    EXPECT_EQ(TakeReports(), c.report) << c.fromOffset << " " << c.toOffset << " " << c.size;
  }
  // A refused copy writes nothing at all, not even the part that would have fitted.
  EXPECT_EQ(Bytes(from), "abcdefgh");
  EXPECT_EQ(Bytes(to), "0123");
}

}  // namespace
