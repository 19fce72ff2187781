// The check a glTF file passes before the import library sees it. The format lets a skin leave
// out its inverse bind matrices (they are then identities), but the library reads them without
// looking and ends the program.
#pragma once

#include <string>
#include <string_view>

namespace zyr {

// Empty when the library may read the file, text or binary; otherwise why not, for the load's
// report.
std::string FindGltfDamage(std::string_view file);

}  // namespace zyr
