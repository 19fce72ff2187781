// Shape commands refuse sizes that are not finite numbers with the command's report, and leave no
// object under the ID; finite sizes, 0 and negative ones included, still make their shapes.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "object_fixture.h"

namespace {

using scene3dtest::Objects;

// Feeds NaN and both infinities into one size of each shape command at a time and expects a
// refusal that reports the ID and leaves it unused. A table pairs each size with its message
// prefix and a callback that makes the shape, and one loop runs every row the same way. After the
// three refusals the row creates a real shape under the same ID, which works only if nothing was
// left behind. The form that issues its own ID is checked separately at the end.
TEST_F(Objects, ShapesWithSizesThatAreNotFiniteAreRefused) {
  const struct {
    const char* size;
    const char* prefix;
    // Passes the tested value in one place and fixed valid values elsewhere, so a refusal can come
    // from that size alone.
    std::function<void(uint32_t, float)> create;
  } cases[] = {
      {"box width", "Failed to create box object ", [](uint32_t id, float s) { zyr::CreateObjectBox(id, s, 1, 1); }},
      {"box height", "Failed to create box object ", [](uint32_t id, float s) { zyr::CreateObjectBox(id, 1, s, 1); }},
      {"box length", "Failed to create box object ", [](uint32_t id, float s) { zyr::CreateObjectBox(id, 1, 1, s); }},
      {"plane width", "Failed to create plane object ", [](uint32_t id, float s) { zyr::CreateObjectPlane(id, s, 1); }},
      {"plane height", "Failed to create plane object ",
       [](uint32_t id, float s) { zyr::CreateObjectPlane(id, 1, s); }},
      {"sphere diameter", "Failed to create sphere object ",
       [](uint32_t id, float s) { zyr::CreateObjectSphere(id, s, 8, 8); }},
      {"capsule diameter", "Failed to create capsule object ",
       [](uint32_t id, float s) { zyr::CreateObjectCapsule(id, s, 4, 1); }},
      {"capsule height", "Failed to create capsule object ",
       [](uint32_t id, float s) { zyr::CreateObjectCapsule(id, 1, s, 1); }},
      {"cone height", "Failed to create cone object ", [](uint32_t id, float s) { zyr::CreateObjectCone(id, s, 1, 8); }},
      {"cone diameter", "Failed to create cone object ",
       [](uint32_t id, float s) { zyr::CreateObjectCone(id, 1, s, 8); }},
      {"cylinder height", "Failed to create cylinder object ",
       [](uint32_t id, float s) { zyr::CreateObjectCylinder(id, s, 1, 8); }},
      {"cylinder diameter", "Failed to create cylinder object ",
       [](uint32_t id, float s) { zyr::CreateObjectCylinder(id, 1, s, 8); }},
  };
  constexpr uint32_t kID = 7;
  for (const auto& c : cases) {
    // NaN needs its own turn because every ordered comparison with it is false, so a check such as
    // size < 0 would let it through.
    for (float size : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()}) {
      c.create(kID, size);
      EXPECT_EQ(zyr::GetObjectExists(kID), 0) << c.size << " " << size;
      EXPECT_EQ(TakeMessages(), Line(c.prefix + std::to_string(kID) + " - its sizes must be finite numbers"))
          << c.size << " " << size;
    }
    // Negative but finite, so it is accepted without a message.
    c.create(kID, -2);
    EXPECT_EQ(zyr::GetObjectExists(kID), 1) << c.size;
    EXPECT_EQ(TakeMessages(), "") << c.size;
    // Frees the ID, or the next row would find it already in use.
    zyr::DeleteObject(kID);
  }
  // The issued-ID form returns its ID, which then names no object.
  const uint32_t issued = zyr::CreateObjectBox(std::numeric_limits<float>::quiet_NaN(), 1, 1);
  // The ID is handed out even though the shape is refused, so callers can't take a nonzero result
  // as success.
  EXPECT_NE(issued, 0u);
  EXPECT_EQ(zyr::GetObjectExists(issued), 0);
  EXPECT_NE(TakeMessages(), "");
}

}  // namespace
