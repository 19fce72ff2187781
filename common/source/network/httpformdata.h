// The multipart form body of an HTTP file upload, apart from the file's bytes.
#pragma once

#include <cstdint>

namespace zyr {

class TextBuilder;
class ZYRString;

inline constexpr const char* kUploadBoundary = "------------------AaB03x";
inline constexpr const char* kUploadClosing = "\r\n--------------------AaB03x--\r\n";
inline constexpr uint32_t kUploadFieldNameBytes = 255;
inline constexpr uint32_t kUploadFieldValueBytes = 511;

// The name the file part gives the upload path: every "\" in path becomes "/" (the path itself
// is changed so), and the name is what follows the last "/".
const char* UploadFileName(ZYRString& path);

// One part per name=value segment of postData ("&" apart) whose name and value are both
// non-empty, then the file part's header. Names are cut to 255 bytes and values to 511; a
// segment without "=" is skipped.
void BuildUploadPrefix(const char* postData, const char* fileName, TextBuilder& out);

}  // namespace zyr
