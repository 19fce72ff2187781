// Reading, writing and copying the bytes of memblocks at byte offsets. Values are stored as the
// machine holds them (little-endian), unaligned.
#include <algorithm>
#include <cstring>

#include "files/cmemblock.h"
#include "files/memblockcommon.h"
#include "core/newstring.h"
#include "core/registries.h"
#include "zyr.h"

namespace zyr {
namespace {

// The reports of one accessor: missing is followed by the ID and " does not exist"; outside
// takes the ID, the offset and the size.
struct Access {
  // Handed to FindMemblock as the argument of a "%s", so it is plain text and not itself a format.
  const char* missing;
  // Used as the format itself, so its three conversions must stay ints in the order in which
  // Locate passes them: ID, offset, size.
  const char* outside;
};

// One pair serves both the signed and the unsigned byte reader.
constexpr Access kGetByte{"Failed to get memblock byte, memblock ",
                          "Failed to get byte from memblock %d, offset %d is greater than memblock size %d"};
constexpr Access kGetShort{"Failed to get memblock short, memblock ",
                           "Failed to get short from memblock %d, offset %d is greater than memblock size %d"};
constexpr Access kGetInt{"Failed to get memblock int, memblock ",
                         "Failed to get int from memblock %d, offset %d is greater than memblock size %d"};
constexpr Access kGetFloat{"Failed to get memblock float, memblock ",
                           "Failed to get float from memblock %d, offset %d is greater than memblock size %d"};
constexpr Access kSetByte{"Failed to write memblock byte, memblock ",
                          "Failed to write byte to memblock %d, offset %d is greater than memblock size %d"};
constexpr Access kSetShort{"Failed to write memblock short, memblock ",
                           "Failed to write short to memblock %d, offset %d is greater than memblock size %d"};
constexpr Access kSetInt{"Failed to write memblock int, memblock ",
                         "Failed to write int to memblock %d, offset %d is greater than memblock size %d"};
constexpr Access kSetFloat{"Failed to write memblock float, memblock ",
                           "Failed to write float to memblock %d, offset %d is greater than memblock size %d"};

// The ID is printed straight after missing, which therefore has to end in a space, as in "Failed
// to get memblock byte, memblock 7 does not exist".
cMemblock* FindMemblock(uint32_t id, const char* missing) {
  cMemblock* memblock = memblockRegistry.GetItem(id);
  if (!memblock) ReportMemblockError("%s%u does not exist", missing, id);
  return memblock;
}

// The width bytes at offset, or null after the accessor's report.
uint8_t* Locate(uint32_t id, uint32_t offset, uint32_t width, const Access& access) {
  const cMemblock* memblock = FindMemblock(id, access.missing);
  if (!memblock) return nullptr;
  // The width goes along with the offset so that a value is asked for as a whole, not just by its
  // first byte.
  uint8_t* bytes = memblock->GetBytes(offset, width);
  // The casts match the "%d" conversions; an offset of 4294967295 is therefore shown as -1.
  if (!bytes) ReportMemblockError(access.outside, int(id), int(offset), int(memblock->GetSize()));
  return bytes;
}

// T sets both how many bytes are read and how they are understood. The value starts as zero and
// stays so when Locate finds nothing, so a caller cannot tell a failed read from a stored 0 by the
// result alone. The memcpy is needed because offset may be no multiple of T's alignment.
template <class T>
T Load(uint32_t id, uint32_t offset, const Access& access) {
  T value{};
  if (const uint8_t* bytes = Locate(id, offset, sizeof(T), access)) std::memcpy(&value, bytes, sizeof(T));
  return value;
}

// T is deduced from value, so the cast at the call decides how many bytes are written: uint8_t
// writes one, int16_t two. Passing a bare int there would overwrite the neighbouring bytes as
// well.
template <class T>
void Store(uint32_t id, uint32_t offset, T value, const Access& access) {
  if (uint8_t* bytes = Locate(id, offset, sizeof(T), access)) std::memcpy(bytes, &value, sizeof(T));
}

}  // namespace

// Widened without a sign: the byte 0xFF reads as 255.
int GetMemblockByte(uint32_t id, uint32_t offset) { return Load<uint8_t>(id, offset, kGetByte); }
// The same byte 0xFF reads as -1 here.
int GetMemblockByteSigned(uint32_t id, uint32_t offset) { return Load<int8_t>(id, offset, kGetByte); }
// Read with its sign: the bytes FF FF give -1, not 65535.
int GetMemblockShort(uint32_t id, uint32_t offset) { return Load<int16_t>(id, offset, kGetShort); }
int GetMemblockInt(uint32_t id, uint32_t offset) { return Load<int32_t>(id, offset, kGetInt); }
// Takes the four bytes as the bits of a float; an integer stored there is not converted to its
// number.
float GetMemblockFloat(uint32_t id, uint32_t offset) { return Load<float>(id, offset, kGetFloat); }

// The clamp has to come before the narrowing cast: 300 is stored as 255, whereas the cast alone
// would keep its low eight bits, 44.
void SetMemblockByte(uint32_t id, uint32_t offset, int value) {
  Store(id, offset, uint8_t(std::clamp(value, 0, 255)), kSetByte);
}

// 200 is stored as 127. A stored -1 is the byte 0xFF, which GetMemblockByte reads back as 255.
void SetMemblockByteSigned(uint32_t id, uint32_t offset, int value) {
  Store(id, offset, int8_t(std::clamp(value, -128, 127)), kSetByte);
}

// Clamps to the signed range, so 40000 is stored as 32767.
void SetMemblockShort(uint32_t id, uint32_t offset, int value) {
  Store(id, offset, int16_t(std::clamp(value, -32768, 32767)), kSetShort);
}

// No clamp is needed, as an int32_t is stored in full.
void SetMemblockInt(uint32_t id, uint32_t offset, int value) { Store(id, offset, int32_t(value), kSetInt); }
void SetMemblockFloat(uint32_t id, uint32_t offset, float value) { Store(id, offset, value, kSetFloat); }

// The length counts bytes. Each way out returns a string from NewString, empty after a report, so
// callers can handle all results alike.
char* GetMemblockString(uint32_t id, uint32_t offset, uint32_t length) {
  const cMemblock* memblock = FindMemblock(id, "Failed to get memblock string, memblock ");
  if (!memblock) return NewString("");
  if (!length) {
    ReportMemblockError("Failed to get string from memblock %d, length must be greater than 0", int(id));
    return NewString("");
  }
  const uint8_t* bytes = memblock->GetBytes(offset, length);
  if (!bytes) {
    ReportMemblockError("Failed to get string from memblock %d, offset %d plus length %d is greater than "
                        "memblock size %d",
                        int(id), int(offset), int(length), int(memblock->GetSize()));
    return NewString("");
  }
  // The length is passed on because the bytes in the memblock need not end in a zero.
  return NewString(reinterpret_cast<const char*>(bytes), length);
}

void SetMemblockString(uint32_t id, uint32_t offset, const char* text) {
  cMemblock* memblock = FindMemblock(id, "Failed to write memblock string, memblock ");
  if (!memblock) return;
  if (!text || !*text) {
    ReportMemblockError("Failed to write string to memblock %d, string is invalid or has zero length", int(id));
    return;
  }
  // The closing zero is stored too: "abc" takes 4 bytes, so in a memblock of 10 bytes offset 6 is
  // the last that fits. The sum is made in 64 bits so that a huge length cannot wrap to a small
  // one ahead of the range check.
  const uint64_t bytesWithEnd = uint64_t(std::strlen(text)) + 1;
  uint8_t* bytes = memblock->GetBytes(offset, bytesWithEnd);
  if (!bytes) {
    ReportMemblockError("Failed to write string to memblock %d, offset %d plus length %d is greater than "
                        "memblock size %d",
                        int(id), int(offset), int(bytesWithEnd), int(memblock->GetSize()));
    return;
  }
  std::memcpy(bytes, text, bytesWithEnd);
}

// Both memblocks and both ranges are checked before a byte moves, so a refused copy leaves the
// destination as it was.
void CopyMemblock(uint32_t fromID, uint32_t toID, uint32_t fromOffset, uint32_t toOffset, uint32_t size) {
  const cMemblock* from = memblockRegistry.GetItem(fromID);
  if (!from) {
    ReportMemblockError("Failed to copy memblock, source memblock %u does not exist", fromID);
    return;
  }
  // The const covers the memblock object, not its bytes: GetBytes still gives a writable pointer.
  const cMemblock* to = memblockRegistry.GetItem(toID);
  if (!to) {
    ReportMemblockError("Failed to copy memblock, destination memblock %u does not exist", toID);
    return;
  }
  const uint8_t* source = from->GetBytes(fromOffset, size);
  if (!source) {
    ReportMemblockError(
        "Failed to copy memblock, source memblock %u does not have enough data for given offset and size values",
        fromID);
    return;
  }
  uint8_t* destination = to->GetBytes(toOffset, size);
  if (!destination) {
    ReportMemblockError(
        "Failed to copy memblock, destination memblock %u does not have enough space for given offset and size values",
        toID);
    return;
  }
  // Source and destination may be the same memblock with overlapping ranges.
  std::memmove(destination, source, size);
}

}  // namespace zyr
