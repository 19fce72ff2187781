/*
 * Computes SHA-256 and SHA-512 from one template, with the word type choosing constants, block
 * size and length field. Add passes full blocks to Compress and keeps the remainder in block;
 * Finish pads that remainder, compresses it and writes the state as big-endian bytes. Compress
 * runs either the portable rounds or, for 32-bit words on x86 processors that have them, the SHA
 * instructions, and both leave the state in the same order. A context must go through Start again
 * before it takes another message, because Finish resets nothing.
 */
#include "files/sha2.h"

#include "core/newstring.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define ZYR_SHA_INSTRUCTIONS 1
#endif

namespace zyr {

namespace {

// Holds what differs between the two hashes. Only the two specializations below are defined, so
// any other word type fails to compile.
template <typename Word>
struct Constants;

template <>
struct Constants<uint32_t> {
  static constexpr int kRounds = 64;
  // Rotations of the two big sigmas, then rotations and shift of the two small sigmas.
  static constexpr int kBig0[3] = {2, 13, 22};
  static constexpr int kBig1[3] = {6, 11, 25};
  static constexpr int kSmall0[3] = {7, 18, 3};
  static constexpr int kSmall1[3] = {17, 19, 10};
  static constexpr uint32_t kInitial[8] = {
      0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
  };
  static constexpr uint32_t kRound[64] = {
      0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
      0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
      0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
      0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
      0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
      0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
      0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
      0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
  };
};

template <>
struct Constants<uint64_t> {
  static constexpr int kRounds = 80;
  static constexpr int kBig0[3] = {28, 34, 39};
  static constexpr int kBig1[3] = {14, 18, 41};
  static constexpr int kSmall0[3] = {1, 8, 7};
  static constexpr int kSmall1[3] = {19, 61, 6};
  static constexpr uint64_t kInitial[8] = {
      0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1,
      0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179,
  };
  static constexpr uint64_t kRound[80] = {
      0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc,
      0x3956c25bf348b538, 0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118,
      0xd807aa98a3030242, 0x12835b0145706fbe, 0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2,
      0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235, 0xc19bf174cf692694,
      0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
      0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5,
      0x983e5152ee66dfab, 0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4,
      0xc6e00bf33da88fc2, 0xd5a79147930aa725, 0x06ca6351e003826f, 0x142929670a0e6e70,
      0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed, 0x53380d139d95b3df,
      0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
      0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30,
      0xd192e819d6ef5218, 0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8,
      0x19a4c116b8d2d0c8, 0x1e376c085141ab53, 0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8,
      0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373, 0x682e6ff3d6b2b8a3,
      0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
      0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b,
      0xca273eceea26619c, 0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178,
      0x06f067aa72176fba, 0x0a637dc5a2c898a6, 0x113f9804bef90dae, 0x1b710b35131c471b,
      0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc, 0x431d67c49c100d4c,
      0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817,
  };
};

// Written out byte by byte so that compilers turn it into one load and a byte swap.
template <typename Word>
Word LoadBig(const unsigned char* p) {
  // The bytes are widened before shifting: promoted to plain int, a byte of 0x80 or more would not
  // fit once shifted left by 24.
  if constexpr (sizeof(Word) == 4)
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
  else
    return uint64_t(LoadBig<uint32_t>(p)) << 32 | LoadBig<uint32_t>(p + 4);
}

template <typename Word>
void StoreBig(unsigned char* p, Word value) {
  // The highest byte goes first: for a 4-byte word the shifts are 24, 16, 8 and 0.
  for (size_t i = 0; i < sizeof(Word); ++i)
    p[i] = static_cast<unsigned char>(value >> (8 * (sizeof(Word) - 1 - i)));
}

template <typename Word>
Word BigSigma0(Word x) {
  constexpr const int* r = Constants<Word>::kBig0;
  return std::rotr(x, r[0]) ^ std::rotr(x, r[1]) ^ std::rotr(x, r[2]);
}

template <typename Word>
Word BigSigma1(Word x) {
  constexpr const int* r = Constants<Word>::kBig1;
  return std::rotr(x, r[0]) ^ std::rotr(x, r[1]) ^ std::rotr(x, r[2]);
}

template <typename Word>
Word SmallSigma0(Word x) {
  constexpr const int* r = Constants<Word>::kSmall0;
  return std::rotr(x, r[0]) ^ std::rotr(x, r[1]) ^ (x >> r[2]);
}

template <typename Word>
Word SmallSigma1(Word x) {
  constexpr const int* r = Constants<Word>::kSmall1;
  return std::rotr(x, r[0]) ^ std::rotr(x, r[1]) ^ (x >> r[2]);
}

// One round; the caller rotates the roles of the eight working words instead of moving them.
template <typename Word>
inline void Round(Word a, Word b, Word c, Word& d, Word e, Word f, Word g, Word& h, Word roundWord) {
  // The middle term picks, bit by bit, f where e is 1 and g where e is 0, without needing the
  // complement of e.
  const Word t1 = h + BigSigma1(e) + (g ^ (e & (f ^ g))) + roundWord;
  d += t1;
  // The last term is the bitwise majority of a, b and c. Only d and h change: h now holds the new
  // a and d the new e, which is why the next call names the old h first.
  h = t1 + BigSigma0(a) + ((a & b) | (c & (a | b)));
}

#ifdef ZYR_SHA_INSTRUCTIONS

// SHA-256 needs the SHA extensions, and SSSE3 and SSE4.1 for the byte swap and the blend.
bool CpuHasSHA256Instructions() {
  unsigned a, b, c, d;
  // __get_cpuid returns 0 when the CPU does not offer the requested leaf, so the registers are
  // read only after it succeeds.
  if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSSE3) || !(c & bit_SSE4_1)) return false;
  return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
}

// The instructions keep the working words in two registers, A B E F and C D G H from the highest
// lane down; each sha256rnds2 runs two rounds on the round words in the low half of its third
// operand. dcba and hgfe, and the comments, list lanes from the lowest up.
__attribute__((target("sha,ssse3,sse4.1"))) void CompressWithSHA256Instructions(uint32_t* state,
                                                                                const unsigned char* blocks,
                                                                                size_t count) {
  // Reverses the bytes within each 32-bit lane: result byte 0 comes from source byte 3, byte 1
  // from byte 2, and so on.
  const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0b, 0x0405060700010203);
  // The shuffle 0x1b reverses the four lanes, so a b c d in memory becomes d c b a.
  const __m128i dcba = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1b);
  const __m128i hgfe = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1b);
  __m128i abef = _mm_unpackhi_epi64(hgfe, dcba);  // lanes F E B A
  __m128i cdgh = _mm_unpacklo_epi64(hgfe, dcba);  // lanes H G D C
  for (; count; --count, blocks += 64) {
    const __m128i abefBefore = abef, cdghBefore = cdgh;
    // The schedule as a rolling window of four groups of four words.
    __m128i w[4];
#pragma GCC unroll 16
    for (int group = 0; group < 16; ++group) {
      // From group 4 on, this slot still holds the words from 16 to 13 places back, which the
      // schedule needs as its oldest input before they are overwritten.
      __m128i& words = w[group & 3];
      if (group < 4) {
        words = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * group)), byteSwap);
      } else {
        const __m128i& last = w[(group + 3) & 3];
        // Joins the last two groups and drops the lowest word, giving the words 7 to 4 places
        // back. For group 4 these are w9 to w12.
        const __m128i sevenBack = _mm_alignr_epi8(last, w[(group + 2) & 3], 4);
        // msg1 adds the small sigma 0 of the words 15 to 12 places back. msg2 adds small sigma 1
        // and works out the upper two words from the lower two it has just made, so sevenBack must
        // be added before it.
        words = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(words, w[(group + 1) & 3]), sevenBack), last);
      }
      const __m128i roundWords = _mm_add_epi32(
          words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(Constants<uint32_t>::kRound + 4 * group)));
      // The result is the new A B E F, while the old abef serves as the new C D G H. The two
      // variables have thus swapped roles, and the second call swaps them back.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, roundWords);
      // The shuffle 0x0e brings the upper two round words into the low half, where the instruction
      // reads them.
      abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(roundWords, 0x0e));
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }
  // Reversing the lanes gives A B E F and C D G H from the lowest up, so the low halves join to a
  // b c d and the high halves to e f g h, the order of state.
  const __m128i abefLanes = _mm_shuffle_epi32(abef, 0x1b);
  const __m128i cdghLanes = _mm_shuffle_epi32(cdgh, 0x1b);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_unpacklo_epi64(abefLanes, cdghLanes));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_unpackhi_epi64(abefLanes, cdghLanes));
}

#endif

template <typename Word>
bool UseInstructions(SHA2Code code) {
#ifdef ZYR_SHA_INSTRUCTIONS
  // Being a function-local static, it is set on the first call and merely read afterwards.
  static const bool available = CpuHasSHA256Instructions();
  return sizeof(Word) == 4 && code == SHA2Code::kFastest && available;
#else
  (void)code;
  return false;
#endif
}

template <typename Context>
char* HexDigest(const char* text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  Context context;
  context.Add(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
  unsigned char digest[Context::kDigestBytes];
  context.Finish(digest);
  char hex[2 * Context::kDigestBytes];
  for (size_t i = 0; i < Context::kDigestBytes; ++i) {
    hex[2 * i] = kDigits[digest[i] >> 4];
    hex[2 * i + 1] = kDigits[digest[i] & 15];
  }
  // hex has no terminator, so its length is passed along.
  return NewString(hex, sizeof(hex));
}

}  // namespace

template <typename Word>
SHA2Context<Word>::SHA2Context(SHA2Code code) : withInstructions(UseInstructions<Word>(code)) {
  Start();
}

template <typename Word>
void SHA2Context<Word>::Start() {
  // The contents of block need no clearing, since only its first waitingBytes bytes are ever taken
  // as data.
  compressedBytes = 0;
  waitingBytes = 0;
  std::memcpy(state, Constants<Word>::kInitial, sizeof(state));
}

template <typename Word>
void SHA2Context<Word>::Add(const unsigned char* bytes, size_t count) {
  if (count == 0) return;
  // waitingBytes stays below kBlockBytes between calls, so fill is at least 1. Example for
  // SHA-256: with 60 bytes waiting and 200 added, fill is 4, the remaining 196 bytes make 3 whole
  // blocks, and 4 bytes wait.
  const size_t fill = kBlockBytes - waitingBytes;
  if (count < fill) {
    std::memcpy(block + waitingBytes, bytes, count);
    waitingBytes += uint32_t(count);
    return;
  }
  std::memcpy(block + waitingBytes, bytes, fill);
  Compress(block, 1);
  bytes += fill;
  count -= fill;
  const size_t wholeBlocks = count / kBlockBytes;
  // Whole blocks are compressed straight from the caller's memory, without a copy through block.
  Compress(bytes, wholeBlocks);
  waitingBytes = uint32_t(count % kBlockBytes);
  std::memcpy(block, bytes + wholeBlocks * kBlockBytes, waitingBytes);
  // The extra block is the one completed from block above. In the example, 4 * 64 = 256 bytes plus
  // 4 waiting match the 260 received.
  compressedBytes += (wholeBlocks + 1) * kBlockBytes;
}

template <typename Word>
void SHA2Context<Word>::Finish(unsigned char* digest) {
  constexpr size_t kLengthBytes = 2 * sizeof(Word);
  // The 0x80 marker and the length field must fit behind the data. For SHA-256, 55 waiting bytes
  // give 55 + 1 + 8 = 64 and one block, while 56 need two; for SHA-512 the limit is 111.
  const size_t blocks = waitingBytes >= kBlockBytes - kLengthBytes ? 2 : 1;
  const size_t end = blocks * kBlockBytes;
  const uint64_t totalBytes = compressedBytes + waitingBytes;
  // Clearing comes before the marker, as it covers the marker's byte too.
  std::memset(block + waitingBytes, 0, end - waitingBytes);
  block[waitingBytes] = 0x80;
  StoreBig<uint64_t>(block + end - 8, totalBytes << 3);
  // SHA-512 has a 128-bit length field. Its upper half takes the three bits that the
  // multiplication by 8 pushes out of the lower one.
  if constexpr (kLengthBytes == 16) StoreBig<uint64_t>(block + end - 16, totalBytes >> 61);
  Compress(block, blocks);
  for (int i = 0; i < 8; ++i) StoreBig<Word>(digest + i * sizeof(Word), state[i]);
}

template <typename Word>
void SHA2Context<Word>::Compress(const unsigned char* blocks, size_t count) {
#ifdef ZYR_SHA_INSTRUCTIONS
  if constexpr (sizeof(Word) == 4) {
    if (withInstructions) return CompressWithSHA256Instructions(state, blocks, count);
  }
#endif
  using C = Constants<Word>;
  for (; count; --count, blocks += kBlockBytes) {
    // The schedule is kept as a rolling window of 16 words and extended inside the rounds,
    // where its work overlaps the rounds' long dependency chain.
    Word w[16];
    for (int i = 0; i < 16; ++i) w[i] = LoadBig<Word>(blocks + i * sizeof(Word));
    auto next = [&w](int i) {
      if (i < 16) return w[i];
      const int j = i & 15;
      // w[j] still holds the word 16 places back, so adding the words 2, 7 and 15 places back
      // makes the new one in place. For i = 16 that is w[0] += sigma1(w[14]) + w[9] +
      // sigma0(w[1]). It works only if next is called once for each i, in rising order.
      return w[j] += SmallSigma1(w[(j + 14) & 15]) + w[(j + 9) & 15] + SmallSigma0(w[(j + 1) & 15]);
    };

    Word a = state[0], b = state[1], c = state[2], d = state[3];
    Word e = state[4], f = state[5], g = state[6], h = state[7];
    // Unrolled completely, so that every schedule index and round constant is fixed.
#pragma GCC unroll 10
    for (int i = 0; i < C::kRounds; i += 8) {
      // Each call shifts the names by one place, so after eight calls every variable is back in
      // its own role and the loop can repeat. Both round counts, 64 and 80, are multiples of
      // eight.
      Round(a, b, c, d, e, f, g, h, Word(C::kRound[i] + next(i)));
      Round(h, a, b, c, d, e, f, g, Word(C::kRound[i + 1] + next(i + 1)));
      Round(g, h, a, b, c, d, e, f, Word(C::kRound[i + 2] + next(i + 2)));
      Round(f, g, h, a, b, c, d, e, Word(C::kRound[i + 3] + next(i + 3)));
      Round(e, f, g, h, a, b, c, d, Word(C::kRound[i + 4] + next(i + 4)));
      Round(d, e, f, g, h, a, b, c, Word(C::kRound[i + 5] + next(i + 5)));
      Round(c, d, e, f, g, h, a, b, Word(C::kRound[i + 6] + next(i + 6)));
      Round(b, c, d, e, f, g, h, a, Word(C::kRound[i + 7] + next(i + 7)));
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
  }
}

// The member definitions are visible only here and the header declares these instantiations
// extern, so other files link against these two.
template class SHA2Context<uint32_t>;
template class SHA2Context<uint64_t>;

char* HashSHA256(const char* text) { return HexDigest<SHA256Context>(text); }
char* HashSHA512(const char* text) { return HexDigest<SHA512Context>(text); }

}  // namespace zyr

#undef ZYR_SHA_INSTRUCTIONS
