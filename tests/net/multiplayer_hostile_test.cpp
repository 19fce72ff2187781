// Multiplayer networks against slow and hostile peers (hostile_peer.py and raw sockets) in the
// test network: no peer holds the host's thread, the game's sends, a client's close, or the joins
// of others; an honest message on a slow link arrives; caps are refused where the program passes
// them; a late joiner learns who has left.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <regex>
#include <string>
#include <thread>

#include "live_heap.h"
#include "net_reports.h"
#include "support/net_namespace.h"
#include "support/temp_folder.h"
#include "support/wait_until.h"
#include "tcp_peer.h"
#include "zyr.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kHostilePort = 47150;

// A raw client that sends its name; one that will not read has its receive window close at once.
int RawJoin(const std::string& name, bool reads) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  const int small = 4096;
  if (!reads) setsockopt(s, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(kHostilePort);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const uint32_t length = uint32_t(name.size());
  send(s, &length, 4, 0);
  send(s, name.data(), name.size(), 0);
  return s;
}

int JoinWithoutReading(const std::string& name) { return RawJoin(name, false); }

// The loopback of the test network at rate for the life of the object. Its frames shrink to
// Ethernet's size, so that each fits the filter's burst.
class SlowLoopback {
 public:
  explicit SlowLoopback(const std::string& rate) {
    made_ = std::system(("ip link set lo mtu 1500 && tc qdisc add dev lo root tbf rate " + rate +
                         " burst 3kb limit 1mb").c_str()) == 0;
  }
  ~SlowLoopback() { std::system("tc qdisc del dev lo root; ip link set lo mtu 65536"); }
  bool Made() const { return made_; }

 private:
  bool made_ = false;
};

// Every waiting message's text.
std::vector<std::string> Texts(uint32_t network) {
  std::vector<std::string> texts;
  while (const uint32_t message = zyr::GetNetworkMessage(network)) {
    char* text = zyr::GetNetworkMessageString(message);
    texts.emplace_back(text);
    zyr::DeleteString(text);
    zyr::DeleteNetworkMessage(message);
  }
  return texts;
}

// The values as the protocol carries them: 4 bytes each, little-endian.
std::string Words(std::initializer_list<uint32_t> values) {
  std::string bytes;
  for (uint32_t value : values) bytes.append(reinterpret_cast<const char*>(&value), 4);
  return bytes;
}

void SendText(uint32_t network, uint32_t to, const std::string& text) {
  const uint32_t message = zyr::CreateNetworkMessage();
  zyr::AddNetworkMessageString(message, text.c_str());
  zyr::SendNetworkMessage(network, to, message);
}

class MultiplayerHostileTest : public zyrtest::NetTest {
 protected:
  void SetUp() override {
    zyrtest::NetTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(zyrtest::InTestNetwork());
  }
  void TearDown() override {
    for (uint32_t network : {host, first, second})
      if (network && zyr::GetNetworkExists(network)) zyr::CloseNetwork(network);
  }
  void Host() {
    host = zyr::HostNetwork("game", "host", kHostilePort);
    ASSERT_NE(host, 0u);
    zyr::SetNetworkLatency(host, 1);
    ASSERT_TRUE(zyrtest::WaitForListener("127.0.0.1", kHostilePort));
  }
  uint32_t Join(const char* name) {
    const uint32_t network = zyr::JoinNetwork("127.0.0.1", kHostilePort, name);
    zyr::SetNetworkLatency(network, 1);
    EXPECT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkMyClientID(network) != 0; }));
    return network;
  }
  // A hostile peer whose bad behaviour has begun.
  std::unique_ptr<zyrtest::ChildProcess> Peer(const char* mode, const std::string& where = std::to_string(kHostilePort)) {
    const std::filesystem::path ready = folder.Path() / mode;
    auto peer = std::make_unique<zyrtest::ChildProcess>(
        std::vector<std::string>{"python3", ZYR_NET_TEST_FOLDER "/hostile_peer.py", mode, where, ready.string()});
    EXPECT_TRUE(zyrtest::WaitUntil([&] { return std::filesystem::exists(ready); })) << mode;
    return peer;
  }
  // The honest clients still pass a message each way, well before a keep-alive would time out.
  void HonestClientsStillTalk(const std::string& text) {
    SendText(first, zyr::GetNetworkMyClientID(second), text);
    SendText(second, zyr::GetNetworkMyClientID(first), text);
    EXPECT_TRUE(zyrtest::WaitUntil([&] { return Texts(second) == std::vector<std::string>{text}; })) << text;
    EXPECT_TRUE(zyrtest::WaitUntil([&] { return Texts(first) == std::vector<std::string>{text}; })) << text;
  }

  // Whether the host reported closing the peer's connection.
  bool Closed() const {
    for (const std::string& report : log.All())
      if (report.starts_with("Closed the network connection to 127.0.0.1")) return true;
    return false;
  }

  // The bytes that a close reported its peer did not confirm; 0 without such a report.
  uint64_t Unconfirmed() const {
    const std::regex report(
        "Closed the network connection to 127\\.0\\.0\\.1, it did not confirm the last ([0-9]+) bytes sent to it");
    std::smatch match;
    for (const std::string& text : log.All())
      if (std::regex_match(text, match, report)) return std::stoull(match[1]);
    return 0;
  }

  uint32_t host = 0, first = 0, second = 0;
  zyrtest::TempFolder folder;
  zyrtest::ReportLog log;
};

TEST_F(MultiplayerHostileTest, APeerDrippingItsNameOrAMessageHoldsNoOneAndIsDropped) {
  Host();
  first = Join("first");
  second = Join("second");
  {
    const auto peer = Peer("drip-name");
    HonestClientsStillTalk("past the name");
    EXPECT_TRUE(zyrtest::WaitUntil([&] { return Closed(); }));
  }
  log.Clear();
  const auto peer = Peer("drip-body");
  ASSERT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkNumClients(host) == 4; }));
  HonestClientsStillTalk("past the body");
  EXPECT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkClientDisconnected(host, 4) == 1; }));
  EXPECT_TRUE(log.Has("Closed the network connection to 127.0.0.1, the rest of its message did not arrive in time"));
  EXPECT_EQ(zyr::GetNetworkClientDisconnected(host, zyr::GetNetworkMyClientID(first)), 0u);
}

TEST_F(MultiplayerHostileTest, APeerThatNeverReadsIsDroppedWhileTheOthersGetEveryMessage) {
  Host();
  first = Join("first");
  second = Join("second");
  const auto peer = Peer("no-read");
  ASSERT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkNumClients(host) == 4; }));
  // Far more than the deaf peer's buffers hold, sent to everyone through the host.
  const std::string body(1300, 'm');
  constexpr int kMessages = 10000;
  for (int i = 0; i < kMessages; ++i) SendText(first, 0, body);
  int received = 0;
  EXPECT_TRUE(zyrtest::WaitUntil(
      [&] {
        received += int(Texts(second).size());
        return received == kMessages;
      },
      60s))
      << received;
  EXPECT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkClientDisconnected(host, 4) == 1; }));
  EXPECT_TRUE(log.Has("Closed the network connection to 127.0.0.1, it stopped taking what was sent to it"));
  HonestClientsStillTalk("after the flood");
}

TEST_F(MultiplayerHostileTest, PeersThatStopReadingHoldNeitherTheGameNorTheOthers) {
  Host();
  first = Join("first");
  second = Join("second");
  const int deaf[] = {JoinWithoutReading("deaf"), JoinWithoutReading("deafer")};
  ASSERT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkNumClients(host) == 5; }));
  // A game's frames: 60 messages of 1.3 KB to everyone each, until the host has dropped both deaf
  // peers; each message carries its number.
  const auto dropped = [&] {
    return zyr::GetNetworkClientDisconnected(host, 4) && zyr::GetNetworkClientDisconnected(host, 5);
  };
  const std::string padding(1300, 'm');
  int sent = 0, order[2] = {0, 0};
  const auto receive = [&] {
    for (int c = 0; c < 2; ++c)
      for (const std::string& text : Texts(c ? second : first)) order[c] += text == std::to_string(order[c]) + padding;
    return order[0] == sent && order[1] == sent;
  };
  auto longest = Clock::duration::zero();
  for (auto end = Clock::now() + 60s; !dropped() && Clock::now() < end; std::this_thread::sleep_for(16ms)) {
    for (int i = 0; i < 60; ++i, ++sent) {
      const uint32_t message = zyr::CreateNetworkMessage();
      zyr::AddNetworkMessageString(message, (std::to_string(sent) + padding).c_str());
      const auto start = Clock::now();
      zyr::SendNetworkMessage(host, 0, message);
      longest = std::max(longest, Clock::now() - start);
    }
    receive();
  }
  EXPECT_TRUE(dropped());
  EXPECT_TRUE(log.Has("Closed the network connection to 127.0.0.1, it stopped taking what was sent to it"));
  EXPECT_TRUE(zyrtest::WaitUntil(receive)) << order[0] << " and " << order[1] << " of " << sent;
  // The deaf peers are given seconds; the game's sends never wait for them (a host that sent
  // under the queue's lock held them for a second).
  EXPECT_LT(longest, 500ms) << std::chrono::duration<double>(longest).count();
  for (int s : deaf) close(s);
}

TEST_F(MultiplayerHostileTest, AMessageLongerThanSecondsOnASlowLinkArrivesWhole) {
  // 1,024 variables with 300-byte names: about 320 KB in one message, 10 s at 256 kbit/s.
  const SlowLoopback link("256kbit");
  ASSERT_TRUE(link.Made());
  Host();
  first = Join("first");
  const auto name = [](int i) {
    std::string text = "variable" + std::to_string(i);
    return text + std::string(300 - text.size(), '_');
  };
  for (int i = 0; i < 1024; ++i) zyr::SetNetworkLocalInteger(first, name(i).c_str(), i);
  EXPECT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkClientInteger(host, 2, name(1023).c_str()) == 1023; }));
  EXPECT_EQ(zyr::GetNetworkClientDisconnected(host, 2), 0u);
  EXPECT_EQ(zyr::IsNetworkActive(first), 1u);
  EXPECT_FALSE(Closed());
}

TEST_F(MultiplayerHostileTest, ClosingAClientReturnsWhileItsHostDripsData) {
  const auto hostPeer = std::make_unique<zyrtest::ChildProcess>(std::vector<std::string>{
      "python3", ZYR_NET_TEST_FOLDER "/hostile_peer.py", "drip-host", std::to_string(kHostilePort),
      (folder.Path() / "drip-host").string()});
  ASSERT_TRUE(zyrtest::WaitForListener("127.0.0.1", kHostilePort));
  first = Join("first");
  ASSERT_TRUE(zyrtest::WaitUntil([&] { return std::filesystem::exists(folder.Path() / "drip-host"); }));
  std::atomic<bool> closed{false};
  const uint32_t network = first;
  std::thread closer([&] {
    zyr::CloseNetwork(network);
    closed = true;
  });
  const bool returned = zyrtest::WaitUntil([&] { return closed.load(); }, 10s);
  closer.join();  // the peer gives up within 40 s
  first = 0;
  EXPECT_TRUE(returned);
  EXPECT_GT(Unconfirmed(), 0u);
}

TEST_F(MultiplayerHostileTest, AClientClosingAsItsHostGoesSaysWhatWasNotConfirmed) {
  // The host takes nothing the client sends and goes once the leaving code has come: with its
  // bytes unread, its end is a reset, not the close that confirms them.
  zyrtest::TcpPeer rawHost(kHostilePort + 1);
  first = zyr::JoinNetwork("127.0.0.1", kHostilePort + 1, "first");
  zyr::SetNetworkLatency(first, 1);
  ASSERT_TRUE(rawHost.Accept());
  rawHost.Read();  // the name
  rawHost.Send(Words({1, 2, 1, 1, 4}) + "host" + Words({0}));
  ASSERT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkMyClientID(first) == 2; }));
  for (int i = 0; i < 100; ++i) SendText(first, 1, std::to_string(i));
  const uint32_t network = first;
  first = 0;
  std::thread closer([&] { zyr::CloseNetwork(network); });
  EXPECT_TRUE(zyrtest::WaitUntil([&] { return rawHost.Peek().ends_with(Words({6})); }));
  rawHost.Close();
  closer.join();
  EXPECT_GT(Unconfirmed(), 100u * 8);
}

TEST_F(MultiplayerHostileTest, CapsAreRefusedWhereTheProgramPassesThem) {
  const std::string longName(1025, 'n');
  EXPECT_EQ(zyr::HostNetwork("game", longName.c_str(), kHostilePort), 0u);
  EXPECT_EQ(zyr::JoinNetwork("game", longName.c_str()), 0u);
  EXPECT_EQ(zyr::JoinNetwork("127.0.0.1", kHostilePort, longName.c_str()), 0u);
  EXPECT_EQ(log.Count("Failed to host network, client name must be at most 1024 bytes"), 1);
  EXPECT_EQ(log.Count("Failed to join network, client name must be at most 1024 bytes"), 2);

  Host();
  for (int i = 0; i < 1024; ++i) zyr::SetNetworkLocalInteger(host, ("v" + std::to_string(i)).c_str(), i);
  log.Clear();
  zyr::SetNetworkLocalInteger(host, "v1024", 1);
  zyr::SetNetworkLocalFloat(host, longName.c_str(), 1.0f);
  zyr::SetNetworkLocalInteger(host, "v1023", 7);  // an existing variable still changes
  EXPECT_EQ(log.All(), (std::vector<std::string>{"Failed to set network variable, a client can share at most 1024 variables",
                                                 "Failed to set network variable, its name must be at most 1024 bytes"}));
  first = Join("first");
  EXPECT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkClientInteger(first, 1, "v1023") == 7; }));
  EXPECT_EQ(zyr::GetNetworkClientInteger(first, 1, "v1024"), 0);
}

TEST_F(MultiplayerHostileTest, ALateJoinerLearnsWhichListedClientsHaveLeft) {
  Host();
  first = Join("first");
  const uint32_t gone = zyr::GetNetworkMyClientID(first);
  zyr::CloseNetwork(first);
  first = 0;
  ASSERT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkClientDisconnected(host, gone) == 1; }));
  second = Join("second");
  EXPECT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkClientDisconnected(second, gone) == 1; }));
  EXPECT_EQ(zyr::GetNetworkClientDisconnected(second, 1), 0u);
}

TEST_F(MultiplayerHostileTest, AFloodingPeerTakesOnlyItsShareOfTheHostAndBoundedMemory) {
  // A raw peer sends keep-alives as fast as the loopback takes them, reading all that the host
  // answers or nothing; beside it the host and an honest client exchange a numbered message each
  // way every 10 ms.
  for (const bool reads : {true, false}) {
    SCOPED_TRACE(reads ? "the flooder reads" : "the flooder never reads");
    Host();
    first = Join("first");
    const uint32_t firstID = zyr::GetNetworkMyClientID(first);
    const int flooder = RawJoin("flood", reads);
    ASSERT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkNumClients(host) == 3; }));
    log.Clear();
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
      const std::vector<uint32_t> codes(16384, 7);
      while (flooding && send(flooder, codes.data(), codes.size() * 4, MSG_NOSIGNAL) > 0) {}
    });
    std::thread drain([&] {
      char bytes[65536];
      pollfd ready{flooder, POLLIN, 0};
      while (reads && flooding)
        if (poll(&ready, 1, 10) == 1 && recv(flooder, bytes, sizeof bytes, 0) <= 0) return;
    });
    const size_t heapBefore = zyrtest::LiveHeapBytes();
    size_t heapMost = heapBefore;
    int sent = 0, atHost = 0, atFirst = 0;
    const auto receive = [](uint32_t network, int& next) {
      for (const std::string& text : Texts(network)) next += text == std::to_string(next);
    };
    for (const auto end = Clock::now() + 4s; Clock::now() < end; std::this_thread::sleep_for(10ms)) {
      SendText(first, 1, std::to_string(sent));
      SendText(host, firstID, std::to_string(sent));
      ++sent;
      receive(host, atHost);
      receive(first, atFirst);
      heapMost = std::max(heapMost, zyrtest::LiveHeapBytes());
    }
    // One that never reads keeps its queue at the cap and goes, however busy the machine.
    if (!reads) {
      EXPECT_TRUE(zyrtest::WaitUntil([&] {
        heapMost = std::max(heapMost, zyrtest::LiveHeapBytes());
        return zyr::GetNetworkClientDisconnected(host, 3) == 1;
      }));
    }
    flooding = false;
    shutdown(flooder, SHUT_RDWR);
    flood.join();
    drain.join();
    close(flooder);
    EXPECT_GE(atHost * 10, sent * 9) << atHost << " of " << sent;
    EXPECT_GE(atFirst * 10, sent * 9) << atFirst << " of " << sent;
    EXPECT_LT(heapMost - heapBefore, size_t(64) << 20);
    EXPECT_EQ(log.Has("Closed the network connection to 127.0.0.1, it stopped taking what was sent to it"), !reads);
    RecordProperty(reads ? "reads" : "never reads", std::to_string(atHost) + " and " + std::to_string(atFirst) +
                                                        " of " + std::to_string(sent) + ", heap +" +
                                                        std::to_string((heapMost - heapBefore) >> 10) + " KB");
    zyr::CloseNetwork(first);
    zyr::CloseNetwork(host);
    first = host = 0;
  }
}

TEST_F(MultiplayerHostileTest, MoreThanTheCapSentToAClientWithinOneTickAllArrives) {
  Host();
  first = Join("first");
  const uint32_t firstID = zyr::GetNetworkMyClientID(first);
  // A second between ticks: the next tick finds 40 MB of numbered messages, far more than a
  // connection may queue.
  zyr::SetNetworkLatency(host, 1000);
  const std::string padding(1300, 'm');
  constexpr int kMessages = 30000;
  for (int i = 0; i < kMessages; ++i) SendText(host, firstID, std::to_string(i) + padding);
  zyr::SetNetworkLatency(host, 1);
  int inOrder = 0;
  EXPECT_TRUE(zyrtest::WaitUntil([&] {
    for (const std::string& text : Texts(first)) inOrder += text == std::to_string(inOrder) + padding;
    return inOrder == kMessages;
  })) << inOrder;
  EXPECT_FALSE(Closed());
}

TEST_F(MultiplayerHostileTest, AConnectionGivesBackTheMemoryOfItsQueue) {
  // 12 MB queued for a raw peer, far more than the system holds for it: the peer takes it all
  // late, or never and is dropped.
  for (const bool reads : {true, false}) {
    SCOPED_TRACE(reads ? "taken late" : "never taken");
    Host();
    const int peer = JoinWithoutReading("late");
    ASSERT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkNumClients(host) == 2; }));
    const size_t before = zyrtest::LiveHeapBytes();
    const std::string padding(1300, 'm');
    for (int i = 0; i < 9000; ++i) SendText(host, 2, padding);
    ASSERT_TRUE(zyrtest::WaitUntil([&] { return zyrtest::LiveHeapBytes() > before + (8u << 20); }));
    std::this_thread::sleep_for(100ms);  // the host's ticks take the messages into the queue
    if (!reads) {
      EXPECT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkClientDisconnected(host, 2) == 1; }));
    }
    const auto givenBack = [&] {
      char bytes[65536];
      while (reads && recv(peer, bytes, sizeof bytes, MSG_DONTWAIT) > 0) {}
      return zyrtest::LiveHeapBytes() < before + (2u << 20);
    };
    EXPECT_TRUE(zyrtest::WaitUntil(givenBack, 10s)) << ((zyrtest::LiveHeapBytes() - before) >> 10) << " KB";
    close(peer);
    zyr::CloseNetwork(host);
    host = 0;
  }
}

TEST_F(MultiplayerHostileTest, AMessageStalledInItsMiddleForSecondsStillArrives) {
  // As a busy machine or a lossy link stalls one: from a raw client to the host, and from a raw
  // host to a client.
  Host();
  const int client = RawJoin("stalls", true);
  ASSERT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkNumClients(host) == 2; }));
  zyrtest::TcpPeer rawHost(kHostilePort + 1);
  first = zyr::JoinNetwork("127.0.0.1", kHostilePort + 1, "first");
  zyr::SetNetworkLatency(first, 1);
  ASSERT_TRUE(rawHost.Accept());
  rawHost.Read();  // the name
  rawHost.Send(Words({1, 2, 0}));
  ASSERT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkMyClientID(first) == 2; }));
  const std::string text(600, 's');
  const std::string payload = Words({uint32_t(text.size())}) + text;
  const std::string toHost = Words({5, 0, 1, uint32_t(payload.size())}) + payload;
  const std::string toClient = Words({5, 1, uint32_t(payload.size())}) + payload;
  send(client, toHost.data(), toHost.size() / 2, MSG_NOSIGNAL);
  rawHost.Send(toClient.substr(0, toClient.size() / 2));
  std::this_thread::sleep_for(3500ms);
  send(client, toHost.data() + toHost.size() / 2, toHost.size() - toHost.size() / 2, MSG_NOSIGNAL);
  rawHost.Send(toClient.substr(toClient.size() / 2));
  EXPECT_TRUE(zyrtest::WaitUntil([&] { return Texts(host) == std::vector<std::string>{text}; }));
  EXPECT_TRUE(zyrtest::WaitUntil([&] { return Texts(first) == std::vector<std::string>{text}; }));
  EXPECT_FALSE(Closed());
  close(client);
  rawHost.Close();
}

TEST_F(MultiplayerHostileTest, AClosePastAPeerThatTakesNothingEndsAndSaysWhatWasNotDelivered) {
  // Far more than a queue holds goes to the peer that takes nothing, then numbered messages to an
  // honest client: the close delivers those and names only the peer.
  Host();
  first = Join("first");
  const uint32_t firstID = zyr::GetNetworkMyClientID(first);
  const int deaf = JoinWithoutReading("deaf");
  ASSERT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkNumClients(host) == 3; }));
  log.Clear();
  const std::string padding(1300, 'm');
  for (int i = 0; i < 9500; ++i) SendText(host, 3, padding);
  for (int i = 0; i < 200; ++i) SendText(host, firstID, std::to_string(i) + padding);
  std::atomic<bool> closed{false};
  std::thread closer([&] {
    zyr::CloseNetwork(host);
    closed = true;
  });
  EXPECT_TRUE(zyrtest::WaitUntil([&] { return closed.load(); }, 10s));
  closer.join();
  host = 0;
  int inOrder = 0;
  zyrtest::WaitUntil([&] {
    for (const std::string& text : Texts(first)) inOrder += text == std::to_string(inOrder) + padding;
    return inOrder == 200;
  });
  EXPECT_EQ(inOrder, 200);
  EXPECT_EQ(log.All().size(), 1u);
  EXPECT_GE(Unconfirmed(), 200u * 1300);
  close(deaf);
}

}  // namespace
