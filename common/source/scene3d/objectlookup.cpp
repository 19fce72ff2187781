/*
 * Looks up a 3D object by ID and reports a missing one, building the message by appending the ID
 * as an unsigned number between two texts.
 */
#include "scene3d/objectlookup.h"

#include "core/registries.h"
#include "core/zyrstring.h"
#include "zyr.h"

namespace zyr {

void ReportObjectID(const char* prefix, uint32_t id, const char* suffix) {
  ZYRString message(prefix);
  message.AppendUInt(id);
  message.Append(suffix);
  Error(message.GetStr());
}

cObject3D* FindObject(uint32_t id, const char* prefix) {
  cObject3D* object = object3DRegistry.GetItem(id);
  if (!object) ReportObjectID(prefix, id, " - object does not exist");
  return object;
}

}  // namespace zyr
