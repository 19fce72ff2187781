// The finite-values check of the 2D commands and its warning.
#include "physics2d/finitevalues.h"

#include <cmath>

#include "core/apperrors.h"

namespace zyr {
namespace {

bool AllFinite(std::initializer_list<float> values) {
  for (const float value : values)
    if (!std::isfinite(value)) return false;
  return true;
}

}  // namespace

bool FiniteValues(std::initializer_list<float> values, const char* action) {
  if (AllFinite(values)) return true;
  ReportMessage("Warning", __FILE__, __LINE__, "Failed to %s, the values must be finite numbers", action);
  return false;
}

bool FiniteValues(std::initializer_list<float> values, const char* action, uint32_t id) {
  if (AllFinite(values)) return true;
  ReportMessage("Warning", __FILE__, __LINE__, "Failed to %s%u, the values must be finite numbers", action, id);
  return false;
}

}  // namespace zyr
