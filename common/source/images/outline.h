// The convex outline of a mask's opaque pixels: a singly linked list of pixel positions (the
// top-left corner of each pixel, relative to the mask's top-left), clockwise with y downwards,
// closing from the last point back to the first.
#pragma once

#include <cstdint>

namespace zyr {

struct OutlinePoint {
  float x = 0, y = 0;
  OutlinePoint* next = nullptr;
};

// Visits the pixels ring by ring from the outside in, grows the hull, drops points within one
// pixel of their neighbours' line and reduces the rest to maxPoints. Mask: one byte a pixel,
// rows from the top, non-zero opaque. Null when no pixel is opaque; the caller frees the list.
OutlinePoint* TraceConvexOutline(int width, int height, const uint8_t* mask, int maxPoints);
// Adds a point to a convex outline; a point inside or on it changes nothing.
void OutlineAddPoint(OutlinePoint*& head, float x, float y);
// One pass removing points closer than tolerance to the line through their neighbours.
void OutlineRemoveCollinear(OutlinePoint*& head, float tolerance);
// Removes the least significant points until at most maxPoints remain.
void OutlineReduce(OutlinePoint*& head, int maxPoints);
int OutlineCountPoints(const OutlinePoint* head);
void OutlineFree(OutlinePoint* head);

}  // namespace zyr
