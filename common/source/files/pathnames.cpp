// Path texts: simplifying and joining paths, and the names that become write-folder levels.
#include <cstring>

#include "files/filepaths.h"
#include "core/newstring.h"
#include "zyr.h"

namespace zyr {
namespace {

// Turns path texts into a simplified form with forward slashes, and cleans names for use as a
// single folder level. Simplify splits off a "raw:" prefix and the root, then rebuilds the rest
// component by component, resolving ".." on the way. JoinPaths puts two texts together and sends
// the result through the same steps. The cleaning functions replace or drop characters first and
// shorten afterwards.
void KeepChars(ZYRString& text, uint32_t count) {
  if (text.GetLength() <= count) return;
  ZYRString kept;
  // The count is in characters and is turned into bytes, so the cut does not split a character of
  // several bytes.
  kept.SetStrN(text.GetStr(), ZYRString::CharsToBytes(text.GetStr(), count));
  text.SetStr(kept);
}

// True for ".." and "a/.." but not for "a..", which is an ordinary name; hence the look at the
// character before the dots.
bool EndsWithDotDot(const ZYRString& kept) {
  const char* text = kept.GetStr();
  const uint32_t length = kept.GetNumBytes();
  return length >= 2 && std::strcmp(text + length - 2, "..") == 0 && (length == 2 || text[length - 3] == '/');
}

// "a/b" becomes "a"; a single component has no slash and leaves an empty text.
void RemoveLastComponent(ZYRString& kept) {
  const char* slash = std::strrchr(kept.GetStr(), '/');
  ZYRString shorter;
  if (slash) shorter.SetStrN(kept.GetStr(), uint32_t(slash - kept.GetStr()));
  kept.SetStr(shorter);
}

// The root of the path as the result writes it, and where the rest begins; no root for a
// relative path.
const char* TakeRoot(const char* path, ZYRString& root) {
  if (path[0] == '/') {
    root.SetStr("/");
    return path + 1;
  }
  // "C:\x" and "C:x" both give the root "C:/" and the rest "x".
  if (path[0] && path[1] == ':') {
    root.AppendN(path, 2);
    root.AppendAscii("/");
    return path[2] == '/' || path[2] == '\\' ? path + 3 : path + 2;
  }
  if (path[0] == '\\' && path[1] == '\\') {
    const char* server = path + 2;
    const size_t length = std::strcspn(server, "/\\");
    root.AppendAscii("\\\\");
    root.AppendN(server, uint32_t(length));
    root.AppendAscii("/");
    // Steps over the separator only if there is one, so the result does not pass the end of the
    // text.
    return server[length] ? server + length + 1 : server + length;
  }
  return path;
}

// False, with the error reported, for an empty folder name.
bool Simplify(const char* path, ZYRString& out) {
  out.SetStr("");
  if (!path || !*path) return true;
  if (HasRawPrefix(path)) out.SetStr("raw:");
  ZYRString root, rest;
  AppendForwardSlashed(rest, TakeRoot(HasRawPrefix(path) ? path + 4 : path, root));
  const char* text = rest.GetStr();
  // TakeRoot has already taken one separator, so a slash in front here means an empty name, as in
  // "//a".
  if (text[0] == '/' || std::strstr(text, "//")) {
    ZYRString message;
    message.Format("Invalid path \"%s\", folder names must have at least one character", path);
    Error(message.GetStr());
    out.SetStr("");
    return false;
  }
  const bool rooted = root.GetNumBytes() > 0;
  ZYRString kept;
  // The number of components in kept, which also tells whether a slash is due before the next one.
  uint32_t count = 0;
  for (const char* part = text;; ++part) {
    const size_t length = std::strcspn(part, "/");
    const bool dotDot = length == 2 && std::strncmp(part, "..", 2) == 0;
    // A ".." cancels the name before it, so "a/../b" gives "b". It cannot cancel another "..":
    // "../../a" stays as it is. Directly under a root it is dropped, so "/../a" gives "/a".
    if (dotDot && count && !EndsWithDotDot(kept)) {
      RemoveLastComponent(kept);
      --count;
    } else if (!dotDot || !rooted) {
      if (count++) kept.AppendAscii("/");
      kept.AppendN(part, uint32_t(length));
    }
    part += length;
    // After a trailing slash one more, empty part is appended, which keeps that slash: "a/" stays
    // "a/".
    if (!*part) break;
  }
  out.Append(root);
  out.Append(kept);
  return true;
}

}  // namespace

// Copies the stretches between special characters whole. A character in both lists becomes an
// underscore.
void SanitisePathLevel(ZYRString& out, const char* text, const char* toUnderscore, const char* removed) {
  out.SetStr("");
  const char* run = text;
  for (const char* p = text; *p; ++p) {
    const bool underscore = std::strchr(toUnderscore, *p), drop = std::strchr(removed, *p);
    if (!underscore && !drop) continue;
    out.AppendN(run, uint32_t(p - run));
    if (underscore) out.AppendAscii("_");
    run = p + 1;
  }
  out.Append(run);
}

// "a/b.txt" becomes "a_btxt", cut to 30 characters.
void SanitiseWriteLeaf(ZYRString& out, const char* baseName) {
  SanitisePathLevel(out, baseName, "\\/", ".: \t*");
  KeepChars(out, 30);
}

void SetCompanyName(const char* name) {
  ZYRString company;
  SanitisePathLevel(company, name ? name : "", "/\\.:", "\t*");
  if (company.GetNumBytes() > 30) {
    const uint32_t excess = company.GetNumBytes() - 30;
    // The limit is in bytes but the cut is in characters. Each character has at least one byte, so
    // dropping as many characters as there are excess bytes is enough: 35 single-byte characters
    // lose 5. The test for 0 keeps the unsigned subtraction from wrapping.
    KeepChars(company, excess >= company.GetLength() ? 0 : company.GetLength() - excess);
  }
  ChangePathState([&](PathState& state) { state.companyName.SetStr(company); });
}

// The result of Simplify can be ignored, as a refused path leaves the text empty.
char* SimplifyPath(const char* path) {
  ZYRString simplified;
  Simplify(path, simplified);
  return NewString(simplified.GetStr());
}

char* JoinPaths(const char* first, const char* second) {
  ZYRString a, b, joined;
  AppendForwardSlashed(a, first ? first : "");
  AppendForwardSlashed(b, second ? second : "");
  const char* end = a.GetStr() + a.GetNumBytes();
  // Drops one slash at the seam, and the append below skips one at the start of the second, so
  // "a/" and "/b" give "a/b" without an empty name between them.
  joined.AppendN(a.GetStr(), a.GetNumBytes() - (a.GetNumBytes() && end[-1] == '/'));
  joined.AppendAscii("/");
  joined.Append(b.GetStr()[0] == '/' ? b.GetStr() + 1 : b.GetStr());
  ZYRString simplified;
  Simplify(joined.GetStr(), simplified);
  return NewString(simplified.GetStr());
}

}  // namespace zyr
