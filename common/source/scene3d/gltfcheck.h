// The check a glTF file passes before the import library sees it, for what the library reads
// without looking: a skin's inverse bind matrices, which the format lets a file leave out (they
// are then identities), and an accessor's elements, which it copies whether or not they lie
// inside their buffer view.
#pragma once

#include <string>
#include <string_view>

namespace zyr {

// Empty when the library may look at a file as glTF; otherwise why not, for the load's report: the
// library allocates what a binary file's header and chunk lengths say before it reads them.
std::string FindGltfChunkDamage(std::string_view file);

// Empty when the library may read the file, text or binary, whose chunks have passed the check
// above; otherwise why not, for the load's report.
std::string FindGltfDamage(std::string_view file);

}  // namespace zyr
