// The length of the protocol message at the front of a connection's received bytes, so that a
// network tick reads a message only once all of it has arrived and never waits on a peer. A
// message that breaks a cap (variables, name bytes, clients listed, user-message bytes) cannot
// be skipped safely and ends its connection.
#pragma once

#include <cstdint>

namespace zyr {

inline constexpr int64_t kFrameIncomplete = 0;
inline constexpr int64_t kFrameBroken = -1;

// Each gives the whole message's byte length, kFrameIncomplete while bytes are missing, or
// kFrameBroken for a message beyond a cap.
int64_t FrameToHost(const char* bytes, uint32_t count);    // from a client to the host
int64_t FrameToClient(const char* bytes, uint32_t count);  // from the host to a client
int64_t FrameClientName(const char* bytes, uint32_t count);  // the handshake's client name

}  // namespace zyr
