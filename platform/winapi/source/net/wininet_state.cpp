/*
 * Reports a connection when some interface other than the loopback is up, running and holds an
 * IPv4 or IPv6 address; it reads only the local interface list, so TRUE does not mean that a host
 * can be reached.
 */
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <winapi/winapi_wininet.h>

namespace winapi {

BOOL InternetGetConnectedState(DWORD* flags, DWORD) {
  bool connected = false;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) == 0) {
    for (const ifaddrs* entry = interfaces; entry && !connected; entry = entry->ifa_next) {
      const bool addressed =
          entry->ifa_addr && (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
      const unsigned up = IFF_UP | IFF_RUNNING;
      connected = addressed && (entry->ifa_flags & up) == up && !(entry->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(interfaces);
  }
  if (flags) *flags = connected ? INTERNET_CONNECTION_LAN : 0;
  return connected ? TRUE : FALSE;
}

}  // namespace winapi
