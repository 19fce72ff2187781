// The test network: the program runs in a namespace of its own, and nothing starts outside it.
#include <sched.h>

#include <thread>

#include "support/net_namespace.h"

using zyrtest::NetTest;

TEST_F(NetTest, OutsideTheNamespaceNothingStarts) {
  // A thread in a namespace of its own without the test interface stands for a program that
  // never made the test network.
  ASSERT_TRUE(zyrtest::InTestNetwork());
  bool inside = true;
  int pid = 0;
  std::thread outside([&] {
    if (unshare(CLONE_NEWNET) != 0) return;
    inside = zyrtest::InTestNetwork();
    zyrtest::ChildProcess child({"true"});
    pid = child.Pid();
  });
  outside.join();
  EXPECT_FALSE(inside);
  EXPECT_EQ(pid, -1);
}
