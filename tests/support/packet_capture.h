// Captures the packets that the interfaces of the test network send. The kernel hands each packet
// to the capture inside the call that sends it: once a send, a refused connect or a broadcast has
// returned, its packets are there to take, however busy the machine is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zyrtest {

class PacketCapture {
 public:
  struct Packet {
    double time;        // seconds since the epoch, stamped as the packet went out
    bool ipv6;
    std::string bytes;  // from the IP header on
    uint8_t Transport() const;  // the IPv4 protocol or IPv6 next header
    const uint8_t* TransportHeader() const;  // null when too short for the ports
    uint16_t DestinationPort() const;  // TCP and UDP
  };

  // Captures from now on; a failure to open the capture fails the test.
  PacketCapture();
  ~PacketCapture();
  PacketCapture(const PacketCapture&) = delete;
  PacketCapture& operator=(const PacketCapture&) = delete;

  // The packets sent since the last call, in the order they went out.
  std::vector<Packet> Take();

 private:
  int socket_ = -1;
};

}  // namespace zyrtest
