// Network packets and the message commands.
#include <gtest/gtest.h>

#include <string>

#include "core/registries.h"
#include "network/cnetworkmessage.h"
#include "net_reports.h"
#include "support/take_text.h"
#include "zyr.h"

namespace {

using zyrtest::Take;
using zyr::cNetworkPacket;

// Compared below with the whole log, so the text must match the engine's report to the letter.
constexpr const char* kIntOverflow =
    "Failed to add int to packet, amount of total data exceeds the maximum packet size of 1400";

// Each integer takes 4 bytes, so 350 of them fill the 1400 bytes exactly without a report. The
// 351st is refused with one report and leaves the size alone. Reading then starts at the first
// value although the message was just written, and a read past the last one gives 0.
TEST(NetPacket, ThreeHundredFiftyIntegersFillAMessage) {
  zyrtest::ReportLog log;
  const uint32_t id = zyr::CreateNetworkMessage();
  for (int i = 0; i < 350; ++i) zyr::AddNetworkMessageInteger(id, i);
  EXPECT_TRUE(log.All().empty());
  zyr::AddNetworkMessageInteger(id, 350);
  EXPECT_EQ(log.All(), std::vector<std::string>{kIntOverflow});
  const cNetworkPacket& packet = zyr::networkMessageRegistry.GetItem(id)->m_packet;
  EXPECT_EQ(packet.GetSize(), 1400u);
  for (int i = 0; i < 350; ++i) ASSERT_EQ(zyr::GetNetworkMessageInteger(id), i);
  EXPECT_EQ(zyr::GetNetworkMessageInteger(id), 0);
  zyr::DeleteNetworkMessage(id);
}

TEST(NetPacket, StringsAreWrittenWholeOrNotAtAll) {
  zyrtest::ReportLog log;
  cNetworkPacket packet;
  packet.AddString("");
  EXPECT_EQ(packet.GetSize(), 4u);
  // The empty string before it took 4 bytes for its count, this one needs 4 for its own, and 3 are
  // to stay free: 1389 characters, which bring the size to 4 + 4 + 1389 = 1397.
  const std::string fill(1400 - 4 - 4 - 3, 'x');
  packet.AddString(fill.c_str());
  EXPECT_EQ(packet.GetSize(), 1397u);
  packet.AddString("a");  // the count alone would fit
  EXPECT_EQ(packet.GetSize(), 1397u);
  EXPECT_EQ(log.Count("Failed to add string to packet, amount of total data exceeds the maximum packet size of 1400"), 1);
  zyr::ZYRString out;
  // An empty string reads back as length 0 but still moves the position past its 4-byte count, so
  // the next read finds the long string.
  EXPECT_EQ(packet.GetString(out), 0);
  EXPECT_EQ(packet.GetPos(), 4u);
  EXPECT_EQ(packet.GetString(out), int(fill.size()));
  EXPECT_EQ(out.GetStr(), fill);
}

TEST(NetPacket, ReadsStopAtTheBufferNotAtTheSize) {
  cNetworkPacket packet;
  // A fresh packet is zeroed: reading past the written size gives zeros, never stale bytes.
  EXPECT_EQ(packet.GetInt(), 0);
  cNetworkPacket stored;
  for (int i = 0; i < 349; ++i) stored.AddInt(0);
  stored.AddUInt(100000);  // a string count at 1396 larger than the rest of the buffer
  // 349 integers end at 1396, so this skips them and puts the next read on the count itself.
  stored.SetPos(1396);
  zyr::ZYRString out;
  EXPECT_EQ(stored.GetString(out), 0);  // the position is now at 1400
  EXPECT_EQ(stored.GetPos(), 1400u);
  // A count at 1392 of 100000 reads the 4 bytes left.
  cNetworkPacket tail;
  for (int i = 0; i < 348; ++i) tail.AddInt(0);
  tail.AddUInt(100000);
  tail.AddData("abcd", 4);
  // 348 integers take 1392 bytes, the count ends at 1396, and "abcd" fills the rest up to 1400.
  tail.SetPos(1392);
  EXPECT_EQ(tail.GetString(out), 4);
  EXPECT_STREQ(out.GetStr(), "abcd");
  EXPECT_EQ(tail.GetPos(), 1400u);
  // With 3 bytes left an integer does not fit: the read gives 0 and the position stays. GetData
  // instead takes what there is, 3 of the 8 bytes asked for, and moves to the end.
  tail.SetPos(1397);
  EXPECT_EQ(tail.GetInt(), 0);
  EXPECT_EQ(tail.GetPos(), 1397u);
  char bytes[8];
  EXPECT_EQ(tail.GetData(bytes, 8), 3u);
  EXPECT_EQ(tail.GetPos(), 1400u);
  EXPECT_EQ(tail.GetByte(), 0);
}

// Position 1400 is valid because it is the end, where nothing is left to read. A larger value is
// reported and the old position kept, not clamped or reset.
TEST(NetPacket, SetPosAcceptsTheCapacityAndRefusesBeyond) {
  zyrtest::ReportLog log;
  cNetworkPacket packet;
  packet.SetPos(1400);
  EXPECT_EQ(packet.GetPos(), 1400u);
  packet.SetPos(1401);
  EXPECT_EQ(packet.GetPos(), 1400u);
  EXPECT_TRUE(log.Has("Failed to set packet pointer position, value too large"));
}

TEST(NetPacket, ValuesComeBackInTheirOrder) {
  const uint32_t id = zyr::CreateNetworkMessage();
  zyr::AddNetworkMessageByte(id, 200);
  zyr::AddNetworkMessageFloat(id, 2.5f);
  zyr::AddNetworkMessageString(id, "h\xC3\xA9");
  // A null string is stored as an empty one and keeps its place in the order, so the integer
  // behind it still reads as -7.
  zyr::AddNetworkMessageString(id, nullptr);
  zyr::AddNetworkMessageInteger(id, -7);
  EXPECT_EQ(zyr::GetNetworkMessageByte(id), 200u);
  EXPECT_EQ(zyr::GetNetworkMessageFloat(id), 2.5f);
  EXPECT_EQ(Take(zyr::GetNetworkMessageString(id)), "h\xC3\xA9");
  EXPECT_EQ(Take(zyr::GetNetworkMessageString(id)), "");
  EXPECT_EQ(zyr::GetNetworkMessageInteger(id), -7);
  zyr::DeleteNetworkMessage(id);
}

TEST(NetPacket, ACopyStartsAtTheBeginningWithoutAddressing) {
  const uint32_t id = zyr::CreateNetworkMessage();
  zyr::AddNetworkMessageInteger(id, 1);
  zyr::AddNetworkMessageInteger(id, 2);
  zyr::cNetworkMessage* message = zyr::networkMessageRegistry.GetItem(id);
  // The sender's fields get values other than their defaults, so that the zeros and the empty
  // address of the copy show they were not taken over.
  message->m_iFromClientID = 5;
  message->m_sFromIP.SetStr("192.0.2.9");
  message->m_iFromPort = 99;
  // Moves the original's read position to 4. The copy must still give 1 first, not 2, while its
  // size stays at the full 8 bytes.
  EXPECT_EQ(zyr::GetNetworkMessageInteger(id), 1);
  const uint32_t copy = zyr::CopyNetworkMessage(id);
  EXPECT_EQ(zyr::GetNetworkMessageInteger(copy), 1);
  EXPECT_EQ(zyr::GetNetworkMessageFromClient(copy), 0u);
  EXPECT_EQ(Take(zyr::GetNetworkMessageFromIP(copy)), "");
  EXPECT_EQ(zyr::GetNetworkMessageFromPort(copy), 0u);
  EXPECT_EQ(zyr::networkMessageRegistry.GetItem(copy)->m_packet.GetSize(), 8u);
  zyr::DeleteNetworkMessage(id);
  zyr::DeleteNetworkMessage(copy);
}

TEST(NetPacket, UnknownMessagesReportAndGiveNeutralResults) {
  zyrtest::ReportLog log;
  // Deleting an unknown ID is silent, unlike the calls below. Comparing the whole log at the end
  // also fixes the order of the three reports and rules out a fourth.
  zyr::DeleteNetworkMessage(999999);
  EXPECT_TRUE(log.All().empty());
  EXPECT_EQ(zyr::CopyNetworkMessage(999999), 0u);
  EXPECT_EQ(Take(zyr::GetNetworkMessageString(999999)), "");
  zyr::AddNetworkMessageInteger(999999, 1);
  EXPECT_EQ(log.All(), (std::vector<std::string>{"Failed to copy network message, Message ID 999999 does not exist",
                                                 "Failed to get message string, Message ID 999999 does not exist",
                                                 "Failed to add message integer, Message ID 999999 does not exist"}));
}

}  // namespace
