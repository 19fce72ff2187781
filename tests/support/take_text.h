// The text of a string an engine command returned, copied and freed.
#pragma once

#include <string>

#include "zyr.h"

namespace zyrtest {

// Commands return a new text, never null: a null shows as "<null>" in the comparison.
inline std::string Take(char* text) {
  std::string copy = text ? text : "<null>";
  zyr::DeleteString(text);
  return copy;
}

}  // namespace zyrtest
