// File transfer on the loopback of the test network: the engine's receiver against a Python
// sender (honest and malicious), the broadcaster against a Python receiver, and the sweep of
// finished senders.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "files/cfile.h"
#include "network/cfilebroadcaster.h"
#include "network/cfilereceiver.h"
#include "network/cfilesender.h"
#include "net_reports.h"
#include "net_announcements.h"
#include "support/net_namespace.h"
#include "tcp_peer.h"
#include "zyr.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Runs transfers over fixed loopback ports, with a Python script or a silent TCP peer on one end
// and the engine's classes on the other. In the receiver tests, Receive starts the script, waits
// until it listens, connects, starts the receiver's thread, reads which files were asked for and
// joins, so results are final when the test checks them. The broadcaster tests either serve a
// scripted receiver or add senders by hand and sweep them. The fixture gives every test an emptied
// write folder and a log of the engine's reports, which several tests compare in full.
constexpr int kTransferPort = 47200;

// A Python file peer; the first line it prints is read by Line, the result by Result.
class FilePeer {
 public:
  // The command goes through a shell, which takes the JSON as one argument inside single quotes.
  // Double quotes and backslashes pass unchanged, but the argument must not contain a single
  // quote.
  FilePeer(const char* mode, const nlohmann::json& argument) {
    const std::string command = std::string("python3 ") + ZYR_NET_TEST_FOLDER + "/file_peer.py " + mode + " " +
                                std::to_string(kTransferPort) + " '" + argument.dump() + "'";
    m_pipe = popen(command.c_str(), "r");
  }
  // pclose waits for the script to exit, so no peer outlives its object and holds the port into
  // the next case.
  ~FilePeer() {
    if (m_pipe) pclose(m_pipe);
  }
  // The newline is kept, and an ended script gives an empty string.
  std::string Line() {
    char buffer[65536];
    return m_pipe && fgets(buffer, sizeof buffer, m_pipe) ? std::string(buffer) : std::string();
  }
  // With exceptions off, a missing or broken line parses to a discarded value, which compares
  // unequal to the expected array.
  nlohmann::json Result() { return nlohmann::json::parse(Line(), nullptr, false); }

 private:
  FILE* m_pipe = nullptr;
};

class FileTransferTest : public zyrtest::NetTest {
 protected:
  void SetUp() override {
    zyrtest::NetTest::SetUp();
    // The base SetUp may skip the test; the folder must then stay untouched and no announcement
    // setup may run.
    if (IsSkipped()) return;
    ASSERT_TRUE(zyrtest::InTestNetwork()) << "announcements run only inside the test network";
    zyrtest::ReadyForAnnouncements();
    zyr::CreateWritePath();
    char* path = zyr::GetWritePath();
    folder = path;
    // The path is copied into folder first, because this call releases the engine's string.
    zyr::DeleteString(path);
    // Each test starts from an empty write folder, whatever an earlier test of the process left.
    fs::remove_all(folder);
    // The sweep above removes the folder itself as well, so it has to be made again.
    fs::create_directories(folder);
  }
  void Write(const std::string& name, const std::string& bytes, int32_t time) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    // The temporary stream is already closed here. Setting the time before the write would let the
    // write replace it.
    zyr::cFile::SetModifiedTime(name.c_str(), time);
  }
  // Runs the receiver against the sender's offer; the indices the sender was asked for.
  nlohmann::json Receive(const nlohmann::json& offer, zyr::cFileReceiver& receiver) {
    FilePeer sender("send", offer);
    // This line means the script accepts connections; connecting earlier could be refused.
    EXPECT_EQ(sender.Line(), "listening\n");
    EXPECT_TRUE(receiver.Connect("127.0.0.1", kTransferPort, 3000));
    receiver.ZYRThread::Start();
    nlohmann::json wanted = sender.Result();
    // Joining before the return makes the written files and the success flag final for the caller.
    receiver.Join();
    return wanted;
  }
  fs::path folder;
  zyrtest::ReportLog log;
};

TEST_F(FileTransferTest, TheReceiverAsksOnlyForMissingOlderOrResizedFilesItMayWrite) {
  const int32_t t = 1700000000;
  // The offer has size 4 and time t for all four files. An equal file and a newer one of equal
  // size are kept; an older one is fetched, and so is one of another size, even though its 3 bytes
  // are newer.
  Write("same.txt", "xxxx", t);
  Write("older.txt", "xxxx", t - 100);
  Write("resized.txt", "xxx", t + 100);
  Write("newer.txt", "xxxx", t + 100);
  const nlohmann::json offer = nlohmann::json::parse(R"([
    {"name": "same.txt", "size": 4, "time": 1700000000},
    {"name": "older.txt", "size": 4, "time": 1700000000},
    {"name": "resized.txt", "size": 4, "time": 1700000000},
    {"name": "newer.txt", "size": 4, "time": 1700000000},
    {"name": "new.txt", "size": 5, "time": 1700000000, "data": "hello"},
    {"name": "", "size": 4, "time": 0},
    {"name": "zero.txt", "size": 0, "time": 0},
    {"name": "/Plugins/a.dll", "size": 4, "time": 0},
    {"name": "/Plugins/x_Windows64.dll", "size": 4, "time": 0},
    {"name": "plugins\\b.dll", "size": 4, "time": 0},
    {"name": "sub/Plugins/c.txt", "size": 4, "time": 0},
    {"name": "raw:/tmp/zyr_raw.txt", "size": 4, "time": 0},
    {"name": "../up.txt", "size": 4, "time": 0},
    {"name": "c:x.txt", "size": 4, "time": 0}
  ])");
  zyr::cFileReceiver receiver;
  // Indices count from 0: 1 is older, 2 resized, 4 missing, and 10 has its Plugins folder below
  // another folder. Refused are the empty name, the size 0, a leading plugins folder in either
  // case or slash style, and the raw, upward and drive paths.
  EXPECT_EQ(Receive(offer, receiver), nlohmann::json::parse("[1, 2, 4, 10]"));
  EXPECT_TRUE(receiver.GetSuccess());
  EXPECT_EQ(receiver.GetProgress(), 100.0f);
  std::string text;
  std::getline(std::ifstream(folder / "new.txt"), text);
  EXPECT_EQ(text, "hello");
  EXPECT_EQ(fs::file_size(folder / "resized.txt"), 4u);
  int32_t time = 0;
  EXPECT_TRUE(zyr::cFile::GetModifiedTime("older.txt", time));
  // A received file takes the offered time, so the same offer would not ask for it again.
  EXPECT_EQ(time, t);
  EXPECT_TRUE(fs::exists(folder / "sub/Plugins/c.txt"));
  EXPECT_FALSE(fs::exists("/tmp/zyr_raw.txt"));
}

TEST_F(FileTransferTest, AMaliciousSenderWritesNothingBeyondTheWantedFiles) {
  // Each entry offers a plain a.txt, so the receiver asks for index 0; the deceit comes later, in
  // the name or the bytes sent.
  struct Case {
    const char* what;
    const char* entry;
  } cases[] = {
      {"another name", R"({"name": "a.txt", "size": 4, "time": 0, "as": "evil.txt"})"},
      {"a path upwards", R"({"name": "a.txt", "size": 4, "time": 0, "as": "../evil.txt"})"},
      {"a raw path", R"({"name": "a.txt", "size": 4, "time": 0, "as": "raw:/tmp/evil.txt"})"},
      {"more bytes", R"({"name": "a.txt", "size": 4, "time": 0, "extra": "EVILEVIL"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file must be missing at the start, or it might not be asked for.
    fs::remove(folder / "a.txt");
    zyr::cFileReceiver receiver;
    EXPECT_EQ(Receive(nlohmann::json::array({nlohmann::json::parse(c.entry)}), receiver), nlohmann::json::parse("[0]"));
    EXPECT_FALSE(receiver.GetSuccess());
    // A failed transfer leaves no partial file, not even under the permitted name.
    EXPECT_FALSE(fs::exists(folder / "a.txt"));
    EXPECT_FALSE(fs::exists(folder / "evil.txt"));
    EXPECT_FALSE(fs::exists(folder.parent_path() / "evil.txt"));
    EXPECT_FALSE(fs::exists("/tmp/evil.txt"));
  }
}

TEST_F(FileTransferTest, TheBroadcasterServesEachReceiverWithASender) {
  Write("f0.txt", "zero", 1);
  Write("f1.txt", "one", 1);
  Write("f2.txt", "two", 1);
  // Drops reports from the setup, since the whole log is compared below.
  log.Clear();
  zyr::cFileBroadcaster broadcaster(3, "files", kTransferPort, 45700);
  broadcaster.Start();
  // A refused start leaves the broadcaster open, so files can still be added and it can start
  // later.
  EXPECT_EQ(log.All(), std::vector<std::string>{"Failed to start file broadcaster, no files have been added"});
  for (const char* name : {"f0.txt", "f1.txt", "f2.txt"}) EXPECT_TRUE(broadcaster.AddFile(name));
  // The first constructor argument, 3, is the limit on files.
  EXPECT_FALSE(broadcaster.AddFile("f3.txt"));
  broadcaster.Start();
  ASSERT_TRUE(zyrtest::WaitForListener("127.0.0.1", kTransferPort));
  EXPECT_FALSE(broadcaster.AddFile("late.txt"));
  // Index 7 of 3 is taken as 0.
  nlohmann::json got = FilePeer("receive", nlohmann::json::parse("[7, 2]")).Result();
  // Each entry holds index, name and size in bytes.
  EXPECT_EQ(got["offer"], nlohmann::json::parse(R"([[0, "f0.txt", 4], [1, "f1.txt", 3], [2, "f2.txt", 3]])"));
  EXPECT_EQ(got["files"], nlohmann::json::parse(R"([["f0.txt", "zero"], ["f2.txt", "two"]])"));
  // The count can lag behind the receiver's result, so it is polled, with a limit against hanging.
  const auto end = Clock::now() + 30s;
  while (broadcaster.GetCompletedTransfers() < 1 && Clock::now() < end) std::this_thread::sleep_for(10ms);
  // The listener probe's own connection, closed at once, may also have had its sender finish.
  EXPECT_GE(broadcaster.GetCompletedTransfers(), 1);
  EXPECT_LE(broadcaster.GetCompletedTransfers(), 2);
  EXPECT_EQ(log.All(), (std::vector<std::string>{"Failed to start file broadcaster, no files have been added",
                                                 "Added too many files to file broadcaster",
                                                 "Cannot add file to file broadcaster once it has started"}));
}

TEST_F(FileTransferTest, TheSweepRemovesOnlyFinishedSendersAndProgressReaches100) {
  Write("f0.txt", "zero", 1);
  zyrtest::TcpPeer silent(kTransferPort);  // accepts, then never answers the offer
  // This broadcaster is not started; the test calls the sweep itself.
  zyr::cFileBroadcaster broadcaster(1, "files", kTransferPort + 1, 45700);
  std::vector<zyr::cFileSender*> running;
  for (int i = 0; i < 5; ++i) {
    auto* sender = new zyr::cFileSender(1);
    sender->AddFile("f0.txt");
    // Senders 0, 2 and 4 are never started and count as finished, so the sweep takes 5 senders
    // down to 2 and counts 3 completed. Only pointers to the running ones are kept, as the swept
    // ones must not be used again.
    if (i == 1 || i == 3) {
      sender->Connect("127.0.0.1", kTransferPort, 3000);
      sender->ZYRThread::Start();
      ASSERT_TRUE(silent.Accept());
      running.push_back(sender);
    }
    broadcaster.AddSender(sender);
  }
  EXPECT_EQ(broadcaster.GetNumSenders(), 5u);
  broadcaster.RemoveFinished();
  EXPECT_EQ(broadcaster.GetNumSenders(), 2u);
  EXPECT_EQ(broadcaster.GetCompletedTransfers(), 3);
  zyr::ZYRString names[4], files[4];
  float progress[4];
  // The arrays have room for 4, but the two remaining senders fill just the first two slots.
  EXPECT_EQ(broadcaster.GetSenders(4, names, files, progress), 2u);
  EXPECT_STREQ(names[0].GetStr(), "Unknown");
  EXPECT_STREQ(files[0].GetStr(), "f0.txt");
  // All are told to stop before any is joined, so they wind down together.
  for (zyr::cFileSender* sender : running) sender->Stop();
  for (zyr::cFileSender* sender : running) sender->Join();
  // Progress of 100 means that the sender has ended, not that its file arrived.
  for (zyr::cFileSender* sender : running) EXPECT_EQ(sender->GetProgress(), 100.0f);
}

TEST_F(FileTransferTest, RefusedCallsReport) {
  zyr::cFileSender sender(1);
  zyr::cFileReceiver receiver;
  log.Clear();
  // The write folder is empty, so adding a file does not require it to exist.
  EXPECT_TRUE(sender.AddFile("a"));
  EXPECT_FALSE(sender.AddFile("b"));
  EXPECT_FALSE(sender.Connect(std::string(40, '1').c_str(), 1, 100));
  EXPECT_FALSE(receiver.Connect("", 1, 100));
  EXPECT_FALSE(receiver.SetSender(nullptr, true));
  EXPECT_EQ(log.All(), (std::vector<std::string>{"Added too many files to file sender",
                                                 "Failed to connect file sender, invalid IP address",
                                                 "Failed to connect file receiver, invalid IP address",
                                                 "Failed to set sender for file receiver, invalid pointer"}));
}

}  // namespace
