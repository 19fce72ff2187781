/*
 * Builds the bytes that go ahead of an uploaded file in a multipart form body, walking the post
 * data once and appending each accepted field, then the file part's header, to the caller's text
 * builder.
 */
#include "network/httpformdata.h"

#include <algorithm>
#include <cstring>

#include "core/textbuilder.h"
#include "core/zyrstring.h"

namespace zyr {
namespace {

void Add(TextBuilder& out, const char* text) { out.Add(text, uint32_t(std::strlen(text))); }

void AddPartStart(TextBuilder& out) {
  Add(out, "--");
  Add(out, kUploadBoundary);
  Add(out, "\r\nContent-Disposition: form-data; name=\"");
}

}  // namespace

const char* UploadFileName(ZYRString& path) {
  path.Replace('\\', '/');
  const char* text = path.GetStr();
  const char* slash = std::strrchr(text, '/');
  // The result points into the text of path, so it holds only while path lives unchanged.
  return slash ? slash + 1 : text;
}

void BuildUploadPrefix(const char* postData, const char* fileName, TextBuilder& out) {
  for (const char* segment = postData ? postData : ""; *segment;) {
    const char* end = std::strchr(segment, '&');
    if (!end) end = segment + std::strlen(segment);
    const char* equals = std::find(segment, end, '=');
    // The first "=" splits the segment, so "a=1&b=&c=x=y" gives a part for a and one for c with
    // the value "x=y".
    if (equals != end && equals != segment && equals + 1 != end) {
      AddPartStart(out);
      out.Add(segment, std::min(uint32_t(equals - segment), kUploadFieldNameBytes));
      Add(out, "\"\r\n\r\n");
      out.Add(equals + 1, std::min(uint32_t(end - equals - 1), kUploadFieldValueBytes));
      Add(out, "\r\n");
    }
    segment = *end ? end + 1 : end;
  }
  AddPartStart(out);
  Add(out, "myfile\"; filename=\"");
  Add(out, fileName);
  Add(out, "\"\r\nContent-Type: application/x-zip-compressed\r\n\r\n");
}

}  // namespace zyr
