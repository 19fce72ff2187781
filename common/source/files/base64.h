// Base64 with the standard alphabet and "=" padding, without line breaks.
#pragma once

#include <cstddef>

namespace zyr {

// A new heap text (freed with zyr::DeleteString) holding the Base64 of count bytes.
char* EncodeBase64(const unsigned char* bytes, size_t count);

}  // namespace zyr
