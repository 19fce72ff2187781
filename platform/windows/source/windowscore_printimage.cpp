// Printing an image on one page of the default printer, through the print dialog and GDI.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "images/cimage.h"
#include "frame/enginestartup.h"
#include "zyr.h"

#include <winapi/winapi.h>
using namespace winapi;

namespace zyr {
namespace {

// Halves to even, as the default rounding mode does.
int Round(double value) { return int(std::nearbyint(value)); }

// A document that was started ends even when it prints nothing.
void DrawPage(cImage& image, HDC printer, HWND window, double scale) {
  const int pageWidth = GetDeviceCaps(printer, HORZRES), pageHeight = GetDeviceCaps(printer, VERTRES);
  // 2.5% of the shorter side, in the printer's pixels: a 4960 x 7016 page gives 124.
  const int margin = std::min(Round(pageHeight * 0.025), Round(pageWidth * 0.025));
  const DOCINFOA document{sizeof(DOCINFOA), "Image", nullptr, nullptr, 0};
  if (StartDocA(printer, &document) <= 0) return;
  if (StartPage(printer) <= 0 || !image.GetRendererImage()) {
    AbortDoc(printer);
    return;
  }
  uint8_t* pixels = nullptr;
  if (!image.GetRawData(&pixels) || !pixels) {
    Warning("Failed to get image data");
    AbortDoc(printer);
    return;
  }
  const uint32_t width = image.GetWidth(), height = image.GetHeight();
  // GDI takes 32-bit pixels as blue, green, red, so red and blue change places. The buffer is this
  // function's own and is deleted below.
  for (size_t i = 0; i < size_t(width) * height; ++i) std::swap(pixels[i * 4], pixels[i * 4 + 2]);

  HDC windowDC = GetDC(window);
  HDC memory = CreateCompatibleDC(windowDC);
  HBITMAP bitmap = CreateBitmap(int(width), int(height), 1, 32, pixels);
  SelectObject(memory, bitmap);
  const double aspect = double(height) / double(width);
  int printWidth, printHeight;
  // The side that limits the image takes the scale and the other follows the aspect. At 0.95 on
  // 4960 x 7016, a 2000 x 1000 image prints at 4712 x 2356, a 1000 x 2000 one at 3332 x 6665.
  if (double(pageHeight) / double(pageWidth) >= aspect) {
    printWidth = Round(pageWidth * scale);
    printHeight = Round(printWidth * aspect);
  } else {
    printHeight = Round(pageHeight * scale);
    printWidth = Round(printHeight / aspect);
  }
  StretchBlt(printer, margin, margin, printWidth, printHeight, memory, 0, 0, int(width), int(height), SRCCOPY);
  if (EndPage(printer) > 0) EndDoc(printer);
  else AbortDoc(printer);
  // The DC goes first, since a bitmap cannot be deleted while it is selected into one.
  DeleteDC(memory);
  DeleteObject(bitmap);
  ReleaseDC(window, windowDC);
  delete[] pixels;
}

}  // namespace

void cImage::Print(float size) {
  HWND window = static_cast<HWND>(PlatformGetWindowHandle());
  if (!window) return;
  // Zero, a negative size and not-a-number all become 0.
  const float percent = size > 100 ? 100 : size > 0 ? size : 0;
  PRINTDLGA dialog{};
  dialog.lStructSize = sizeof dialog;
  // PD_RETURNDC makes the dialog hand over a printer DC, which this method has to delete.
  dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_NOWARNING | PD_USEDEVMODECOPIESANDCOLLATE;
  if (!PrintDlgA(&dialog) || !dialog.hDC) return;
  // A size of 100 becomes a scale of 0.95, which leaves room for the margin.
  DrawPage(*this, dialog.hDC, window, percent * 0.0095);
  DeleteDC(dialog.hDC);
}

}  // namespace zyr
