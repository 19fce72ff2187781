// The networking part of the engine's clean-up.
#pragma once

namespace zyr {

// Deletes every registered socket, socket listener, broadcast listener and UDP listener, and
// empties their registries. Network messages stay.
void DeleteAllNetworkSockets();

}  // namespace zyr
