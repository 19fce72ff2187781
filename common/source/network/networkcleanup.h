// The networking part of the engine's clean-up.
#pragma once

namespace zyr {

// Deletes every registered broadcast listener, socket, socket listener and UDP listener, and
// empties their registries. Network messages stay.
void DeleteAllNetworkSockets();
// Every registered network, closed as CloseNetwork does (clean-up).
void DeleteAllNetworks();
// Every registered network message (the master reset's step).
void DeleteAllNetworkMessages();

}  // namespace zyr
