// The scanner walks the text once with an explicit stack of open elements: its time is linear in
// the document and its memory is the stack plus one element's attributes.
#include "scene3d/colladascan.h"

#include <algorithm>
#include <cstdint>

#include "core/zyrstring.h"

namespace zyr {
namespace {

// Bytes from 0x80 up belong to multi-byte UTF-8 characters and are accepted undecoded, so names
// outside ASCII pass whole.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
         c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

bool IsNameStart(char c) { return IsNameChar(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.'; }

void AppendUtf8(std::string& out, uint32_t code) {
  // Four bytes hold the longest UTF-8 sequence, that of a code point up to 0x10FFFF.
  char bytes[4];
  out.append(bytes, ZYRString::EncodeUTF8Char(code, bytes));
}

// A character reference's code point (text after "&#" up to the ";"), 0 when it is not one.
uint32_t CharacterReference(std::string_view digits) {
  const bool hex = !digits.empty() && digits[0] == 'x';
  if (hex) digits.remove_prefix(1);
  // Eight digits fit 32 bits even in hexadecimal, so the loop cannot overflow. "x41" gives 4 * 16
  // + 1 = 65, the letter A.
  if (digits.empty() || digits.size() > 8) return 0;
  uint32_t code = 0;
  for (char c : digits) {
    uint32_t digit;
    if (c >= '0' && c <= '9')
      digit = uint32_t(c - '0');
    else if (hex && c >= 'a' && c <= 'f')
      digit = uint32_t(c - 'a' + 10);
    else if (hex && c >= 'A' && c <= 'F')
      digit = uint32_t(c - 'A' + 10);
    else
      return 0;
    code = code * (hex ? 16 : 10) + digit;
  }
  // Since 0 means failure, a reference to the NUL character is refused as well.
  return code <= 0x10FFFF ? code : 0;
}

// The value as the library's parser gives it: the five named entities and character references
// decoded (other references stay as written), line breaks and tabs made spaces.
bool DecodeAttribute(std::string_view raw, std::string& value) {
  // The names include their semicolon, so "&lt" without one is not taken for an entity.
  static constexpr struct {
    std::string_view name;
    char c;
  } kNamed[] = {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
  value.clear();
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    // The CR of a CR LF pair is dropped and the LF then gives the space, so the pair becomes one
    // space and not two.
    if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    if (c == '\r' || c == '\n' || c == '\t') {
      value += ' ';
      continue;
    }
    if (c != '&') {
      value += c;
      continue;
    }
    const std::string_view rest = raw.substr(i + 1);
    bool named = false;
    for (const auto& entity : kNamed)
      if (rest.substr(0, entity.name.size()) == entity.name) {
        value += entity.c;
        // This leaves i on the semicolon, and the loop's increment steps past it.
        i += entity.name.size();
        named = true;
        break;
      }
    if (named || rest.empty() || rest[0] != '#') {
      // An unknown reference keeps its ampersand here, and its other characters are copied by the
      // following rounds.
      if (!named) value += c;
      continue;
    }
    const size_t end = rest.find(';');
    // For "#65;" end is 3, and the two characters after the "#" are passed on.
    const uint32_t code = end == std::string_view::npos ? 0 : CharacterReference(rest.substr(1, end - 1));
    if (!code) return false;
    AppendUtf8(value, code);
    // rest begins one past i, so this sum is the semicolon's place in raw.
    i += end + 1;
  }
  return true;
}

// Run looks at the markup at pos and hands it to the method for its kind, which moves pos past
// what it read. Elements between their tags lie on the open stack, and the visitor gets a Close
// for each Open it accepted, unless the scan stops first. The failure text is set by whichever
// side refuses.
class Scanner {
 public:
  Scanner(std::string_view document, XmlVisitor& visitor, std::string& failure)
      : text(document), visitor(visitor), failure(failure) {}

  bool Run() {
    // With NUL ruled out, StartTag can use 0 for a missing quote character.
    if (text.find('\0') != std::string_view::npos) return Fail("it holds NUL bytes");
    while (pos < text.size()) {
      if (text[pos] != '<') {
        if (!CharacterData()) return false;
      } else if (Starts("<!--")) {
        if (!Skip("<!--", "-->")) return Fail("a comment is not closed");
      } else if (Starts("<![CDATA[")) {
        if (open.empty()) return Fail("a CDATA section stands outside the root element");
        if (!Skip("<![CDATA[", "]]>")) return Fail("a CDATA section is not closed");
      } else if (Starts("<!")) {
        // Comments and CDATA sections were matched above, so a DOCTYPE ends up here and a document
        // cannot define entities of its own.
        return Fail("it holds a document type or another declaration");
      } else if (Starts("<?")) {
        if (!Skip("<?", "?>")) return Fail("a processing instruction is not closed");
      } else if (Starts("</")) {
        if (!EndTag()) return false;
      } else if (!StartTag()) {
        return false;
      }
    }
    if (!open.empty()) return Fail("the element <" + std::string(open.back().name) + "> is not closed");
    // Reached by an empty document or one with nothing but spaces, comments and processing
    // instructions.
    if (!rootClosed) return Fail("it has no root element");
    return true;
  }

 private:
  struct Open {
    std::string_view name;
    size_t textStart;
    bool markupInside;
  };

  bool Fail(std::string reason) {
    failure = std::move(reason);
    return false;
  }

  // substr shortens the piece at the end of the text, so a cut-off prefix merely compares unequal;
  // pos itself must not lie beyond the end.
  bool Starts(std::string_view prefix) const { return text.substr(pos, prefix.size()) == prefix; }

  // Moves past the markup from start to end; whatever it is, the enclosing element no longer
  // holds plain text.
  bool Skip(std::string_view start, std::string_view end) {
    // The search begins after the opening mark, so that "<!-->" is not closed by its own dashes.
    const size_t at = text.find(end, pos + start.size());
    if (at == std::string_view::npos) return false;
    if (!open.empty()) open.back().markupInside = true;
    pos = at + end.size();
    return true;
  }

  bool CharacterData() {
    // Text inside an element is passed over unread; EndTag cuts it out of the document later.
    const size_t next = std::min(text.find('<', pos), text.size());
    if (open.empty())
      for (size_t i = pos; i < next; ++i)
        if (!IsXmlSpace(text[i])) return Fail("text stands outside the root element");
    pos = next;
    return true;
  }

  void SkipSpace() {
    while (pos < text.size() && IsXmlSpace(text[pos])) ++pos;
  }

  // Gives an empty view and leaves pos alone when no name starts here; the callers treat that as
  // damage.
  std::string_view Name() {
    const size_t start = pos;
    if (pos < text.size() && IsNameStart(text[pos]))
      while (pos < text.size() && IsNameChar(text[pos])) ++pos;
    return text.substr(start, pos - start);
  }

  bool EndTag() {
    const size_t tagStart = pos;
    pos += 2;
    const std::string_view name = Name();
    SkipSpace();
    if (pos >= text.size() || text[pos] != '>') return Fail("an end tag is damaged");
    ++pos;
    if (open.empty() || open.back().name != name)
      return Fail("the end tag </" + std::string(name) + "> closes no open element of that name");
    // Copied, because the entry is needed after the pop.
    const Open closed = open.back();
    open.pop_back();
    std::optional<std::string_view> inside;
    // In "<p>0 1</p>" the text starts at 3 and the end tag at 6, which gives "0 1".
    if (!closed.markupInside) inside = text.substr(closed.textStart, tagStart - closed.textStart);
    if (open.empty()) rootClosed = true;
    return visitor.Close(closed.name, inside, failure);
  }

  bool StartTag() {
    if (rootClosed) return Fail("a second root element follows the first");
    if (open.size() >= kMaxXmlDepth) return Fail("its elements are nested too deeply");
    // Even an empty child element deprives its parent of plain text.
    if (!open.empty()) open.back().markupInside = true;
    ++pos;
    const std::string_view name = Name();
    if (name.empty()) return Fail("a start tag is damaged");
    // One list is reused for the tags in turn, so a visitor must copy the values it wants to keep.
    attributes.clear();
    for (;;) {
      const size_t before = pos;
      SkipSpace();
      if (pos >= text.size()) return Fail("the start tag <" + std::string(name) + "> is not closed");
      if (text[pos] == '>' || Starts("/>")) break;
      // Without a space before it an attribute is refused, as the second one in a="1"b="2" is.
      if (pos == before) return Fail("the start tag <" + std::string(name) + "> is damaged");
      XmlAttribute attribute;
      attribute.name = Name();
      SkipSpace();
      if (attribute.name.empty() || pos >= text.size() || text[pos] != '=')
        return Fail("an attribute of <" + std::string(name) + "> is damaged");
      ++pos;
      SkipSpace();
      const char quote = pos < text.size() ? text[pos] : 0;
      // The value runs to the next quote of the same sort, so the other sort may stand inside it.
      const size_t end = quote == '"' || quote == '\'' ? text.find(quote, pos + 1) : std::string_view::npos;
      if (end == std::string_view::npos) return Fail("an attribute of <" + std::string(name) + "> is damaged");
      const std::string_view raw = text.substr(pos + 1, end - pos - 1);
      if (raw.find('<') != std::string_view::npos || !DecodeAttribute(raw, attribute.value))
        return Fail("an attribute of <" + std::string(name) + "> is damaged");
      attributes.push_back(std::move(attribute));
      pos = end + 1;
    }
    const bool empty = text[pos] == '/';
    pos += empty ? 2 : 1;
    // The element is not yet on the stack, but pos is already past its tag.
    if (!visitor.Open(name, attributes, failure)) return false;
    if (!empty) {
      open.push_back({name, pos, false});
      return true;
    }
    if (open.empty()) rootClosed = true;
    // An empty element gets its Close at once, with empty text rather than none.
    return visitor.Close(name, std::string_view(), failure);
  }

  std::string_view text;
  XmlVisitor& visitor;
  std::string& failure;
  size_t pos = 0;
  std::vector<Open> open;
  std::vector<XmlAttribute> attributes;
  bool rootClosed = false;
};

}  // namespace

std::string_view XmlAsUtf8(std::string_view file, std::string& converted) {
  if (file.substr(0, 3) == "\xEF\xBB\xBF") return file.substr(3);
  const bool little = file.substr(0, 2) == "\xFF\xFE";
  // Without a byte order mark the file is taken for UTF-8 and returned as it is.
  if (!little && file.substr(0, 2) != "\xFE\xFF") return file;
  // Code units one by one, surrogates included: the check compares names, never prints them.
  converted.clear();
  for (size_t i = 2; i + 1 < file.size(); i += 2) {
    const uint8_t a = uint8_t(file[i]), b = uint8_t(file[i + 1]);
    // After FF FE the bytes 41 00 give 0x0041; after FE FF the same character is stored as 00 41.
    AppendUtf8(converted, little ? uint32_t(b) << 8 | a : uint32_t(a) << 8 | b);
  }
  if (file.size() % 2) converted += '\0';  // half a code unit: refused with the NUL bytes
  return converted;
}

bool ScanXml(std::string_view document, XmlVisitor& visitor, std::string& failure) {
  return Scanner(document, visitor, failure).Run();
}

}  // namespace zyr
