/*
 * Reads the packets leaving this network namespace from a raw packet socket and picks out the few
 * header fields the tests ask about. The constructor opens the socket, the kernel queues packets
 * on it, and Take empties that queue into Packet values that no longer depend on the socket.
 * Packet's methods parse the stored bytes on demand, and DestinationPort relies on TransportHeader
 * for the length check.
 */
#include "support/packet_capture.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace zyrtest {

uint8_t PacketCapture::Packet::Transport() const {
  const size_t at = ipv6 ? 6 : 9;
  return bytes.size() > at ? uint8_t(bytes[at]) : 0;
}

const uint8_t* PacketCapture::Packet::TransportHeader() const {
  const size_t header = ipv6 ? 40 : bytes.empty() ? 0 : (uint8_t(bytes[0]) & 0x0F) * 4;
  // Eight bytes past the IP header cover the ports of TCP and UDP. An IPv4 first byte of 0x45
  // gives 5 * 4 = 20, so at least 28 bytes are needed.
  return header && bytes.size() >= header + 8 ? reinterpret_cast<const uint8_t*>(bytes.data()) + header : nullptr;
}

uint16_t PacketCapture::Packet::DestinationPort() const {
  const uint8_t* header = TransportHeader();
  return header ? uint16_t(header[2] << 8 | header[3]) : 0;
}

PacketCapture::PacketCapture()
    : socket_(socket(AF_PACKET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, htons(ETH_P_ALL))) {
  const int on = 1;
  if (socket_ < 0 || setsockopt(socket_, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on) != 0)
    ADD_FAILURE() << "cannot capture packets: " << std::strerror(errno);
}

PacketCapture::~PacketCapture() {
  if (socket_ >= 0) close(socket_);
}

std::vector<PacketCapture::Packet> PacketCapture::Take() {
  std::vector<Packet> packets;
  for (;;) {
    char data[2048];
    char control[CMSG_SPACE(sizeof(timespec))];
    // The kernel overwrites the name and control lengths, so they are set afresh for every packet.
    sockaddr_ll from{};
    iovec part{data, sizeof data};
    msghdr message{};
    message.msg_name = &from;
    message.msg_namelen = sizeof from;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t length = recvmsg(socket_, &message, 0);
    // The socket does not block: an empty queue makes recvmsg fail, which ends the loop.
    if (length < 0) break;
    // A packet sent to this machine comes back as received too; only the sending is kept.
    if (from.sll_pkttype != PACKET_OUTGOING) continue;
    timespec stamp{};
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
      if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
    packets.push_back({double(stamp.tv_sec) + double(stamp.tv_nsec) * 1e-9, ntohs(from.sll_protocol) == ETH_P_IPV6,
                       std::string(data, size_t(length))});
  }
  return packets;
}

}  // namespace zyrtest
