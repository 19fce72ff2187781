// Shared by the text commands.
#pragma once

namespace zyr {

class ZYRString;

// A new heap copy of the string's text, freed by zyr::DeleteString.
char* NewString(const ZYRString& text);

}  // namespace zyr
