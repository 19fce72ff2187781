#include "network/networkcleanup.h"

#include "core/registries.h"
#include "network/broadcast.h"
#include "network/cnetworklistener.h"
#include "network/udpsocket.h"
#include "network/zyrsocket.h"

namespace zyr {
namespace {

template <class T>
void DeleteAll(cIdRegistry<T>& registry) {
  for (T* item = registry.GetFirst(); item; item = registry.GetNext()) delete item;
  registry.ClearAll();
}

}  // namespace

void DeleteAllNetworkSockets() {
  DeleteAll(socketRegistry);
  DeleteAll(socketListenerRegistry);
  DeleteAll(broadcastListenerRegistry);
  DeleteAll(udpListenerRegistry);
}

}  // namespace zyr
