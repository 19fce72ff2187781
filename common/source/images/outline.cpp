// The convex outline tracer: a ring scan from the outside in that grows a hull one opaque pixel
// at a time, then a collinear pass and a reduction to the point limit.
#include "images/outline.h"

#include <cmath>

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

OutlinePoint* TraceConvexOutline(int width, int height, const uint8_t* mask, int maxPoints) {
  OutlinePoint* head = nullptr;
  auto offer = [&](int x, int y) {
    if (x >= 0 && x < width && y >= 0 && y < height && mask[size_t(y) * size_t(width) + size_t(x)])
      OutlineAddPoint(head, float(x), float(y));
  };
  int left = 0, right = width, top = 0, bottom = height, row = 0;
  while (right > left || bottom > top) {
    for (int x = left; x < right; ++x) offer(x, row);
    int c = right > left ? right - 1 : left - 1;
    for (int y = top + 1; y < bottom; ++y) offer(c, y);
    const int r = bottom - 1 >= top + 1 ? bottom - 1 : top;
    for (int x = right - 2; x >= left; --x) offer(x, r);
    c = right - 2 >= left ? left : right - 1;
    for (int y = bottom - 2; y >= top + 1; --y) offer(c, y);
    row = bottom - 2 >= top + 1 ? top + 1 : bottom - 1;
    if (right > left) {
      --right;
      ++left;
    }
    if (bottom > top) {
      --bottom;
      ++top;
    }
  }
  if (OutlineCountPoints(head) < 3) return head;
  OutlineRemoveCollinear(head, 1.0f);
  if (OutlineCountPoints(head) >= 3) OutlineReduce(head, maxPoints);
  return head;
}

}  // namespace zyr
