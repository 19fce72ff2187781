// The Winsock layer's own behaviour on the loopback of the test network: closing from another
// thread, oversized and empty datagrams.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "support/net_namespace.h"

#include <winapi/winapi.h>

using namespace std::chrono_literals;
using namespace winapi;

namespace {

// Runs the winapi socket calls over loopback. One test blocks an accept and a recv in threads of
// their own and closes both sockets from the main thread. The other queues an oversized and then
// an empty datagram on one socket and checks what recvfrom and FIONREAD report for each in turn.
class WinsockTest : public zyrtest::NetTest {};

// Takes the port in host order; inet_addr already returns network order, so the address is not
// converted again.
SOCKADDR_IN Loopback(uint16_t port) {
  SOCKADDR_IN address{};
  address.sin_family = AF_INET;
  address.sin_port = winapi::htons(port);
  address.sin_addr.s_addr = winapi::inet_addr("127.0.0.1");
  return address;
}

TEST_F(WinsockTest, ClosingFromAnotherThreadWakesBlockedCalls) {
  const SOCKET listening = winapi::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  const SOCKADDR_IN address = Loopback(46200);
  ASSERT_EQ(winapi::bind(listening, reinterpret_cast<const SOCKADDR*>(&address), sizeof address), 0);
  ASSERT_EQ(winapi::listen(listening, 5), 0);
  const SOCKET receiving = winapi::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  const SOCKADDR_IN udp = Loopback(46201);
  ASSERT_EQ(winapi::bind(receiving, reinterpret_cast<const SOCKADDR*>(&udp), sizeof udp), 0);
  // Zero differs from INVALID_SOCKET, so the later check passes only if accept stored its failure.
  SOCKET accepted = 0;
  int received = 0;
  std::thread accepter([&] { accepted = winapi::accept(listening, nullptr, nullptr); });
  std::thread receiver([&] {
    char byte;
    received = winapi::recv(receiving, &byte, 1, 0);
  });
  // Gives both threads time to block in their calls before the sockets are closed.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(closesocket(listening), 0);
  EXPECT_EQ(closesocket(receiving), 0);
  // A call that the close did not wake would hang the test here. The joins must also precede the
  // second closesocket, which expects the handle to be gone.
  accepter.join();
  receiver.join();
  EXPECT_EQ(accepted, INVALID_SOCKET);
  EXPECT_LE(received, 0);
  EXPECT_EQ(closesocket(listening), SOCKET_ERROR);  // the last call's return closed it
}

TEST_F(WinsockTest, DatagramsTooLargeForTheBufferFailAndEmptyOnesShowAsWaiting) {
  const SOCKET a = winapi::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  const SOCKET b = winapi::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  const SOCKADDR_IN to = Loopback(46202);
  ASSERT_EQ(winapi::bind(b, reinterpret_cast<const SOCKADDR*>(&to), sizeof to), 0);
  // Only the first byte is 1, which marks the start of the datagram.
  char big[2000] = {1};
  ASSERT_EQ(winapi::sendto(a, big, sizeof big, 0, reinterpret_cast<const SOCKADDR*>(&to), sizeof to), int(sizeof big));
  ASSERT_EQ(winapi::sendto(a, big, 0, 0, reinterpret_cast<const SOCKADDR*>(&to), sizeof to), 0);
  // Lets both datagrams arrive; they are read in the order sent.
  std::this_thread::sleep_for(50ms);
  char buffer[1400];
  SOCKADDR_STORAGE from;
  int length = sizeof from;
  // 2000 bytes do not fit in 1400. The failed read still consumes the datagram, leaving the empty
  // one next.
  EXPECT_EQ(winapi::recvfrom(b, buffer, sizeof buffer, 0, reinterpret_cast<SOCKADDR*>(&from), &length), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEMSGSIZE);
  EXPECT_EQ(buffer[0], 1);  // the buffer holds the datagram's start
  // An empty datagram counts as 1 waiting byte, so a caller that polls before reading notices it.
  winapi::u_long waiting = 0;
  EXPECT_EQ(ioctlsocket(b, FIONREAD, &waiting), 0);
  EXPECT_EQ(waiting, 1u);
  // recvfrom overwrites length with the size of the sender's address, so it is set again before
  // each call.
  length = sizeof from;
  // Zero here means an empty datagram, not a closed connection.
  EXPECT_EQ(winapi::recvfrom(b, buffer, sizeof buffer, 0, reinterpret_cast<SOCKADDR*>(&from), &length), 0);
  EXPECT_EQ(ioctlsocket(b, FIONREAD, &waiting), 0);
  EXPECT_EQ(waiting, 0u);
  closesocket(a);
  closesocket(b);
}

}  // namespace
