// The convex outline tracer: a ring scan from the outside in that grows a hull one opaque pixel
// at a time, then a collinear pass and a reduction to the point limit.
#include "images/outline.h"

#include <cmath>
#include <vector>

#include "zyr.h"

namespace zyr {
namespace {

constexpr float kEdgeTolerance = 0.000001f;
constexpr float kMinNeighbourDistance = 0.0001f;

// Whether the edge q -> r faces the point: it lies to the edge's outer side, or on its line
// beyond its ends.
bool EdgeSees(const OutlinePoint* q, const OutlinePoint* r, float px, float py) {
  const float dx = r->x - q->x, dy = r->y - q->y;
  const float cross = (py - q->y) * dx - (px - q->x) * dy;
  if (cross < -kEdgeTolerance) return true;
  if (cross >= kEdgeTolerance) return false;
  const float dot = (px - q->x) * dx + (py - q->y) * dy;
  return dot < 0 || dot > dx * dx + dy * dy;
}

// Distance of b from the line through a and c; false when a and c are too close to define it.
bool LineDistance(const OutlinePoint* a, const OutlinePoint* b, const OutlinePoint* c, float& distance) {
  const float cross = (b->y - a->y) * (c->x - a->x) + (b->x - a->x) * (a->y - c->y);
  const float sum = (c->x - a->x) * (c->x - a->x) + (a->y - c->y) * (a->y - c->y);
  const float length = sum > 0 ? std::sqrt(sum) : 0;
  if (length <= kMinNeighbourDistance) return false;
  distance = std::fabs(cross) / length;
  return true;
}

bool CloserThan(const OutlinePoint* a, const OutlinePoint* b, const OutlinePoint* c, float limit) {
  float distance;
  return LineDistance(a, b, c, distance) && distance < limit;
}

OutlinePoint* NewPoint(float x, float y, OutlinePoint* next) { return new OutlinePoint{x, y, next}; }

}  // namespace

void OutlineAddPoint(OutlinePoint*& head, float x, float y) {
  if (!head) {
    head = NewPoint(x, y, nullptr);
    return;
  }
  if (!head->next) {
    head->next = NewPoint(x, y, nullptr);
    return;
  }
  OutlinePoint* start = nullptr;  // first point of the open run of seeing edges
  OutlinePoint* pred = nullptr;
  bool inserted = false;
  OutlinePoint* q = head;
  OutlinePoint* r = q->next;
  while (r) {
    const bool sees = EdgeSees(q, r, x, y);
    if (sees && !start) {
      start = pred = q;
    } else if (sees) {
      pred->next = r;
      delete q;
    } else if (start) {
      start->next = NewPoint(x, y, q);
      inserted = true;
      start = nullptr;
      pred = q;
    } else {
      pred = q;
    }
    if (!r->next) break;
    q = r;
    r = r->next;
  }
  OutlinePoint* last = r;
  if (EdgeSees(last, head, x, y)) {
    if (inserted) return;
    if (!start) {
      last->next = NewPoint(x, y, nullptr);
    } else {
      last->x = x;
      last->y = y;
    }
    return;
  }
  if (!start) return;
  if (inserted) {
    pred->next = nullptr;
    delete last;
  } else {
    start->next = NewPoint(x, y, last);
  }
}

void OutlineRemoveCollinear(OutlinePoint*& head, float tolerance) {
  if (OutlineCountPoints(head) < 3) return;
  OutlinePoint* a = head;
  OutlinePoint* b = a->next;
  OutlinePoint* c = b->next;
  while (c) {
    if (CloserThan(a, b, c, tolerance)) {
      a->next = c;
      delete b;
    } else {
      a = b;
    }
    b = c;
    c = c->next;
  }
  if (CloserThan(a, b, head, tolerance)) {
    a->next = nullptr;
    delete b;
  } else {
    a = b;
  }
  if (CloserThan(a, head, head->next, tolerance)) {
    OutlinePoint* first = head;
    head = head->next;
    delete first;
  }
}

void OutlineReduce(OutlinePoint*& head, int maxPoints) {
  const int count = OutlineCountPoints(head);
  for (int remove = count - maxPoints; remove > 0; --remove) {
    float best = 1000000.0f;
    OutlinePoint* victim = nullptr;
    OutlinePoint* victimPred = nullptr;
    auto weigh = [&](OutlinePoint* a, OutlinePoint* b, OutlinePoint* c) {
      float distance;
      if (LineDistance(a, b, c, distance) && distance < best) {
        best = distance;
        victim = b;
        victimPred = a;
      }
    };
    OutlinePoint* a = head;
    for (; a->next->next; a = a->next) weigh(a, a->next, a->next->next);
    OutlinePoint* last = a->next;
    weigh(a, last, head);
    weigh(last, head, head->next);
    if (!victim) {
      Error("Failed to reduce the number of polygon points to less than 12");
      return;
    }
    if (victim == head) head = victim->next;
    else victimPred->next = victim->next;
    delete victim;
  }
}

int OutlineCountPoints(const OutlinePoint* head) {
  int count = 0;
  for (; head; head = head->next) ++count;
  return count;
}

void OutlineFree(OutlinePoint* head) {
  while (head) {
    OutlinePoint* next = head->next;
    delete head;
    head = next;
  }
}

namespace {

// One side of a ring: pixels of a row (horizontal) or a column at `fixed`, from `from` to `to`
// inclusive in steps of `step` (+1 or -1); empty when `to` lies behind `from`.
struct Run {
  bool horizontal;
  int fixed, from, to, step;
  bool Empty() const { return (to - from) * step < 0; }
  bool Holds(int x, int y) const {
    const int along = horizontal ? x : y, across = horizontal ? y : x;
    return !Empty() && across == fixed && (along - from) * step >= 0 && (to - along) * step >= 0;
  }
};

// Walks the rings from the outside in, each ring as its top row left to right, its right column
// downwards, its bottom row right to left and its left column upwards. `visit` gets each side and
// whether its ring still holds pixels not visited before, and returns false to end the walk.
template <typename Visit>
void WalkRings(int width, int height, Visit visit) {
  int left = 0, right = width, top = 0, bottom = height, row = 0;
  bool fresh = true;
  while (right > left || bottom > top) {
    const Run a{true, row, left, right - 1, 1};
    if (!visit(a, fresh)) return;
    const Run b{false, a.Empty() ? left - 1 : right - 1, top + 1, bottom - 1, 1};
    if (!visit(b, fresh)) return;
    const Run c{true, b.Empty() ? top : bottom - 1, right - 2, left, -1};
    if (!visit(c, fresh)) return;
    const Run d{false, c.Empty() ? right - 1 : left, bottom - 2, top + 1, -1};
    if (!visit(d, fresh)) return;
    row = d.Empty() ? bottom - 1 : top + 1;
    if (right > left) {
      --right;
      ++left;
    }
    if (bottom > top) {
      --bottom;
      ++top;
    }
    fresh = right > left && bottom > top;
  }
}

// The hull grown over a mask. Every pixel lies on the segment between its row's outermost opaque
// pixels, so once the outline is a polygon only those two can change it; the others are passed by.
class HullTracer {
 public:
  HullTracer(int width, int height, const uint8_t* mask)
      : width_(width), height_(height), mask_(mask), firstX_(size_t(height), width), lastX_(size_t(height), -1) {
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = mask + size_t(y) * size_t(width);
      int x = 0;
      while (x < width && !row[x]) ++x;
      if (x == width) continue;
      firstX_[size_t(y)] = x;
      x = width - 1;
      while (!row[x]) --x;
      lastX_[size_t(y)] = x;
    }
  }

  OutlinePoint* Trace() {
    WalkRings(width_, height_, [this](const Run& run, bool fresh) { return fresh ? Offer(run) : Revisit(run); });
    return head_;
  }

 private:
  bool Polygon() const { return head_ && head_->next && head_->next->next; }

  bool Offer(const Run& run) {
    if (run.Empty()) return true;
    if (run.horizontal) {
      if (run.fixed < 0 || run.fixed >= height_) return true;
      const int y = run.fixed;
      int x = run.from;
      for (; !Polygon(); x += run.step) {
        Offer(x, y);
        if (x == run.to) return true;
      }
      const Run rest{true, y, x, run.to, run.step};
      const int ends[2] = {run.step > 0 ? firstX_[size_t(y)] : lastX_[size_t(y)],
                           run.step > 0 ? lastX_[size_t(y)] : firstX_[size_t(y)]};
      if (rest.Holds(ends[0], y)) Offer(ends[0], y);
      if (ends[1] != ends[0] && rest.Holds(ends[1], y)) Offer(ends[1], y);
      return true;
    }
    for (int y = run.from;; y += run.step) {
      Offer(run.fixed, y);
      if (y == run.to) return true;
    }
  }

  void Offer(int x, int y) {
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return;
    const size_t row = size_t(y);
    if (Polygon() ? x != firstX_[row] && x != lastX_[row] : !mask_[row * size_t(width_) + size_t(x)]) return;
    OutlineAddPoint(head_, float(x), float(y));
  }

  // Every pixel has been visited: a pixel offered again changes nothing, except that a lone point
  // is appended once more. The walk goes on only to learn whether it passes that point again.
  bool Revisit(const Run& run) {
    if (!head_ || head_->next) return false;
    if (!run.Holds(int(head_->x), int(head_->y))) return true;
    OutlineAddPoint(head_, head_->x, head_->y);
    return false;
  }

  const int width_, height_;
  const uint8_t* const mask_;
  std::vector<int> firstX_, lastX_;  // the outermost opaque columns of each row; width, -1 when none
  OutlinePoint* head_ = nullptr;
};

}  // namespace

OutlinePoint* TraceConvexOutline(int width, int height, const uint8_t* mask, int maxPoints) {
  if (width <= 0 || height <= 0) return nullptr;
  OutlinePoint* head = HullTracer(width, height, mask).Trace();
  if (OutlineCountPoints(head) < 3) return head;
  OutlineRemoveCollinear(head, 1.0f);
  if (OutlineCountPoints(head) >= 3) OutlineReduce(head, maxPoints);
  return head;
}

}  // namespace zyr
