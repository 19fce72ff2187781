// The bounds of a scene in Assimp's binary form ("assbin"), checked before the library reads it.
#pragma once

#include <string_view>

namespace zyr {

// Whether every count and text length in the scene fits in the bytes that follow it, and its
// node tree is no deeper than the library's reader can recurse: the reader allocates what the
// counts ask for before it reads, and copies a name of any stated length into a fixed buffer.
bool AssbinWithinBounds(std::string_view blob);

}  // namespace zyr
