/*
 * Computes SHA-1 digests from input given in pieces of any size. AddByte is the one way in for
 * data: it gathers 64-byte blocks, counts the message length in bits and has CompressBlock fold
 * each full block into the five state words. GetDigest pads the last block once and copies the
 * words out, after which only Restart makes the object ready for a new message.
 */
#include "files/sha1.h"

#include <bit>
#include <cstring>

namespace zyr {

namespace {

uint32_t LoadBig32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

void StoreBig32(unsigned char* p, uint32_t value) {
  p[0] = static_cast<unsigned char>(value >> 24);
  p[1] = static_cast<unsigned char>(value >> 16);
  p[2] = static_cast<unsigned char>(value >> 8);
  p[3] = static_cast<unsigned char>(value);
}

}  // namespace

SHA1::SHA1() { Restart(); }

void SHA1::Restart() {
  words[0] = 0x67452301;
  words[1] = 0xEFCDAB89;
  words[2] = 0x98BADCFE;
  words[3] = 0x10325476;
  words[4] = 0xC3D2E1F0;
  lengthLow = 0;
  lengthHigh = 0;
  blockBytes = 0;
  computed = false;
  corrupted = false;
}

// A byte added after the digest is finished marks the object corrupted, so GetDigest fails from
// then on until Restart clears the flag.
void SHA1::AddByte(unsigned char byte) {
  if (computed || corrupted) {
    corrupted = true;
    return;
  }
  block[blockBytes++] = byte;
  lengthLow += 8;
  // Carries into the high half of the bit count: lengthLow wraps to 0 after 2^29 bytes, since 2^29
  // * 8 = 2^32.
  if (lengthLow == 0 && ++lengthHigh == 0) corrupted = true;
  if (blockBytes == 64) {
    CompressBlock();
    blockBytes = 0;
  }
}

void SHA1::AddByte(char byte) { AddByte(static_cast<unsigned char>(byte)); }

void SHA1::AddBytes(const unsigned char* bytes, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) AddByte(bytes[i]);
}

void SHA1::AddBytes(const char* bytes, uint32_t count) {
  AddBytes(reinterpret_cast<const unsigned char*>(bytes), count);
}

SHA1& SHA1::operator<<(const unsigned char* text) {
  while (*text) AddByte(*text++);
  return *this;
}

SHA1& SHA1::operator<<(const char* text) { return *this << reinterpret_cast<const unsigned char*>(text); }

SHA1& SHA1::operator<<(unsigned char byte) {
  AddByte(byte);
  return *this;
}

SHA1& SHA1::operator<<(char byte) {
  AddByte(byte);
  return *this;
}

bool SHA1::GetDigest(uint32_t digest[5]) {
  if (corrupted) return false;
  if (!computed) {
    PadBlock();
    computed = true;
  }
  std::memcpy(digest, words, sizeof(words));
  return true;
}

void SHA1::PadBlock() {
  block[blockBytes++] = 0x80;
  // With 56 to 63 bytes waiting, the 0x80 marker leaves no room for the 8 length bytes, so this
  // block is filled with zeros and the length goes into another. With 55 waiting, marker and
  // length fill the block exactly.
  if (blockBytes > 56) {
    std::memset(block + blockBytes, 0, size_t(64 - blockBytes));
    CompressBlock();
    blockBytes = 0;
  }
  std::memset(block + blockBytes, 0, size_t(56 - blockBytes));
  StoreBig32(block + 56, lengthHigh);
  StoreBig32(block + 60, lengthLow);
  CompressBlock();
  blockBytes = 0;
}

void SHA1::CompressBlock() {
  uint32_t w[80];
  for (int i = 0; i < 16; ++i) w[i] = LoadBig32(block + 4 * i);
  for (int i = 16; i < 80; ++i) w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

  uint32_t a = words[0], b = words[1], c = words[2], d = words[3], e = words[4];
  // The argument f is computed from the current b, c and d before the body shifts the working
  // variables.
  auto step = [&](uint32_t f, uint32_t k, uint32_t wi) {
    const uint32_t t = std::rotl(a, 5) + f + e + k + wi;
    e = d;
    d = c;
    c = std::rotl(b, 30);
    b = a;
    a = t;
  };
  for (int i = 0; i < 20; ++i) step((b & c) | (~b & d), 0x5A827999, w[i]);
  for (int i = 20; i < 40; ++i) step(b ^ c ^ d, 0x6ED9EBA1, w[i]);
  for (int i = 40; i < 60; ++i) step((b & c) | (b & d) | (c & d), 0x8F1BBCDC, w[i]);
  for (int i = 60; i < 80; ++i) step(b ^ c ^ d, 0xCA62C1D6, w[i]);

  words[0] += a;
  words[1] += b;
  words[2] += c;
  words[3] += d;
  words[4] += e;
}

}  // namespace zyr
