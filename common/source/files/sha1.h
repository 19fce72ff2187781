// SHA-1 message digest, fed byte by byte; also gives the device identifier.
#pragma once

#include <cstdint>

namespace zyr {

class SHA1 {
 public:
  SHA1();
  virtual ~SHA1() = default;

  void Restart();

  void AddBytes(const char* bytes, uint32_t count);
  void AddBytes(const unsigned char* bytes, uint32_t count);
  void AddByte(char byte);
  void AddByte(unsigned char byte);
  // Zero-terminated text: adds its bytes, not the terminator.
  SHA1& operator<<(const char* text);
  SHA1& operator<<(const unsigned char* text);
  SHA1& operator<<(char byte);
  SHA1& operator<<(unsigned char byte);

  // False when input was refused (after the digest was finished, or beyond 2^64 bits);
  // otherwise finishes the digest on the first call and copies the five words.
  bool GetDigest(uint32_t digest[5]);

 private:
  void CompressBlock();
  void PadBlock();

  uint32_t words[5];
  uint32_t lengthLow;  // message length in bits
  uint32_t lengthHigh;
  unsigned char block[64];
  int blockBytes;
  bool computed;
  bool corrupted;
};

}  // namespace zyr
