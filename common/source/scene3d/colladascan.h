// A strict, non-recursive XML scanner for checking COLLADA documents before the import library
// reads them. It refuses what it cannot read the one obvious way (a DOCTYPE, markup it does not
// know, text outside the root element, mismatched tags, nesting too deep for the library), so
// that what it passes is the tree the library's own parser builds.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zyr {

inline bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

struct XmlAttribute {
  std::string_view name;
  std::string value;  // entities decoded, line breaks and tabs as spaces
};

class XmlVisitor {
 public:
  virtual ~XmlVisitor() = default;
  // Each returns false, with the reason in failure, to stop the scan.
  virtual bool Open(std::string_view name, const std::vector<XmlAttribute>& attributes, std::string& failure) = 0;
  // text is the character data between the tags, raw, when no markup stands between them.
  virtual bool Close(std::string_view name, std::optional<std::string_view> text, std::string& failure) = 0;
};

// Elements nested deeper than this are refused: the library follows the node tree recursively.
constexpr size_t kMaxXmlDepth = 512;

// The file's text as UTF-8 without a byte order mark: a view into the file, or for UTF-16 with its
// byte order mark, into converted.
std::string_view XmlAsUtf8(std::string_view file, std::string& converted);

// False, with the reason in failure, when the document is not one the scanner reads or the
// visitor stopped it. The document is UTF-8 without a byte order mark; the text views handed to
// the visitor point into it.
bool ScanXml(std::string_view document, XmlVisitor& visitor, std::string& failure);

}  // namespace zyr
