/*
 * Prints errors and warnings to standard error, one per line, then returns.
 */
#include "zyr.h"

#include <cstdio>

namespace zyr {

void Error(const char* message) { std::fprintf(stderr, "%s\n", message); }
void Warning(const char* message) { std::fprintf(stderr, "%s\n", message); }

}  // namespace zyr
