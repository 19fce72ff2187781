// DrawLine, DrawBox and DrawEllipse: primitives turned into segments of the 2D line batch,
// snapped to pixel centres of the current target.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frame/display.h"
#include "linebatch.h"
#include "zyr.h"

namespace zyr {

namespace {

float ChannelOf(uint32_t color, int shift) { return float(color >> shift & 0xFF); }

LineColor Unpack(uint32_t color) {
  return {ChannelOf(color, 0) / 255, ChannelOf(color, 8) / 255, ChannelOf(color, 16) / 255, ChannelOf(color, 24) / 255};
}

// color1 + (color2 - color1) t per channel, each floored to a whole 0-255 value.
LineColor BlendColors(uint32_t color1, uint32_t color2, float t) {
  const auto channel = [&](int shift) {
    const float from = ChannelOf(color1, shift);
    return std::floor(from + (ChannelOf(color2, shift) - from) * t) / 255;
  };
  return {channel(0), channel(8), channel(16), channel(24)};
}

// The centre of the target pixel that holds v, in virtual units.
float SnapToPixel(float v, float scale) { return (Nearest(v * scale) + 0.5f) / scale; }

void OutlineBox(const LinePixels& p, float left, float top, float right, float bottom, const uint32_t* colors) {
  // A little under half a pixel, so that the corners are covered once.
  const float ex = p.screenPixelX / 2.01f;
  const float ey = p.screenPixelY / 2.01f;
  const LineColor topLeft = Unpack(colors[0]), topRight = Unpack(colors[1]);
  const LineColor bottomLeft = Unpack(colors[2]), bottomRight = Unpack(colors[3]);
  AddLineSegment(p, left - ex, top, right + ex, top, topLeft, topRight);
  AddLineSegment(p, right, top - ey, right, bottom + ey, topRight, bottomRight);
  AddLineSegment(p, right + ex, bottom, left - ex, bottom, bottomRight, bottomLeft);
  AddLineSegment(p, left, bottom + ey, left, top - ey, bottomLeft, topLeft);
}

// One segment per target row from the top row down.
void FillBox(const LinePixels& p, float left, float top, float right, float bottom, const uint32_t* colors) {
  const float ex = p.screenPixelX / 2.01f;
  const float rowHeight = 1 / p.scaleY;
  const float height = bottom - top;
  for (uint64_t row = 0;; ++row) {
    const float y = top + float(row) * rowHeight;
    if (!(y <= bottom)) break;
    // Top and bottom on one row: the top colours.
    const float t = height > 0 ? (y - top) / height : 0.0f;
    AddLineSegment(p, left - ex, y, right + ex, y, BlendColors(colors[0], colors[2], t),
                   BlendColors(colors[1], colors[3], t));
  }
}

// An ellipse traced in target pixels by the midpoint walk: steep part, then flat part. The walk
// runs in double precision so that its one-pixel steps stay exact on large ellipses.
class EllipseWalk {
 public:
  EllipseWalk(const LinePixels& pixels, float x, float y, float radiusX, float radiusY, uint32_t top,
              uint32_t bottom, bool filled)
      : p_(pixels), cx_(x), cy_(y), pw_(1 / pixels.scaleX), ph_(1 / pixels.scaleY), a_(double(radiusX / pw_)),
        b_(double(radiusY / ph_)), top_(top), bottom_(bottom), filled_(filled) {}

  // Whether the walk ends: its stop values must be finite and its steps must move them.
  bool CanWalk() const {
    constexpr double kExactSteps = 4503599627370496.0;  // 2^52: whole steps stay exact below it
    return a_ * a_ > 0 && b_ * b_ > 0 && a_ < kExactSteps && b_ < kExactSteps;
  }

  void Run() {
    SteepPart();
    if (filled_)
      FlatPartFilled();
    else
      FlatPartOutline();
  }

 private:
  void SteepPart() {
    const double a2 = a_ * a_, b2 = b_ * b_;
    double x = a_, y = 0, xChange = b2 * (1 - 2 * a_), yChange = a2, error = 0, stopX = 2 * b2 * a_, stopY = 0;
    do {
      Emit(x, y);
      error += yChange;
      if (2 * error + xChange > 0) {
        x -= 1;
        stopX -= 2 * b2;
        error += xChange;
        xChange += 2 * b2;
      }
      y += 1;
      stopY += 2 * a2;
      yChange += 2 * a2;
    } while (stopY <= stopX);
  }

  void FlatPartOutline() {
    const double a2 = a_ * a_, b2 = b_ * b_;
    double x = 0, y = b_, xChange = b2, yChange = a2 * (1 - 2 * b_), error = 0, stopX = 0, stopY = 2 * a2 * b_;
    do {
      Emit(x, y);
      error += xChange;
      if (2 * error + yChange > 0) {
        y -= 1;
        stopY -= 2 * a2;
        error += yChange;
        yChange += 2 * a2;
      }
      stopX += 2 * b2;
      x += 1;
      xChange += 2 * b2;
    } while (stopX <= stopY);
    Emit(x, y);
  }

  // Emits a row only when the walk leaves it, so that each row gets its widest span once.
  void FlatPartFilled() {
    const double a2 = a_ * a_, b2 = b_ * b_;
    double x = 0, y = b_, xChange = b2, yChange = a2 * (1 - 2 * b_), error = 0, stopX = 0, stopY = 2 * a2 * b_;
    do {
      error += xChange;
      xChange += 2 * b2;
      x += 1;
      stopX += 2 * b2;
      if (2 * error + yChange > 0) {
        Emit(x - 1, y);
        error += yChange;
        stopY -= 2 * a2;
        yChange += 2 * a2;
        y -= 1;
      }
    } while (stopY >= stopX);
    Emit(x, y);
  }

  // (x, y) in pixels from the centre, mirrored into all four quarters.
  void Emit(double x, double y) {
    const float t = float(y / (2 * b_));
    const LineColor above = BlendColors(top_, bottom_, 0.5f - t);
    const LineColor below = BlendColors(top_, bottom_, 0.5f + t);
    const float dx = float(x) * pw_, dy = float(y) * ph_;
    if (filled_) {
      Span(cy_ + dy, cx_ + dx, below);
      Span(cy_ - dy, cx_ + dx, above);
      Span(cy_ + dy, cx_ - dx, below);
      Span(cy_ - dy, cx_ - dx, above);
    } else {
      Dot(cx_ + dx, cy_ + dy, below);
      Dot(cx_ - dx, cy_ + dy, below);
      Dot(cx_ + dx, cy_ - dy, above);
      Dot(cx_ - dx, cy_ - dy, above);
    }
  }

  // A segment of no length, which the batch stretches to one screen pixel.
  void Dot(float x, float y, const LineColor& color) { AddLineSegment(p_, x, y, x, y, color, color); }
  // From the centre column to x on row y.
  void Span(float y, float x, const LineColor& color) { AddLineSegment(p_, cx_, y, x, y, color, color); }

  const LinePixels& p_;
  float cx_, cy_, pw_, ph_;
  double a_, b_;
  uint32_t top_, bottom_;
  bool filled_;
};

}  // namespace

void DrawLine(float x1, float y1, float x2, float y2, uint32_t color1, uint32_t color2) {
  const LinePixels p = GetLinePixels();
  float px1 = Nearest(x1 * p.scaleX) + 0.5f, py1 = Nearest(y1 * p.scaleY) + 0.5f;
  float px2 = Nearest(x2 * p.scaleX) + 0.5f, py2 = Nearest(y2 * p.scaleY) + 0.5f;
  if (px1 == px2 && py1 == py2) {
    // One pixel across.
    px1 -= 0.5f;
    px2 += 0.5f;
  } else {
    // Half a pixel further at both ends, so that the end pixels are covered.
    const float dx = px2 - px1, dy = py2 - py1;
    const float half = 0.5f / std::sqrt(dx * dx + dy * dy);
    px1 -= dx * half;
    py1 -= dy * half;
    px2 += dx * half;
    py2 += dy * half;
  }
  AddLineSegment(p, px1 / p.scaleX, py1 / p.scaleY, px2 / p.scaleX, py2 / p.scaleY, Unpack(color1), Unpack(color2));
}

void DrawLine(float x1, float y1, float x2, float y2, uint32_t red, uint32_t green, uint32_t blue) {
  const uint32_t color = MakeColor(red, green, blue);
  DrawLine(x1, y1, x2, y2, color, color);
}

void DrawBox(float x1, float y1, float x2, float y2, uint32_t color1, uint32_t color2, uint32_t color3,
             uint32_t color4, int filled) {
  if (x1 == x2 || y1 == y2) return;
  const LinePixels p = GetLinePixels();
  const float left = SnapToPixel(std::min(x1, x2), p.scaleX), right = SnapToPixel(std::max(x1, x2), p.scaleX);
  const float top = SnapToPixel(std::min(y1, y2), p.scaleY), bottom = SnapToPixel(std::max(y1, y2), p.scaleY);
  const uint32_t colors[4] = {color1, color2, color3, color4};
  if (filled != 1) {
    OutlineBox(p, left, top, right, bottom, colors);
  } else if (std::isfinite(top) && std::isfinite(bottom)) {  // an endless box would never run out of rows
    FillBox(p, left, top, right, bottom, colors);
  }
}

void DrawEllipse(float x, float y, float radiusX, float radiusY, uint32_t color1, uint32_t color2, int filled) {
  if (radiusX <= 0 || radiusY <= 0) return;
  const LinePixels p = GetLinePixels();
  EllipseWalk walk(p, x, y, radiusX, radiusY, color1, color2, filled != 0);
  if (walk.CanWalk()) walk.Run();
}

}  // namespace zyr
