/*
 * Clears the broadcast, socket, socket-listener and UDP-listener registries in turn, handing each
 * one to DeleteAllRegistered to delete its objects.
 */
#include "network/networkcleanup.h"

#include "core/registries.h"
#include "network/broadcast.h"
#include "network/cnetworklistener.h"
#include "network/udpsocket.h"
#include "network/zyrsocket.h"

namespace zyr {

void DeleteAllNetworkSockets() {
  DeleteAllRegistered(broadcastListenerRegistry);
  DeleteAllRegistered(socketRegistry);
  DeleteAllRegistered(socketListenerRegistry);
  DeleteAllRegistered(udpListenerRegistry);
}

}  // namespace zyr
