// SHA-1, SHA-256 and SHA-512:
// - the hash commands agree with Python's hashlib for every length from 0 to 300 bytes,
//   bytes 0x80-0xFF included (one and two padding blocks, block boundaries);
// - the standard example messages give the standard digests;
// - the contexts give the same digest however the input is split;
// - SHA-256 with the CPU's SHA instructions gives the portable code's digests on random messages
//   (where the CPU lacks them, both sides run the portable code);
// - the SHA1 class: every way of feeding bytes, repeated and refused digests, Restart;
// - a null text gives an empty text.
#include "files/sha1.h"
#include "files/sha2.h"
#include "zyr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The reference script's range(301) has to cover the same lengths, 0 to 300. Raise both together,
// or the size check in the reference test fails.
constexpr int kLongestMessage = 300;

// The same bytes as the reference script below makes: every value 1-255, so the message is
// also a zero-terminated text.
std::string PatternMessage(int length) {
  std::string message;
  // The remainder is 0 to 254, so adding 1 never gives a zero byte that would cut the text short.
  // The first bytes are 32, 129, 226 and 68. Since 97 shares no factor with 255, the values repeat
  // only after 255 bytes, by which point each of them has occurred.
  for (int i = 0; i < length; ++i) message += static_cast<char>(1 + (i * 97 + 31) % 255);
  return message;
}

// One line is printed per length, holding three digests separated by spaces. SHA-1 is put in upper
// case because that is how the Sha1 command writes it; the other two stay lower case. The shell
// passes the program in single quotes, so the Python text must not contain any.
constexpr const char* kReferenceScript = R"(/usr/bin/python3 -c '
import hashlib
for n in range(301):
    m = bytes(1 + (i * 97 + 31) % 255 for i in range(n))
    print(hashlib.sha1(m).hexdigest().upper(), hashlib.sha256(m).hexdigest(), hashlib.sha512(m).hexdigest())
')";

// The digests are kept as hex text and compared by exact case: upper for SHA-1, lower for SHA-256
// and SHA-512.
struct Digests {
  std::string sha1, sha256, sha512;
};

// Entry n holds the digests of the n-byte message. If the pipe does not open, or Python fails to
// run, the list comes back empty or short; the caller must check its size before indexing.
std::vector<Digests> ReferenceDigests() {
  std::vector<Digests> digests;
  FILE* pipe = popen(kReferenceScript, "r");
  if (!pipe) return digests;
  std::string output;
  char chunk[4096];
  // A read from a pipe may return less than a full chunk, so the pieces are joined until a read
  // gives 0 bytes.
  for (size_t n; (n = std::fread(chunk, 1, sizeof(chunk), pipe)) > 0;) output.append(chunk, n);
  pclose(pipe);
  std::istringstream lines(output);
  // Reading by words ignores the line breaks, and an incomplete group of three at the end is
  // dropped.
  for (Digests d; lines >> d.sha1 >> d.sha256 >> d.sha512;) digests.push_back(d);
  return digests;
}

// Runs a hash command and frees its text.
std::string Hash(char* (*command)(const char*), const char* text) {
  char* digest = command(text);
  // The text is copied before it is freed. A std::string cannot be built from null, so the
  // commands must return a real, possibly empty, text even for null input.
  std::string result = digest;
  zyr::DeleteString(digest);
  return result;
}

TEST(HashCommands, MatchReferenceForEveryLengthUpTo300) {
  const std::vector<Digests> expected = ReferenceDigests();
  // This has to stop the test, not just report: the loop below indexes the list by length up to
  // 300 and would read past the end of a short one.
  ASSERT_EQ(expected.size(), size_t(kLongestMessage + 1)) << "no reference digests from /usr/bin/python3";
  for (int length = 0; length <= kLongestMessage; ++length) {
    SCOPED_TRACE(length);
    const std::string message = PatternMessage(length);
    EXPECT_EQ(Hash(zyr::Sha1, message.c_str()), expected[length].sha1);
    EXPECT_EQ(Hash(zyr::Sha256, message.c_str()), expected[length].sha256);
    EXPECT_EQ(Hash(zyr::Sha512, message.c_str()), expected[length].sha512);
  }
}

TEST(HashCommands, StandardExampleMessages) {
  // The 56-byte message is one byte too long for SHA-1 and SHA-256 to pad within one 64-byte
  // block, since 56 + 1 + 8 = 65. The 112-byte message does the same to SHA-512's 128-byte block:
  // 112 + 1 + 16 = 129. The million letters run through many blocks.
  struct Case {
    std::string message;
    Digests digests;
  };
  const Case cases[] = {
      {"",
       {"DA39A3EE5E6B4B0D3255BFEF95601890AFD80709",
        "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
        "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
        "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"}},
      {"abc",
       {"A9993E364706816ABA3E25717850C26C9CD0D89D",
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
        "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
        "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"}},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       {"84983E441C3BD26EBAAE4AA1F95129E5E54670F1",
        "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
        "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c335"
        "96fd15c13b1b07f9aa1d3bea57789ca031ad85c7a71dd70354ec631238ca3445"}},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnop"
       "qrstnopqrstu",
       {"A49B2446A02C645BF419F995B67091253A04A259",
        "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1",
        "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018"
        "501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"}},
      {std::string(1000000, 'a'),
       {"34AA973CD4C4DAA4F61EEB2BDBAD27316534016F",
        "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0",
        "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973eb"
        "de0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b"}},
  };
  for (const Case& c : cases) {
    // Only the first 16 characters go into the trace, or a failure on the last message would print
    // a million letters.
    SCOPED_TRACE(c.message.substr(0, 16));
    EXPECT_EQ(Hash(zyr::Sha1, c.message.c_str()), c.digests.sha1);
    EXPECT_EQ(Hash(zyr::Sha256, c.message.c_str()), c.digests.sha256);
    EXPECT_EQ(Hash(zyr::Sha512, c.message.c_str()), c.digests.sha512);
  }
}

TEST(HashCommands, NullTextGivesEmptyText) {
  EXPECT_EQ(Hash(zyr::Sha1, nullptr), "");
  EXPECT_EQ(Hash(zyr::Sha256, nullptr), "");
  EXPECT_EQ(Hash(zyr::Sha512, nullptr), "");
}

// Works for any context with kDigestBytes and Finish, and writes two lower-case digits per byte,
// the form the SHA-2 commands return. It finishes the context it is given, so the caller passes
// one that has received all its input.
template <typename Context>
std::string HexDigest(Context& context) {
  unsigned char digest[Context::kDigestBytes];
  context.Finish(digest);
  std::string hex;
  // Two hex digits and the terminating zero.
  char pair[3];
  for (unsigned char byte : digest) {
    std::snprintf(pair, sizeof(pair), "%02x", byte);
    hex += pair;
  }
  return hex;
}

// Feeds the message in steps of the given size and cuts the last step to what is left: 1000 bytes
// in steps of 300 go in as 300, 300, 300 and 100. The step must be above zero, or the loop would
// not advance.
template <typename Context>
std::string HexDigestInPieces(const std::string& message, size_t piece) {
  Context context;
  const auto* bytes = reinterpret_cast<const unsigned char*>(message.data());
  for (size_t at = 0; at < message.size(); at += piece)
    context.Add(bytes + at, std::min(piece, message.size() - at));
  return HexDigest(context);
}

TEST(SHA2Context, SplitInputGivesTheOneCallDigest) {
  const std::string message = PatternMessage(1000);
  // The sizes lie around the 64-byte block of SHA-256 and the 128-byte block of SHA-512, so pieces
  // end just before, on and just after a block edge, and partly filled blocks carry over between
  // calls.
  for (size_t piece : {1, 3, 55, 63, 64, 65, 127, 128, 129, 300}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(HexDigestInPieces<zyr::SHA256Context>(message, piece), Hash(zyr::HashSHA256, message.c_str()));
    EXPECT_EQ(HexDigestInPieces<zyr::SHA512Context>(message, piece), Hash(zyr::HashSHA512, message.c_str()));
  }
}

// The three bytes added first are still waiting in an unfinished block when Start is called, so
// Start must drop the buffered input and its length as well as the hash state.
TEST(SHA2Context, StartForgetsEarlierInput) {
  zyr::SHA512Context context;
  context.Add(reinterpret_cast<const unsigned char*>("xyz"), 3);
  context.Start();
  context.Add(reinterpret_cast<const unsigned char*>("abc"), 3);
  EXPECT_EQ(HexDigest(context), Hash(zyr::HashSHA512, "abc"));
}

// The SHA-1 digest of "abc" from the example table, cut into five 32-bit words with the first hex
// digits in the highest bits.
constexpr uint32_t kAbcWords[5] = {0xA9993E36, 0x4706816A, 0xBA3E2571, 0x7850C26C, 0x9CD0D89D};

// Comparing as vectors makes a failure print all five words. The assertion leaves only this
// helper, so a caller carries on after a refused digest.
void ExpectAbcDigest(zyr::SHA1& sha) {
  uint32_t words[5];
  ASSERT_TRUE(sha.GetDigest(words));
  EXPECT_EQ(std::vector<uint32_t>(words, words + 5), std::vector<uint32_t>(kAbcWords, kAbcWords + 5));
}

TEST(SHA2Context, InstructionsGiveThePortableDigestsOnRandomMessages) {
  // A fixed seed gives the same messages on each run, so a failure can be repeated.
  std::mt19937 random(2026);
  std::vector<unsigned char> message(10000);
  for (unsigned char& byte : message) byte = static_cast<unsigned char>(random());
  // At 55 bytes the padding still fits in the first block and at 56 it needs a second; 119 and 120
  // are the same step from two blocks to three.
  std::vector<size_t> lengths = {0, 1, 55, 56, 63, 64, 65, 119, 120, 128, 10000};
  // The remainder by 10001 gives 0 to 10000, so no length reaches past the message buffer.
  for (int i = 0; i < 200; ++i) lengths.push_back(random() % 10001);
  for (size_t length : lengths) {
    SCOPED_TRACE(length);
    zyr::SHA256Context fastest(zyr::SHA2Code::kFastest), portable(zyr::SHA2Code::kPortable);
    fastest.Add(message.data(), length);
    portable.Add(message.data(), length);
    EXPECT_EQ(HexDigest(fastest), HexDigest(portable));
  }
}

TEST(SHA1, EveryWayOfAddingBytesHashesTheSameBytes) {
  // The lambdas capture nothing and so convert to plain function pointers. Each feed must add
  // exactly the bytes of "abc"; the empty text in the middle of one of them has to add none.
  const std::pair<const char*, void (*)(zyr::SHA1&)> feeds[] = {
      {"AddBytes char", [](zyr::SHA1& s) { s.AddBytes("abc", 3); }},
      {"AddBytes unsigned char",
       [](zyr::SHA1& s) { s.AddBytes(reinterpret_cast<const unsigned char*>("abc"), 3); }},
      {"AddByte", [](zyr::SHA1& s) {
         s.AddByte('a');
         s.AddByte(static_cast<unsigned char>('b'));
         s.AddByte('c');
       }},
      {"text", [](zyr::SHA1& s) { s << "ab" << "" << "c"; }},
      {"unsigned text", [](zyr::SHA1& s) { s << reinterpret_cast<const unsigned char*>("abc"); }},
      {"single bytes", [](zyr::SHA1& s) { s << 'a' << static_cast<unsigned char>('b') << 'c'; }},
  };
  for (const auto& [name, feed] : feeds) {
    SCOPED_TRACE(name);
    zyr::SHA1 sha;
    feed(sha);
    ExpectAbcDigest(sha);
  }
}

// Finishing a SHA-1 adds padding to the input, so a second request must give the stored result and
// not pad and hash again.
TEST(SHA1, DigestIsFinishedOnceAndRepeated) {
  zyr::SHA1 sha;
  sha << "abc";
  ExpectAbcDigest(sha);
  ExpectAbcDigest(sha);
}

TEST(SHA1, InputAfterTheDigestIsRefusedUntilRestart) {
  zyr::SHA1 sha;
  sha << "abc";
  uint32_t words[5];
  ASSERT_TRUE(sha.GetDigest(words));
  // One byte after the digest spoils the object: digests are refused from here on, and adding the
  // right text again does not repair it. Only Restart does.
  sha << 'x';
  EXPECT_FALSE(sha.GetDigest(words));
  sha << "abc";
  EXPECT_FALSE(sha.GetDigest(words));

  sha.Restart();
  sha << "abc";
  ExpectAbcDigest(sha);
}

}  // namespace
