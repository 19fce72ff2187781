// What every 3D object command shares: the lookup with its missing-object report, and the
// reports made of a prefix, an ID and a suffix.
#pragma once

#include <cstdint>

namespace zyr {

class cObject3D;

// prefix + id as an unsigned number + suffix, through Error.
void ReportObjectID(const char* prefix, uint32_t id, const char* suffix);
// The object, or null after prefix + id + " - object does not exist".
cObject3D* FindObject(uint32_t id, const char* prefix);

}  // namespace zyr
