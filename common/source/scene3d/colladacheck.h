// The check a model file passes before the import library sees it, for the COLLADA reader, which
// trusts the counts and indices of a document: a damaged one aborts the program or asks for
// memory without bound.
#pragma once

#include <string>
#include <string_view>

namespace zyr {

// Empty when the library may read the file; otherwise what is wrong with it, for the load's
// report.
std::string FindColladaDamage(std::string_view file);

}  // namespace zyr
