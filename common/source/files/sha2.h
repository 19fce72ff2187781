// SHA-256 and SHA-512: streaming contexts and one-call hex digests of zero-terminated text.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zyr {

// Which code compresses the blocks. kFastest takes the CPU's SHA-256 instructions where the CPU
// has them (checked once, at run time) and the portable code elsewhere and for SHA-512;
// kPortable always takes the portable code. Both give the same digests.
enum class SHA2Code { kFastest, kPortable };

// The word type selects the hash: 32-bit words for SHA-256, 64-bit words for SHA-512.
template <typename Word>
class SHA2Context {
 public:
  static constexpr size_t kBlockBytes = 16 * sizeof(Word);
  static constexpr size_t kDigestBytes = 8 * sizeof(Word);

  explicit SHA2Context(SHA2Code code = SHA2Code::kFastest);

  void Start();
  void Add(const unsigned char* bytes, size_t count);
  // Pads, compresses the last one or two blocks and writes kDigestBytes to digest.
  void Finish(unsigned char* digest);

 private:
  void Compress(const unsigned char* blocks, size_t count);

  // 64 bits, so that messages of 4 GiB and more keep their true length.
  uint64_t compressedBytes;
  uint32_t waitingBytes;
  bool withInstructions;
  unsigned char block[2 * kBlockBytes];  // the second block only takes padding
  Word state[8];
};

extern template class SHA2Context<uint32_t>;
extern template class SHA2Context<uint64_t>;

using SHA256Context = SHA2Context<uint32_t>;
using SHA512Context = SHA2Context<uint64_t>;

// New heap texts of 64 / 128 lower-case hex digits, freed with zyr::DeleteString.
char* HashSHA256(const char* text);
char* HashSHA512(const char* text);

}  // namespace zyr
