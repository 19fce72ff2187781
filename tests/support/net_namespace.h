// The network of the net tests: a private network namespace that the test program makes for
// itself, with the loopback up and the test interface "zyrtest0" holding 192.0.2.1/24 and
// 2001:db8::1/64 (documentation ranges). Nothing reaches the machine's own network.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyrtest {

// Enters the namespace once per process, on the calling thread (threads started later inherit
// it); an empty text when the program runs inside it, else why it cannot.
const std::string& EnterTestNetwork();
// True only inside the program's own namespace: one that differs from PID 1's and from the one
// the program started in, and holds the test interface.
bool InTestNetwork();

// A fixture for tests that need the namespace: they skip, never run in the machine's namespace,
// when it cannot be made (no root, no namespaces).
class NetTest : public testing::Test {
 protected:
  void SetUp() override;
};

// A program run inside the namespace, killed (by its process ID) when the object goes, and by
// the kernel when the thread that started it ends.
class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& argv);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  int Pid() const { return pid_; }

 private:
  int pid_ = -1;
};

// Waits up to 30 s until something listens for TCP connections on the IPv4 address and port,
// without connecting: a server that takes one connection keeps it for the test.
bool WaitForListener(const char* address, int port);
// Waits up to 30 s until a listener on the port has taken all of the connections made to it
// from the kernel: as many are established on the port, and none waits to be accepted.
bool WaitForAccepted(int port, int connections);

}  // namespace zyrtest
