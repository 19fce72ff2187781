// Multiplayer networks: a host and clients in one program on the loopback of the test network,
// and a raw-protocol peer written in Python.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "core/registries.h"
#include "net_announcements.h"
#include "net_reports.h"
#include "network/cnetwork.h"
#include "support/net_namespace.h"
#include "support/take_text.h"
#include "tcp_peer.h"
#include "zyr.h"

namespace {

using zyrtest::Take;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Host() listens here and the Python peer is told this port on its command line.
// JoiningByNameTakesOnlyTheExactName puts its second host one higher, so that both can listen at
// once.
constexpr int kGamePort = 47100;

// Waits on a condition, bounded generously: a busy machine may take seconds for a round trip.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s) {
  // The condition runs on the calling thread about every 5 ms and not again once it has returned
  // true. Conditions that consume what they read, such as a message or a read-once variable, rely
  // on that.
  for (auto end = Clock::now() + limit; Clock::now() < end; std::this_thread::sleep_for(5ms))
    if (done()) return true;
  // One more look after the deadline, so that a condition which came true during the last sleep
  // still counts.
  return done();
}

// The client IDs in iteration order.
std::vector<uint32_t> Clients(uint32_t network) {
  // Walking on until 0 comes back is what closes the loop inside the network. Left open, the next
  // GetNetworkFirstClient would return 0 with a report, and this function could not be polled in
  // WaitFor.
  std::vector<uint32_t> ids;
  for (uint32_t id = zyr::GetNetworkFirstClient(network); id; id = zyr::GetNetworkNextClient(network)) ids.push_back(id);
  return ids;
}

// Every waiting message as "from:text".
std::vector<std::string> Messages(uint32_t network) {
  // Taking the messages empties the queue, so a message shows up in the result of a single call. A
  // caller that polls has to collect the results itself.
  std::vector<std::string> texts;
  while (const uint32_t message = zyr::GetNetworkMessage(network)) {
    texts.push_back(std::to_string(zyr::GetNetworkMessageFromClient(message)) + ":" +
                    Take(zyr::GetNetworkMessageString(message)));
    zyr::DeleteNetworkMessage(message);
  }
  return texts;
}

// A recipient of 0 means everyone but the sender, and 1 is the host. A client's message to another
// client is relayed by the host.
void Send(uint32_t network, uint32_t to, const char* text) {
  const uint32_t message = zyr::CreateNetworkMessage();
  zyr::AddNetworkMessageString(message, text);
  zyr::SendNetworkMessage(network, to, message);
}

// The three members hold network IDs, with 0 for none. A test that closes one of them itself sets
// it back to 0; whatever is left, also after a failed assertion, is closed by TearDown.
class MultiplayerTest : public zyrtest::NetTest {
 protected:
  void SetUp() override {
    zyrtest::NetTest::SetUp();
    // A skip in the base's SetUp returns from that function alone, so this one has to leave by
    // itself.
    if (IsSkipped()) return;
    ASSERT_TRUE(zyrtest::InTestNetwork());
    // This replaces the default route, so it must stay behind the check that the process is inside
    // the test network.
    zyrtest::ReadyForAnnouncements();
  }
  void TearDown() override {
    // A network whose thread has ended still exists and still has to be closed, so the question is
    // whether it exists and not whether it is active.
    for (uint32_t network : {host, first, second})
      if (network && zyr::GetNetworkExists(network)) zyr::CloseNetwork(network);
  }
  // A host on kGamePort with its latency at 1 ms, and a client joined by address.
  void Host() {
    host = zyr::HostNetwork("game", "host", kGamePort);
    // A failed assertion leaves just this helper. Callers wrap it in ASSERT_NO_FATAL_FAILURE so
    // that the test stops too.
    ASSERT_NE(host, 0u);
    zyr::SetNetworkLatency(host, 1);
    // A client that connects while nothing listens fails for good, as
    // AFailedJoinEndsTheThreadAndKeepsTheID shows, so no test may join before the port is open.
    ASSERT_TRUE(zyrtest::WaitForListener("127.0.0.1", kGamePort));
  }
  // Returns once the client knows its own ID, which comes before the list of the others; a test
  // that needs those waits for them separately. The host is 1, so the first client to join becomes
  // 2 and the next one 3.
  uint32_t Join(const char* name) {
    const uint32_t network = zyr::JoinNetwork("127.0.0.1", kGamePort, name);
    zyr::SetNetworkLatency(network, 1);
    // An EXPECT, because the ASSERT macros do not compile in a function that returns a value.
    EXPECT_TRUE(WaitFor([&] { return zyr::GetNetworkMyClientID(network) != 0; }));
    return network;
  }
  uint32_t host = 0, first = 0, second = 0;
  zyrtest::ReportLog log;
};

// The case with an empty name and both ports 0 breaks two rules and must report the name, which
// shows that the name is checked before the ports. A port of 0 or less counts as unused: -5 with
// -1 gives the "either" report and not the one about the range. The range is tried on both sides
// of its ends, 1024 against 1025 and 65535 against 65536.
TEST_F(MultiplayerTest, HostingChecksItsArgumentsInOrder) {
  struct Case {
    const char* client;
    int port, portv6;
    // Chooses the overload that takes portv6; without it, the case's portv6 is not passed at all.
    bool twoPorts;
    // Null where hosting must succeed.
    const char* report;
  } cases[] = {
      {"host", 1024, 0, false, "Failed to host network, port must be between 1025 and 65535"},
      {"host", 65536, 0, false, "Failed to host network, port must be between 1025 and 65535"},
      {"host", 0, 0, false, "Failed to host network, either port or portv6 must be greater than 0"},
      {"host", -5, -1, true, "Failed to host network, either port or portv6 must be greater than 0"},
      {"host", 0, 1024, true, "Failed to host network, portv6 must be between 1025 and 65535"},
      {"", 0, 0, false, "Failed to host network, client name must be non-zero"},
      {"host", 1025, 0, false, nullptr},
      {"host", 65535, 0, false, nullptr},
      {"host", 0, 30000, true, nullptr},
  };
  for (const Case& c : cases) {
    log.Clear();
    const uint32_t id = c.twoPorts ? zyr::HostNetwork("game", c.client, c.port, c.portv6)
                                   : zyr::HostNetwork("game", c.client, c.port);
    SCOPED_TRACE(std::to_string(c.port) + "/" + std::to_string(c.portv6));
    if (c.report) {
      EXPECT_EQ(id, 0u);
      // The whole log is compared, so a second report for the same call would fail the case as
      // well.
      EXPECT_EQ(log.All(), std::vector<std::string>{c.report});
    } else {
      ASSERT_NE(id, 0u);
      EXPECT_EQ(zyr::GetNetworkMyClientID(id), 1u);
      EXPECT_EQ(zyr::GetNetworkServerID(id), 1u);
      EXPECT_EQ(Take(zyr::GetNetworkServerIP(id)), "");
      EXPECT_TRUE(log.Has("Failed to get server IP, use GetDeviceIP or GetDeviceIPv6 instead"));
      // The ID lives in a local that TearDown does not know, so the network is closed here.
      zyr::CloseNetwork(id);
    }
  }
  EXPECT_EQ(zyr::HostNetwork(nullptr, "host", 2000), 0u);
  EXPECT_EQ(zyr::JoinNetwork("127.0.0.1", 0, "me"), 0u);
  EXPECT_EQ(zyr::JoinNetwork("game", ""), 0u);
  log.Clear();
  // The longest plain IPv6 text has eight groups of four digits and seven colons, 32 + 7 = 39
  // characters. Forty is the first length to be refused.
  EXPECT_EQ(zyr::JoinNetwork(std::string(40, '1').c_str(), 2000, "me"), 0u);
  EXPECT_EQ(log.All(), std::vector<std::string>{"Failed to join network, the server IP must be at most 39 characters"});
}

TEST_F(MultiplayerTest, IPv6OnlyHostingAnnouncesOn45632) {
  // The announcement reaches a listener of the IPv6 group's port, and nothing comes on 45631.
  const uint32_t v4 = zyr::CreateBroadcastListener("anyip4", 45631);
  const uint32_t v6 = zyr::CreateBroadcastListener("anyip6", 45632);
  // An IPv4 port of 0 leaves that family out, so the host is reachable and announced over IPv6
  // alone.
  host = zyr::HostNetwork("six", "host", 0, 30000);
  ASSERT_NE(host, 0u);
  uint32_t message = 0;
  ASSERT_TRUE(WaitFor([&] { return (message = zyr::GetBroadcastMessage(v6)) != 0; }));
  // Reads move forward through the message, so the name has to be taken before the port that
  // follows it.
  EXPECT_EQ(Take(zyr::GetNetworkMessageString(message)), "six");
  EXPECT_EQ(zyr::GetNetworkMessageInteger(message), 30000);
  zyr::DeleteNetworkMessage(message);
  // Asked once the IPv6 announcement is in. Asked right after hosting, it would give 0 even for a
  // host that announces itself on both ports.
  EXPECT_EQ(zyr::GetBroadcastMessage(v4), 0u);
  zyr::DeleteBroadcastListener(v4);
  zyr::DeleteBroadcastListener(v6);
}

TEST_F(MultiplayerTest, JoiningListsTheHostThenEarlierClientsWithTheirVariables) {
  ASSERT_NO_FATAL_FAILURE(Host());
  // Set before anyone joins, so that these values have to come with the list a new client
  // receives.
  zyr::SetNetworkLocalFloat(host, "speed", 1.5f);
  zyr::SetNetworkLocalInteger(host, "lives", 3);
  first = zyr::JoinNetwork("127.0.0.1", kGamePort, "first");
  ASSERT_TRUE(WaitFor([&] { return zyr::GetNetworkMyClientID(first) == 2; }));
  // A client lists itself first and then the others in the order the host sent them: {2, 1} here
  // and {3, 1, 2} for the second client.
  ASSERT_TRUE(WaitFor([&] { return Clients(first) == std::vector<uint32_t>{2, 1}; }));
  // No wait is needed, since a client's variables come together with its entry in the list.
  EXPECT_EQ(zyr::GetNetworkClientFloat(first, 1, "speed"), 1.5f);
  EXPECT_EQ(zyr::GetNetworkClientInteger(first, 1, "lives"), 3);
  EXPECT_EQ(Take(zyr::GetNetworkClientName(first, 1)), "host");
  EXPECT_EQ(Take(zyr::GetNetworkServerIP(first)), "127.0.0.1");
  // This value may still be on its way to the host when the second client joins. It then reaches
  // that client as a later change instead of with the list, so the check below waits for it.
  zyr::SetNetworkLocalInteger(first, "score", 7);

  second = Join("second");
  EXPECT_EQ(zyr::GetNetworkMyClientID(second), 3u);
  ASSERT_TRUE(WaitFor([&] { return Clients(second) == std::vector<uint32_t>{3, 1, 2}; }));
  EXPECT_TRUE(WaitFor([&] { return zyr::GetNetworkClientInteger(second, 2, "score") == 7; }));
  // The first client learns of the second by the new-client code.
  EXPECT_TRUE(WaitFor([&] { return Clients(first) == std::vector<uint32_t>{2, 1, 3}; }));
  EXPECT_EQ(Take(zyr::GetNetworkClientName(first, 3)), "second");
  EXPECT_TRUE(WaitFor([&] { return Clients(host) == std::vector<uint32_t>{1, 2, 3}; }));
  // The host can give the address of a client that connected to it. Its own entry has none, and
  // neither has the host's entry as seen from a client.
  EXPECT_EQ(Take(zyr::GetNetworkClientIP(host, 2)), "127.0.0.1");
  EXPECT_EQ(Take(zyr::GetNetworkClientIP(host, 1)), "");
  EXPECT_EQ(Take(zyr::GetNetworkClientIP(first, 1)), "");
}

TEST_F(MultiplayerTest, JoiningByNameTakesOnlyTheExactName) {
  // The name differs in one capital letter and this host starts first, so a join that ignored case
  // could end up here. Its client count must stay at 1, itself.
  const uint32_t other = zyr::HostNetwork("Game", "wrong", kGamePort + 1);
  ASSERT_NO_FATAL_FAILURE(Host());
  first = zyr::JoinNetwork("game", "first");
  // The client takes its own ID before the list of those already there.
  ASSERT_TRUE(WaitFor([&] { return Clients(first) == std::vector<uint32_t>{2, 1}; }));
  EXPECT_EQ(Take(zyr::GetNetworkClientName(first, 1)), "host");
  EXPECT_EQ(zyr::GetNetworkNumClients(other), 1u);
  zyr::CloseNetwork(other);
}

TEST_F(MultiplayerTest, AFailedJoinEndsTheThreadAndKeepsTheID) {
  // There is no Host() before this, so nothing listens on the port and the connection fails.
  first = zyr::JoinNetwork("127.0.0.1", kGamePort, "first");
  ASSERT_TRUE(WaitFor([&] { return zyr::IsNetworkActive(first) == 0; }));
  EXPECT_TRUE(log.Has("Failed to connect to server IP"));
  // The ID stays valid until CloseNetwork, which lets the game still ask about a network that
  // failed.
  EXPECT_EQ(zyr::GetNetworkExists(first), 1u);
}

TEST_F(MultiplayerTest, SharedVariablesFollowTheirModes) {
  ASSERT_NO_FATAL_FAILURE(Host());
  first = Join("first");
  zyr::SetNetworkLocalFloat(host, "shot", 5.0f, 1);
  // The call that satisfies the condition is also the one read that mode 1 allows, so the next
  // read gives 0.
  ASSERT_TRUE(WaitFor([&] { return zyr::GetNetworkClientFloat(first, 1, "shot") == 5.0f; }));
  EXPECT_EQ(zyr::GetNetworkClientFloat(first, 1, "shot"), 0.0f);  // read once
  // Setting the same value again must send it again in mode 1. In mode 0 an unchanged value does
  // not travel, as the raw peer's test shows.
  zyr::SetNetworkLocalFloat(host, "shot", 5.0f, 1);
  EXPECT_TRUE(WaitFor([&] { return zyr::GetNetworkClientFloat(first, 1, "shot") == 5.0f; }));

  // The type and mode stay those the variable was created with.
  log.Clear();
  zyr::SetNetworkLocalInteger(first, "level", 2);
  // "level" was created as an integer in mode 0, so this call is refused with a report and changes
  // neither its value nor its mode.
  zyr::SetNetworkLocalFloat(first, "level", 9.0f, 1);
  EXPECT_EQ(log.All(), std::vector<std::string>{"Tried to set a float value on a network variable that is not a float"});
  ASSERT_TRUE(WaitFor([&] { return zyr::GetNetworkClientInteger(host, 2, "level") == 2; }));
  EXPECT_EQ(zyr::GetNetworkClientInteger(host, 2, "level"), 2);  // mode 0 reads stay
  EXPECT_EQ(zyr::GetNetworkClientFloat(host, 2, "level"), 0.0f);
  EXPECT_TRUE(log.Has("Tried to get a float value on a network variable that is not a float"));
  EXPECT_EQ(zyr::GetNetworkClientFloat(host, 2, "missing"), 0.0f);
}

TEST_F(MultiplayerTest, UserMessagesTravelThroughTheHostAsRouted) {
  ASSERT_NO_FATAL_FAILURE(Host());
  first = Join("first");
  second = Join("second");
  ASSERT_TRUE(WaitFor([&] { return zyr::GetNetworkNumClients(first) == 3; }));
  Send(first, 0, "all from first");
  Send(second, 2, "to first");
  Send(host, 3, "to second");
  Send(host, 0, "all from host");
  // A message addressed to its own sender is delivered nowhere and is not reported; it must be
  // absent from all three lists.
  Send(first, 2, "to myself");
  Send(first, 1, "to host");
  std::vector<std::string> atHost, atFirst, atSecond;
  WaitFor([&] {
    for (auto [network, into] : {std::pair{host, &atHost}, {first, &atFirst}, {second, &atSecond}})
      for (const std::string& text : Messages(network)) into->push_back(text);
    // Seven deliveries are due: two for "all from first", two for "all from host" and one each for
    // "to first", "to second" and "to host".
    return atHost.size() + atFirst.size() + atSecond.size() >= 7;
  });
  // Gives a surplus message time to surface, such as a broadcast that came back to its sender.
  std::this_thread::sleep_for(100ms);
  for (auto [network, into] : {std::pair{host, &atHost}, {first, &atFirst}, {second, &atSecond}})
    for (const std::string& text : Messages(network)) into->push_back(text);
  // Messages from one sender keep their order; those of different senders may come in either.
  EXPECT_EQ(atHost, (std::vector<std::string>{"2:all from first", "2:to host"}));
  // Sorting removes the order between senders, which is not fixed.
  std::sort(atFirst.begin(), atFirst.end());
  EXPECT_EQ(atFirst, (std::vector<std::string>{"1:all from host", "3:to first"}));
  std::sort(atSecond.begin(), atSecond.end());
  EXPECT_EQ(atSecond, (std::vector<std::string>{"1:all from host", "1:to second", "2:all from first"}));

  log.Clear();
  Send(host, 9, "nobody");
  EXPECT_EQ(log.All(), std::vector<std::string>{"Invalid client ID detected in network SendMessage(), message will be ignored"});
}

TEST_F(MultiplayerTest, KickingDeletingAndLeaving) {
  ASSERT_NO_FATAL_FAILURE(Host());
  first = Join("first");
  second = Join("second");
  // Both must know all three clients first: the host to be able to kick, the second client to have
  // an entry that can be marked.
  ASSERT_TRUE(WaitFor([&] { return zyr::GetNetworkNumClients(host) == 3 && zyr::GetNetworkNumClients(second) == 3; }));
  log.Clear();
  zyr::KickNetworkClient(first, 3);
  zyr::KickNetworkClient(host, 1);
  EXPECT_EQ(log.All(), (std::vector<std::string>{"Only the host can kick clients",
                                                 "You cannot kick yourself off the network, use CloseNetwork instead"}));
  log.Clear();
  zyr::DeleteNetworkClient(host, 2);
  EXPECT_EQ(log.All(), std::vector<std::string>{
                           "Cannot delete a client that is still connected, you must wait for it to disconnect from the server"});

  zyr::KickNetworkClient(host, 2);
  EXPECT_TRUE(WaitFor([&] { return zyr::IsNetworkActive(first) == 0; }));
  EXPECT_TRUE(WaitFor([&] { return zyr::GetNetworkClientDisconnected(second, 2) == 1; }));
  // No wait here: the second client hears of the kick from the host, and the test counts on the
  // host having marked the client before telling the others.
  EXPECT_EQ(zyr::GetNetworkClientDisconnected(host, 2), 1u);
  EXPECT_EQ(zyr::GetNetworkClientDisconnected(first, 3), 1u);  // the kicked one marks the others
  // The same call that was refused above is accepted now that the client is disconnected. It takes
  // effect a little later, hence the wait for the count.
  zyr::DeleteNetworkClient(host, 2);
  EXPECT_TRUE(WaitFor([&] { return zyr::GetNetworkNumClients(host) == 2; }));
  // The remaining client keeps its ID 3; IDs do not close up after a deletion.
  EXPECT_EQ(Clients(host), (std::vector<uint32_t>{1, 3}));

  // A client that leaves by closing is marked at once by the code it sends.
  zyr::CloseNetwork(second);
  second = 0;
  EXPECT_TRUE(WaitFor([&] { return zyr::GetNetworkClientDisconnected(host, 3) == 1; }));
  EXPECT_EQ(zyr::GetNetworkClientDisconnected(host, 77), 1u);  // never used
  log.Clear();
  EXPECT_EQ(zyr::GetNetworkClientUserData(host, 1, 5), 0);
  // There are five slots, 0 to 4. As an unsigned number -1 is 4294967295, so it is refused like
  // any index that is too large, while slot 4 is the last that works.
  zyr::SetNetworkClientUserData(host, 1, uint32_t(-1), 4);
  zyr::SetNetworkClientUserData(host, 1, 4, 44);
  EXPECT_EQ(zyr::GetNetworkClientUserData(host, 1, 4), 44);
  EXPECT_EQ(log.All(), (std::vector<std::string>{"Can only get a maximum of 5 user values from a client",
                                                 "Can only store a maximum of 5 user values in a client"}));
}

TEST_F(MultiplayerTest, TheActiveCountLeavesOutDisconnectedClients) {
  ASSERT_NO_FATAL_FAILURE(Host());
  zyr::cNetwork* atHost = zyr::networkRegistry.GetItem(host);
  first = Join("first");
  second = Join("second");
  ASSERT_TRUE(WaitFor([&] { return zyr::GetNetworkNumClients(host) == 3; }));
  EXPECT_EQ(atHost->GetNumActiveClients(), 3u);
  zyr::CloseNetwork(second);
  second = 0;
  ASSERT_TRUE(WaitFor([&] { return zyr::GetNetworkClientDisconnected(host, 3) == 1; }));
  // The client that left is still listed until DeleteNetworkClient, so the count stays at 3 while
  // the active ones are the host and the first client.
  EXPECT_EQ(atHost->GetNumClients(), 3u);
  EXPECT_EQ(atHost->GetNumActiveClients(), 2u);
  // A network whose thread has ended counts nothing.
  zyr::cNetwork* atFirst = zyr::networkRegistry.GetItem(first);
  // atHost must not be used after this. atFirst stays usable, because the first network has merely
  // stopped and is not closed.
  zyr::CloseNetwork(host);
  host = 0;
  ASSERT_TRUE(WaitFor([&] { return zyr::IsNetworkActive(first) == 0; }));
  EXPECT_EQ(atFirst->GetNumActiveClients(), 0u);
  log.Clear();
  atFirst->Update();
  EXPECT_EQ(log.All(), std::vector<std::string>{"Function cNetwork::Update() not complete"});
}

TEST_F(MultiplayerTest, ClosingTheHostEndsEveryClient) {
  ASSERT_NO_FATAL_FAILURE(Host());
  first = Join("first");
  second = Join("second");
  ASSERT_TRUE(WaitFor([&] { return zyr::GetNetworkNumClients(first) == 3; }));
  zyr::CloseNetwork(host);
  host = 0;
  for (uint32_t network : {first, second}) {
    EXPECT_TRUE(WaitFor([&] { return zyr::IsNetworkActive(network) == 0; }));
    // The marks are set by the time the network turns inactive, so they are read without a wait.
    EXPECT_EQ(zyr::GetNetworkClientDisconnected(network, 1), 1u);
  }
  EXPECT_EQ(zyr::GetNetworkClientDisconnected(first, 3), 1u);
  EXPECT_EQ(zyr::GetNetworkClientDisconnected(second, 2), 1u);
  // The count drops to 0 with the thread, although the questions about single clients above still
  // get their answers.
  EXPECT_EQ(zyr::GetNetworkNumClients(first), 0u);  // the thread has ended
}

TEST_F(MultiplayerTest, ClosingDeliversWhatWasSentBeforeItEachWay) {
  // With it, 200 messages make about 260 kB handed over just before the close, so a close that
  // dropped its queue would lose some of them.
  const std::string padding(1300, 'm');
  for (const bool hostCloses : {true, false}) {
    SCOPED_TRACE(hostCloses ? "the host closes" : "the client closes");
    ASSERT_NO_FATAL_FAILURE(Host());
    first = Join("first");
    ASSERT_TRUE(WaitFor([&] { return zyr::GetNetworkNumClients(host) == 2; }));
    // A reference to the member and not a copy, so that setting it to 0 after the close also keeps
    // TearDown from closing that network again.
    uint32_t& closing = hostCloses ? host : first;
    const uint32_t staying = hostCloses ? first : host;
    const std::string from = hostCloses ? "1:" : "2:";
    log.Clear();
    for (int i = 0; i < 200; ++i) Send(closing, hostCloses ? 2 : 1, (std::to_string(i) + padding).c_str());
    zyr::CloseNetwork(closing);
    closing = 0;
    int inOrder = 0;
    WaitFor([&] {
      // The counter moves only for the message whose number comes next. If 57 were lost, the count
      // would stay at 57 whatever followed, so reaching 200 proves that all came, in order.
      for (const std::string& text : Messages(staying)) inOrder += text == from + std::to_string(inOrder) + padding;
      return inOrder == 200;
    });
    EXPECT_EQ(inOrder, 200);
    EXPECT_EQ(log.All(), std::vector<std::string>{});
    RecordProperty(hostCloses ? "from the host" : "from the client", std::to_string(inOrder) + " of 200");
    zyr::CloseNetwork(staying);
    // Both networks are closed by now; the second round fills the members anew.
    host = first = 0;
  }
}

TEST_F(MultiplayerTest, AnOpenClientLoopReportsAndAnEarlyExitStallsNothing) {
  ASSERT_NO_FATAL_FAILURE(Host());
  first = Join("first");
  ASSERT_TRUE(WaitFor([&] { return zyr::GetNetworkNumClients(host) == 2; }));
  EXPECT_EQ(zyr::GetNetworkFirstClient(host), 1u);
  log.Clear();
  // The refused call does not restart the loop: GetNetworkNextClient below goes on with client 2.
  EXPECT_EQ(zyr::GetNetworkFirstClient(host), 0u);
  EXPECT_EQ(log.All(), std::vector<std::string>{
                           "Failed to GetFirstClient(), GetNextClient() must be called until it returns 0 first."});
  // The loop is left open; the network still takes a new client meanwhile.
  second = Join("second");
  EXPECT_TRUE(WaitFor([&] { return zyr::GetNetworkNumClients(host) == 3; }));
  // The loop covers the clients that were there when it began, so it ends after 2 although client
  // 3 has joined since. The 0 closes it, and the next GetNetworkFirstClient works again.
  EXPECT_EQ(zyr::GetNetworkNextClient(host), 2u);
  EXPECT_EQ(zyr::GetNetworkNextClient(host), 0u);
  EXPECT_EQ(zyr::GetNetworkFirstClient(host), 1u);
  log.Clear();
  zyr::CloseNetwork(host);
  host = 0;
  EXPECT_EQ(log.All(), std::vector<std::string>{"Closed network before completing GetNextClient loop, could cause a crash"});
}

TEST_F(MultiplayerTest, TheLatencyIsKeptBetween1And1000) {
  EXPECT_EQ(zyr::cNetwork().GetLatency(), 15u);
  ASSERT_NO_FATAL_FAILURE(Host());
  const zyr::cNetwork* network = zyr::FindNetwork(host, "no network %d");
  ASSERT_NE(network, nullptr);
  struct Case {
    // Values are limited as unsigned numbers, so 0 rises to 1 while 0xFFFFFFFF drops to 1000.
    uint32_t set, kept;
  } cases[] = {{0, 1}, {1, 1}, {15, 15}, {1000, 1000}, {1001, 1000}, {5000, 1000}, {0xFFFFFFFF, 1000}};
  for (const Case& c : cases) {
    zyr::SetNetworkLatency(host, c.set);
    EXPECT_EQ(network->GetLatency(), c.kept) << "set " << c.set;
  }
  log.Clear();
  zyr::SetNetworkLatency(12345, 5);
  EXPECT_EQ(log.All(), std::vector<std::string>{"Failed to set network latency, Network ID 12345 does not exist"});
}

// ---------------------------------------------------------------------------------------------
// The raw-protocol peer

// The peer reads until a variable change and a user message have come, then for another
// graceSeconds to see whatever else would follow them.
nlohmann::json RunPeer(double graceSeconds) {
  const std::string command = std::string("python3 ") + ZYR_NET_TEST_FOLDER + "/multiplayer_peer.py " +
                              std::to_string(kGamePort) + " " + std::to_string(graceSeconds);
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
    pclose(pipe);
  }
  // With exceptions turned off, output that is not JSON, or none because the script did not start,
  // gives a discarded value, which the caller must test for.
  return nlohmann::json::parse(output, nullptr, false);
}

TEST_F(MultiplayerTest, ARawPeerSeesTheProtocolByteForByte) {
  ASSERT_NO_FATAL_FAILURE(Host());  // the peer starts only once the host listens
  zyr::SetNetworkLocalInteger(host, "lives", 3);
  // Written on the peer's thread and read here only after the block has joined that thread, so it
  // needs no lock.
  nlohmann::json seen;
  {
    // Joined when the block is left, also by a failed assertion.
    std::jthread peer([&] { seen = RunPeer(0.5); });
    // From here on a change has to travel as an event of its own. Made before the peer was in, it
    // would be part of the handshake.
    ASSERT_TRUE(WaitFor([&] { return zyr::GetNetworkNumClients(host) == 2; }));
    // Same value twice in mode 0: nothing travels; a new value travels once.
    zyr::SetNetworkLocalInteger(host, "lives", 3);
    // Longer than many ticks of the host at its latency of 1 ms, so an unchanged 3 that was sent
    // by mistake would go out before the 4 replaces it.
    std::this_thread::sleep_for(50ms);
    zyr::SetNetworkLocalInteger(host, "lives", 4);
    zyr::SetNetworkLocalInteger(host, "lives", 4);
    Send(host, 0, "hi");
  }
  ASSERT_FALSE(seen.is_discarded());

  // accepted 1, ID 2, one client: ID 1 "host" with "lives" (type 0 before mode 0) = 3.
  EXPECT_EQ(seen["handshake"], "01000000" "02000000" "01000000" "01000000" "04000000" "686f7374"
                               "01000000" "05000000" "6c69766573" "00000000" "00000000" "03000000");
  // Code 3 brings variable changes and code 5 user messages; both are collected so that they can
  // be counted. Code 0 may come any number of times, so it is checked on the spot.
  std::vector<nlohmann::json> changes, messages;
  for (const auto& event : seen["events"]) {
    if (event["code"] == 3) changes.push_back(event);
    if (event["code"] == 5) messages.push_back(event);
    if (event["code"] == 0) {
      EXPECT_EQ(event["table"][0], nlohmann::json::array({1, 0.0}));
    }
  }
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0]["owner"], 1);
  // The change carries a number for the variable instead of its name: 0 is "lives", the only one
  // the host has, and 4 is its new value.
  EXPECT_EQ(changes[0]["entries"], nlohmann::json::parse("[[0, 4]]"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["from"], 1);
  // A string travels as its length in four bytes, lowest first, and then its characters: 2, then
  // "hi".
  EXPECT_EQ(messages[0]["data"], "02000000" "6869");

  // Its variable arrived, and its message carries the connection's ID, not the forged 99.
  EXPECT_TRUE(WaitFor([&] { return zyr::GetNetworkClientFloat(host, 2, "speed") == 2.5f; }));
  // The peer's process has ended by now, so the host must keep the variable and the waiting
  // message of a client that is gone.
  uint32_t message = 0;
  ASSERT_TRUE(WaitFor([&] { return (message = zyr::GetNetworkMessage(host)) != 0; }));
  EXPECT_EQ(zyr::GetNetworkMessageFromClient(message), 2u);
  EXPECT_EQ(zyr::GetNetworkMessageByte(message), uint32_t('a'));
  zyr::DeleteNetworkMessage(message);
}

TEST_F(MultiplayerTest, ASilentOrStalledConnectionFreezesNoOne) {
  ASSERT_NO_FATAL_FAILURE(Host());
  first = Join("first");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(kGamePort);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  auto open = [&] {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_EQ(connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return s;
  };
  // One connection never sends its name; it is dropped after the wait for names.
  const int silent = open();
  second = Join("second");
  // The host and two clients make 3; the silent connection is not counted, as it has given no
  // name.
  ASSERT_TRUE(WaitFor([&] { return zyr::GetNetworkNumClients(host) == 3; }));
  // Another joins, then stops in the middle of a user message.
  const int stalled = open();
  const char join[] = "\x05\0\0\0stall";
  // Four bytes of length and five of name make 9. The array is one byte longer because of its
  // closing zero, which must not be sent.
  send(stalled, join, 9, 0);
  ASSERT_TRUE(WaitFor([&] { return zyr::GetNetworkNumClients(host) == 4; }));
  const char half[] = "\x05\0\0\0\x09\0\0\0";
  // These 8 bytes begin with 5, the code of a user message, and the rest of that message does not
  // follow.
  send(stalled, half, 8, 0);
  // The host drops the stalled one only seconds after its first bytes; a host that waited for the
  // rest would relay nothing before it had dropped it (and marked it in the same tick).
  Send(first, 0, "still moving");
  EXPECT_TRUE(WaitFor([&] { return !Messages(second).empty(); }));
  EXPECT_EQ(zyr::GetNetworkClientDisconnected(host, 4), 0u);
  EXPECT_TRUE(WaitFor([&] { return zyr::GetNetworkClientDisconnected(host, 4) == 1; }));
  char byte;
  // A recv of 0 means that the host has closed the connection. While it is open with nothing to
  // read, the call gives -1 at once and the wait goes on.
  EXPECT_TRUE(WaitFor([&] { return recv(silent, &byte, 1, MSG_DONTWAIT) == 0; }));
  close(silent);
  close(stalled);
}

}  // namespace

// The network's thread writes the server's address as it connects while the game may ask for it.
TEST_F(MultiplayerTest, TheServerAddressCanBeAskedForWhileTheClientJoins) {
  ASSERT_NO_FATAL_FAILURE(Host());
  // Not through Join(), which would return only after the moment this test is about.
  first = zyr::JoinNetwork("127.0.0.1", kGamePort, "first");
  // Asked without a pause, so that a question falls between the connect and the handshake.
  for (auto end = Clock::now() + 30s; zyr::GetNetworkMyClientID(first) == 0 && Clock::now() < end;) {
    const std::string address = Take(zyr::GetNetworkServerIP(first));
    // An address caught half written would be neither empty nor complete, and would fail here.
    ASSERT_TRUE(address.empty() || address == "127.0.0.1") << address;
  }
  EXPECT_EQ(Take(zyr::GetNetworkServerIP(first)), "127.0.0.1");
}
