// The door of the 2D world and its warnings.
#include "physics2d/finitevalues.h"

#include <algorithm>
#include <cmath>

#include "core/apperrors.h"
#include "physics2d/physicsunits.h"
#include "zyr.h"

namespace zyr {
namespace {

// A value that is not finite ends the search at once, while one that is too large doesn't, since a
// worse one may follow: {2e9, NaN} with limit 1e9 gives kNotFinite. A magnitude equal to the limit
// fits.
template <class T>
WorldFit Measure(std::initializer_list<T> values, double limit) {
  WorldFit fit = WorldFit::kFits;
  for (const T value : values) {
    if (!std::isfinite(value)) return WorldFit::kNotFinite;
    if (std::fabs(double(value)) > limit) fit = WorldFit::kTooLarge;
  }
  return fit;
}

const char* Reason(WorldFit fit) {
  return fit == WorldFit::kNotFinite ? "the values must be finite numbers" : "the values are too large for the 2D world";
}

}  // namespace

WorldFit FitWorld(std::initializer_list<double> values, double limit) { return Measure(values, limit); }

// The maximum keeps the worst outcome of all points, which relies on the order of the enum's
// values.
WorldFit FitVirtual(std::initializer_list<VirtualPoint> points, double limit) {
  WorldFit fit = WorldFit::kFits;
  for (const VirtualPoint& p : points) fit = std::max(fit, FitWorld({PhysicsX(p.x), PhysicsY(p.y)}, limit));
  return fit;
}

bool WorldValues(WorldFit fit, const char* action) {
  if (fit == WorldFit::kFits) return true;
  ReportMessage("Warning", __FILE__, __LINE__, "Failed to %s, %s", action, Reason(fit));
  return false;
}

// The ID follows the action directly, so the action must end in a space, as in "set force power
// for force ".
bool WorldValues(WorldFit fit, const char* action, uint32_t id) {
  if (fit == WorldFit::kFits) return true;
  ReportMessage("Warning", __FILE__, __LINE__, "Failed to %s%u, %s", action, id, Reason(fit));
  return false;
}

// Only values that are not finite get the caller's text, as an error; the rest takes the usual
// path.
bool WorldValues(WorldFit fit, const char* action, const char* notFiniteError) {
  if (fit != WorldFit::kNotFinite) return WorldValues(fit, action);
  Error(notFiniteError);
  return false;
}

// Nothing finite exceeds an infinite limit, so kTooLarge can't come out here.
bool FiniteValues(std::initializer_list<float> values, const char* action) {
  return WorldValues(Measure(values, INFINITY), action);
}

bool FiniteValues(std::initializer_list<float> values, const char* action, uint32_t id) {
  return WorldValues(Measure(values, INFINITY), action, id);
}

}  // namespace zyr
