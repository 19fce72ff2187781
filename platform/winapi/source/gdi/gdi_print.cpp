// Memory bitmaps and printer contexts: a printer's pages are white RGB rasters that StretchBlt
// draws on; an ended document is handed to the print spooler, a PPM file a page, or kept for the
// test that set a printer.
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <winapi/test.h>
#include <winapi/winapi_shell.h>

#include "shell/dialog_error.h"
#include "kernel/process.h"
#include "user/user_window.h"

namespace winapi {

struct BitmapRecord {
  int width;
  int height;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows from the top
};

// Owned by its printer context and deleted with it. A page is open only while the document is
// started, and then pages is not empty.
struct PrintJob {
  int width;
  int height;
  bool spooled;  // else kept for the test
  bool started = false;
  std::string document;
  std::vector<test::PrintedPage> pages;  // the last one is being drawn while a page is open
  bool pageOpen = false;
};

namespace {

// 210 / 25.4 * 300 is 2480.3 and 297 / 25.4 * 300 is 3507.9, rounded to whole dots.
constexpr int kA4Width = 2480;  // 210 x 297 mm at 300 dots an inch
constexpr int kA4Height = 3508;

// A width above 0 means a test printer is set.
int testPageWidth = 0;
int testPageHeight = 0;
std::vector<test::PrintedPage> printed;
int openJobs = 0;

// Handles are raw pointers, so calls look them up in these lists before reading through them.
std::vector<DeviceContextRecord*>& Contexts() {
  static std::vector<DeviceContextRecord*> contexts;
  return contexts;
}
std::vector<BitmapRecord*>& Bitmaps() {
  static std::vector<BitmapRecord*> bitmaps;
  return bitmaps;
}

// Compares the pointer without reading it; a window's own context is not in the list and gives
// null.
DeviceContextRecord* Made(HDC dc) {
  return std::find(Contexts().begin(), Contexts().end(), dc) != Contexts().end() ? dc : nullptr;
}
PrintJob* Printer(HDC dc) { return Made(dc) ? dc->printer : nullptr; }

// Without a default, lpstat prints the same words with "no" in front and no colon, so the colon in
// the search text matters.
bool HasDefaultPrinter() {
  std::string output;
  return RunCaptured({"lpstat", "-d"}, output) == 0 && output.find("system default destination:") != std::string::npos;
}

// The context takes ownership of the job; null makes a memory context.
HDC NewContext(PrintJob* printer) {
  auto* dc = new DeviceContextRecord{nullptr, nullptr, printer};
  Contexts().push_back(dc);
  return dc;
}

// Harmless on a job that never started, so DeleteDC can call it regardless and the count stays
// right. The pages are kept for EndDoc to hand on.
void EndJob(PrintJob& job) {
  if (job.started) --openJobs;
  job.started = job.pageOpen = false;
}

// One binary PPM file a page for `lp`, which copies it before it returns.
void Spool(const PrintJob& job) {
  for (const test::PrintedPage& page : job.pages) {
    char path[] = "/tmp/zyr-print-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return;
    FILE* file = fdopen(fd, "wb");
    if (!file) {
      close(fd);
      unlink(path);
      return;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", page.width, page.height);
    const bool written = std::fwrite(page.rgb.data(), 1, page.rgb.size(), file) == page.rgb.size();
    // fclose comes first so the file is closed even after a short write; it also flushes, so a
    // full disk may show only here. Only a complete file goes to lp.
    if (std::fclose(file) == 0 && written) {
      std::string ignored;
      RunCaptured({"lp", "-s", "-t", job.document, path}, ignored);
    }
    unlink(path);
  }
}

}  // namespace

// Shows no dialog: the test printer or the system's default is taken at once. The error and hDC
// are cleared first so that no stale value outlasts a failure.
BOOL PrintDlgA(PRINTDLGA* dialog) {
  SetDialogError(0);
  if (!dialog) return FALSE;
  dialog->hDC = nullptr;
  const bool test = testPageWidth > 0;
  if (!test && !HasDefaultPrinter()) {
    SetDialogError(PDERR_NODEFAULTPRN);
    return FALSE;
  }
  // The caller ends the context with DeleteDC, which frees the job too.
  if (dialog->Flags & PD_RETURNDC)
    dialog->hDC = NewContext(new PrintJob{test ? testPageWidth : kA4Width, test ? testPageHeight : kA4Height, !test, false, {}, {}, false});
  return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
  const PrintJob* job = Printer(dc);
  if (!job) return 0;
  return index == HORZRES ? job->width : index == VERTRES ? job->height : 0;
}

HDC CreateCompatibleDC(HDC) { return NewContext(nullptr); }

// The bits are copied, so the caller may free them; without bits the bitmap starts black.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
  if (width <= 0 || height <= 0 || planes != 1 || bitCount != 32) return nullptr;
  auto* bitmap = new BitmapRecord{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
  if (bits) std::memcpy(bitmap->pixels.data(), bits, bitmap->pixels.size() * 4);
  Bitmaps().push_back(bitmap);
  return bitmap;
}

// Returns the bitmap selected before, so null comes back from a first selection as well as from a
// refusal.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContextRecord* context = Made(dc);
  auto* bitmap = static_cast<BitmapRecord*>(object);
  if (!context || context->printer || std::find(Bitmaps().begin(), Bitmaps().end(), bitmap) == Bitmaps().end())
    return nullptr;
  return std::exchange(context->bitmap, bitmap);
}

// Nearest-pixel scaling, clipped to the page. Offsets count from the unclipped corner: with y =
// -10, page row 0 shows offset 10. A height or width of 0 or less runs no iterations, so the
// divisions never see zero.
BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD operation) {
  PrintJob* job = Printer(destination);
  const DeviceContextRecord* from = Made(source);
  if (!job || !job->pageOpen || !from || !from->bitmap || operation != SRCCOPY || sourceWidth <= 0 || sourceHeight <= 0)
    return FALSE;
  const BitmapRecord& bitmap = *from->bitmap;
  test::PrintedPage& page = job->pages.back();
  for (int row = std::max(0, y); row < std::min(job->height, y + height); ++row) {
    const int sy = sourceY + int(int64_t(row - y) * sourceHeight / height);
    if (sy < 0 || sy >= bitmap.height) continue;
    for (int column = std::max(0, x); column < std::min(job->width, x + width); ++column) {
      // Stretching 100 pixels to 300, offset 299 reads 299 * 100 / 300 = 99. The 64-bit product
      // keeps large sizes from overflowing.
      const int sx = sourceX + int(int64_t(column - x) * sourceWidth / width);
      if (sx < 0 || sx >= bitmap.width) continue;
      const uint32_t pixel = bitmap.pixels[size_t(sy) * size_t(bitmap.width) + size_t(sx)];
      // Three bytes a pixel, red first: 0x00FF8000 is stored as 255, 128, 0.
      uint8_t* out = &page.rgb[(size_t(row) * size_t(job->width) + size_t(column)) * 3];
      out[0] = uint8_t(pixel >> 16);
      out[1] = uint8_t(pixel >> 8);
      out[2] = uint8_t(pixel);
    }
  }
  return TRUE;
}

BOOL DeleteDC(HDC dc) {
  DeviceContextRecord* context = Made(dc);
  if (!context) return FALSE;
  if (context->printer) {
    // Deleting the context in mid-document discards its pages unprinted.
    EndJob(*context->printer);
    delete context->printer;
  }
  std::erase(Contexts(), context);
  delete context;
  return TRUE;
}

BOOL DeleteObject(HGDIOBJ object) {
  auto* bitmap = static_cast<BitmapRecord*>(object);
  const auto found = std::find(Bitmaps().begin(), Bitmaps().end(), bitmap);
  if (found == Bitmaps().end()) return FALSE;
  // Contexts only borrow the bitmap; one left selected would have StretchBlt read freed memory.
  for (DeviceContextRecord* context : Contexts())
    if (context->bitmap == bitmap) context->bitmap = nullptr;
  Bitmaps().erase(found);
  delete bitmap;
  return TRUE;
}

// Output to a file and a chosen data type are refused. 1 serves as the job number for every
// document.
int StartDocA(HDC dc, const DOCINFOA* document) {
  PrintJob* job = Printer(dc);
  if (!job || job->started || !document || document->lpszOutput || document->lpszDatatype) return SP_ERROR;
  job->started = true;
  ++openJobs;
  job->document = document->lpszDocName ? document->lpszDocName : "";
  job->pages.clear();
  return 1;
}

int StartPage(HDC dc) {
  PrintJob* job = Printer(dc);
  if (!job || !job->started || job->pageOpen) return SP_ERROR;
  // 255 in every byte is white. An A4 page takes 2480 * 3508 * 3 = 26,099,520 bytes, held until
  // the document ends.
  job->pages.push_back({job->document, job->width, job->height,
                        std::vector<uint8_t>(size_t(job->width) * size_t(job->height) * 3, 255)});
  job->pageOpen = true;
  return 1;
}

int EndPage(HDC dc) {
  PrintJob* job = Printer(dc);
  if (!job || !job->pageOpen) return SP_ERROR;
  job->pageOpen = false;
  return 1;
}

int EndDoc(HDC dc) {
  PrintJob* job = Printer(dc);
  if (!job || !job->started) return SP_ERROR;
  // A page never ended is dropped. This must precede EndJob, which clears pageOpen.
  if (job->pageOpen) job->pages.pop_back();
  EndJob(*job);
  if (job->spooled) Spool(*job);
  else printed.insert(printed.end(), std::make_move_iterator(job->pages.begin()), std::make_move_iterator(job->pages.end()));
  job->pages.clear();
  return 1;
}

int AbortDoc(HDC dc) {
  PrintJob* job = Printer(dc);
  if (!job || !job->started) return SP_ERROR;
  EndJob(*job);
  job->pages.clear();
  return 1;
}

// A width of 0 or less removes the test printer. Contexts already made keep the size and
// destination they were given.
void test::SetPrinter(int width, int height) {
  testPageWidth = width > 0 ? width : 0;
  testPageHeight = width > 0 ? height : 0;
}

std::vector<test::PrintedPage> test::TakePrintedPages() { return std::exchange(printed, {}); }

// Counts documents started but not yet ended, aborted or deleted with their context.
int test::OpenPrintJobs() { return openJobs; }

}  // namespace winapi
