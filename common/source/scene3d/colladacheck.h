// The check a model file passes before the import library sees it, for the COLLADA reader, which
// trusts the counts and indices of a document: a damaged one aborts the program or asks for
// memory without bound.
#pragma once

#include <string>
#include <string_view>

namespace zyr {

// Empty when the library may read the file; otherwise what is wrong with it, for the load's
// report. The library recognises a COLLADA document by its contents, whatever the extension, and
// opens a zip archive as a COLLADA package, so every file it is given passes here: a file named
// ".dae" or holding "<COLLADA" must be a sound document, and no file may be an archive.
std::string FindColladaDamage(std::string_view file, bool namedCollada);

}  // namespace zyr
