// URL escaping and IPv6 address text.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "core/zyrstring.h"
#include "network/netaddress.h"
#include "support/net_namespace.h"
#include "support/take_text.h"
#include "zyr.h"

namespace {

using zyrtest::Take;

// Checks the conversions between network data and text: percent escapes of UTF-8 strings, IPv6
// addresses in both directions, and the device's own addresses. Tables pin the exact output and
// the refusals. A random test then prints addresses, parses them back and compares the text with
// Python's. ToText turns the null of a refused conversion into "(refused)", so a refusal shows as
// a readable mismatch instead of building a string from null.
std::string ToText(const uint8_t* address) {
  char buffer[65];
  return zyr::IPv6AddressToText(address, buffer, sizeof buffer) ? buffer : "(refused)";
}

TEST(NetText, EncodeEscapesPunctuationAndKeepsOtherText) {
  // Escapes use upper-case hex, while the bytes of a valid multi-byte character pass through
  // unescaped.
  const struct {
    const char* text;
    const char* encoded;
  } cases[] = {
      {"a b&c", "a%20b%26c"},
      {"x-y.z", "x%2Dy%2Ez"},
      {"\xC3\xA9", "\xC3\xA9"},
      {"_~\t\n\r", "%5F%7E%09%0A%0D"},
      {"A\xC3(b", "A%28b"},  // a malformed sequence is dropped, the byte after it kept
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Take(zyr::HTTPEncode(c.text)), c.encoded) << c.text;
}

TEST(NetText, DecodeUndoesUpperCaseEscapesAndGivesAscii) {
  // Only complete upper-case escapes decode: %41 is 4 * 16 + 1 = 65, 'A'. A cut-off escape stays
  // as text, "%2f" yields nothing, and results above 126 are dropped, as are raw non-ASCII bytes.
  // A plus sign is not a space.
  const struct {
    const char* text;
    const char* decoded;
  } cases[] = {
      {"a%20b%26c", "a b&c"}, {"%2f", ""},      {"ab%", "ab%"},   {"a%4", "a%4"},   {"%41%42", "AB"},
      {"x\xC3\xA9y", "xy"},   {"%09%0A%0D", "\t\n\r"}, {"%7F%7E", "~"}, {"%80a", "a"}, {"a+b", "a+b"},
  };
  for (const auto& c : cases) EXPECT_EQ(Take(zyr::HTTPDecode(c.text)), c.decoded) << c.text;
  zyr::ZYRString out;
  zyr::HTTPDecode("%41", out);
  EXPECT_STREQ(out.GetStr(), "A");
}

TEST(NetText, IPv6TextIsParsedOrRefusedWhole) {
  // Of two equally long zero runs the first is shortened. Eight groups around a "::" are refused,
  // since it has no group left to stand for.
  const struct {
    const char* text;
    const char* printed;  // null: refused
  } cases[] = {
      {"::", "::"},
      {"::1", "::1"},
      {"fe80::1", "fe80::1"},
      {"FE80:0:0:0:0:0:0:AB", "fe80::ab"},
      {"1::", "1::"},
      {"2001:db8:0:0:1:0:0:1", "2001:db8::1:0:0:1"},
      {"1:2:3:4:5:6:7:8", "1:2:3:4:5:6:7:8"},
      {"1::2::3", nullptr},
      {"12345::1", nullptr},
      {"::ffff:1.2.3.4", nullptr},
      {"fe80::1%3", nullptr},
      {":1", nullptr},
      {"1:2:", nullptr},
      {":::", nullptr},
      {"1:2:3:4:5:6:7", nullptr},
      {"1:2:3:4:5:6:7:8:9", nullptr},
      {"1:2:3:4::5:6:7:8", nullptr},
  };
  for (const auto& c : cases) {
    uint8_t address[16];
    // No case starts with the group ab, so a parser that stored its first group before refusing
    // would change the first byte.
    std::fill(std::begin(address), std::end(address), 0xAB);
    const int parsed = zyr::IPv6TextToAddress(c.text, address);
    EXPECT_EQ(parsed, c.printed ? 1 : 0) << c.text;
    if (c.printed)
      EXPECT_EQ(ToText(address), c.printed) << c.text;
    else
      EXPECT_EQ(address[0], 0xAB) << c.text << " changed the address";
  }
}

TEST(NetText, IPv4FormsAndShortBuffersAreRefused) {
  uint8_t mapped[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 1, 2, 3, 4};
  uint8_t compatible[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4};
  char buffer[65];
  EXPECT_EQ(zyr::IPv6AddressToText(mapped, buffer, sizeof buffer), nullptr);
  EXPECT_EQ(zyr::IPv6AddressToText(compatible, buffer, sizeof buffer), nullptr);
  // Twelve leading zero bytes alone do not make an IPv4 form: ::1 is still printed.
  uint8_t loopback[16] = {};
  loopback[15] = 1;
  EXPECT_EQ(zyr::IPv6AddressToText(loopback, buffer, 3), nullptr);  // "::1" needs 4
  EXPECT_EQ(zyr::IPv6AddressToText(loopback, buffer, 4), buffer);
}

// Random addresses, rich in zero groups, print as Python's ipaddress prints them and parse back.
TEST(NetText, RandomAddressesPrintAsPythonDoesAndRoundTrip) {
  // The fixed seed gives the same addresses on every run.
  std::mt19937 random(66);
  // The script travels inside double quotes on a shell command line, so it may hold single quotes
  // but no double ones.
  std::string script = "import ipaddress\nfor h in '''";
  std::vector<std::string> ours;
  while (ours.size() < 400) {
    uint8_t address[16];
    for (int g = 0; g < 8; ++g) {
      // A third of the groups are zero, a third at most 15, to exercise zero runs and dropped
      // leading zeros.
      const uint32_t kind = random() % 3;
      const uint32_t value = kind == 0 ? 0 : kind == 1 ? random() % 16 : random() % 0x10000;
      // High byte first: 0x0db8 is stored as 0d, b8.
      address[2 * g] = uint8_t(value >> 8);
      address[2 * g + 1] = uint8_t(value);
    }
    char buffer[65];
    // Skipping before both appends keeps ours and the script's list in step, which the comparison
    // by index relies on.
    if (!zyr::IPv6AddressToText(address, buffer, sizeof buffer)) continue;  // the IPv4 forms
    uint8_t back[16] = {};
    ASSERT_EQ(zyr::IPv6TextToAddress(buffer, back), 1) << buffer;
    EXPECT_EQ(std::memcmp(back, address, 16), 0) << buffer;
    ours.push_back(buffer);
    // 32 digits and the terminator; each snprintf overwrites the terminator of the one before.
    char hex[33];
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", address[i]);
    script += std::string(hex) + " ";
  }
  script += "'''.split():\n  print(ipaddress.IPv6Address(bytes.fromhex(h)).compressed)\n";
  FILE* python = popen(("python3 -c \"" + script + "\"").c_str(), "r");
  ASSERT_NE(python, nullptr);
  // The longest address has 39 characters, so each fgets takes a whole line with its newline.
  char line[80];
  size_t index = 0;
  while (std::fgets(line, sizeof line, python)) {
    std::string printed = line;
    printed.pop_back();
    ASSERT_LT(index, ours.size());
    EXPECT_EQ(ours[index], printed);
    ++index;
  }
  EXPECT_EQ(pclose(python), 0);
  // Catches output that ends early, which the loop alone would accept.
  EXPECT_EQ(index, ours.size());
}

}  // namespace

namespace {

// The device's own addresses: the host name resolves only to loopback addresses here, so the
// interfaces of the test network stand for it.
class NetDeviceAddressTest : public zyrtest::NetTest {};

TEST_F(NetDeviceAddressTest, TheDeviceAddressesComeFromItsInterfaces) {
  std::string ipv4, ipv6;
  // If the name cannot be set, both strings stay empty and the expectations fail.
  std::thread lookup([&] {
    // A host name of its own ("localhost": 127.0.0.1 and ::1 only), in this thread alone.
    if (unshare(CLONE_NEWUTS) != 0 || sethostname("localhost", 9) != 0) return;
    ipv4 = Take(zyr::GetDeviceIP());
    ipv6 = Take(zyr::GetDeviceIPv6());
  });
  lookup.join();
  EXPECT_EQ(ipv4, "192.0.2.1");
  EXPECT_EQ(ipv6, "2001:db8::1");  // global before link-local
}

}  // namespace
