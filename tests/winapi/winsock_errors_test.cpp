// Winsock's error codes for the system's errno values, and its start-up count.
#include <gtest/gtest.h>

#include <cerrno>

#include <winapi/test.h>
#include <winapi/winapi.h>

using namespace winapi;

TEST(WinsockErrors, ErrnoValuesMapToWinsockCodes) {
  const struct {
    int error;
    int code;
  } cases[] = {
      {EAGAIN, 10035},       {EINPROGRESS, 10035},  {EALREADY, 10037},     {ENOTSOCK, 10038},
      {EMSGSIZE, 10040},     {EADDRINUSE, 10048},   {EADDRNOTAVAIL, 10049}, {ENETUNREACH, 10051},
      {ECONNABORTED, 10053}, {ECONNRESET, 10054},   {EPIPE, 10054},        {ENOTCONN, 10057},
      {ETIMEDOUT, 10060},    {ECONNREFUSED, 10061}, {EHOSTUNREACH, 10065}, {EINVAL, 10022},
      {EINTR, 10004},        {EACCES, 10013},
  };
  for (const auto& c : cases) EXPECT_EQ(test::WinsockErrorForErrno(c.error), c.code) << c.error;
}

TEST(WinsockErrors, StartUpsAndCleanUpsPair) {
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
  EXPECT_EQ(WSACleanup(), 0);
  // The engine's start-up may hold its own; clean-ups beyond every start-up fail.
  while (WSACleanup() == 0) {
  }
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  EXPECT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
}

TEST(WinsockErrors, ClosedSocketsAreRefused) {
  const SOCKET s = winapi::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  ASSERT_NE(s, INVALID_SOCKET);
  EXPECT_EQ(closesocket(s), 0);
  EXPECT_EQ(closesocket(s), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  // A new socket never takes the number of a closed one.
  const SOCKET next = winapi::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  EXPECT_NE(next, s);
  char byte;
  EXPECT_EQ(winapi::recv(s, &byte, 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  closesocket(next);
}
