// The debug print text and the print commands.
#include "text/printtext.h"

#include <cstdarg>
#include <cstdio>

#include "text/cfont.h"
#include "images/cimage.h"
#include "text/ctext.h"
#include "frame/display.h"
#include "input/input.h"
#include "core/registries.h"
#include "zyr.h"
#include "core/zyrstring.h"

namespace zyr {
namespace {

// Null before CreatePrintText and after DeletePrintText, so functions here test it before use.
cText* printText = nullptr;
// Both images are owned here and must outlive the print text that shows them.
cImage* engineFontImage = nullptr;
cImage* engineExtendedFontImage = nullptr;
// Collects output between two draws. It doesn't depend on printText, so printing before start-up
// is kept for the first draw.
ZYRString printBuffer("", 100);
// True once a command has chosen a size, which a new resolution must then not replace.
bool printSizeSet = false;

// A virtual width of 960 gives a size of 32.
float DefaultPrintSize() { return float(GetDisplayState().virtualWidth) / 30.0f; }

// The style after start-up and ResetAllStates (which keeps the depth).
void ApplyPrintStyle() {
  printText->SetFontImage(engineFontImage);
  printText->SetExtendedFontImage(engineExtendedFontImage);
  printText->SetAlignment(0);
  printText->SetColor(255, 255, 255, 255);
  printText->SetSize(DefaultPrintSize());
  printText->SetSpacing(0);
  printText->SetPosition(0, 0);
  printText->FixToScreen(true);
  // The default size was set on the text directly, so it must not count as chosen.
  printSizeSet = false;
}

void ResetPrintText() {
  // The input hook stays installed after DeletePrintText, so a reset can arrive when there is no
  // text.
  if (printText) ApplyPrintStyle();
}

void AppendNumber(const char* format, ...) __attribute__((format(printf, 1, 2)));
void AppendNumber(const char* format, ...) {
  // Enough for the longest number: the largest negative float with "%.6f\n" takes 48 characters
  // and the terminator.
  char number[64];
  va_list args;
  va_start(args, format);
  std::vsnprintf(number, sizeof number, format, args);
  va_end(args);
  printBuffer.AppendUTF8(number);
}

}  // namespace

void CreatePrintText() {
  if (printText) return;
  engineFontImage = new cImage("/ascii.png");
  engineExtendedFontImage = new cImage("/asciiExt.png");
  printText = new cText(100);
  printText->SetDepth(0);
  ApplyPrintStyle();
  GetInputHooks().resetPrintText = ResetPrintText;
}

cText* GetPrintText() { return printText; }

void DeletePrintText() {
  // The text goes before the images it uses. The pointers are nulled so that CreatePrintText can
  // run again.
  delete printText;
  delete engineFontImage;
  delete engineExtendedFontImage;
  printText = nullptr;
  engineFontImage = engineExtendedFontImage = nullptr;
  printBuffer.ClearTemp();
  printSizeSet = false;
}
cImage* GetEngineFontImage() { return engineFontImage; }
cImage* GetEngineExtendedFontImage() { return engineExtendedFontImage; }

void DrawPrintText() {
  if (!printText) return;
  printText->SetString(printBuffer.GetStr());
  printText->Draw();
  // Each print is therefore shown by one draw only and must be repeated to stay on screen.
  printBuffer.ClearTemp();
}

void PrintTextDisplayChanged(bool resolution) {
  if (!printText) return;
  // Needed for both kinds of change; the default size, in contrast, follows only a new resolution
  // and gives way to a chosen size.
  printText->RefreshSize();
  if (resolution && !printSizeSet) printText->SetSize(DefaultPrintSize());
}

void RestorePrintFontImages() {
  if (!printText) return;
  printText->SetFontImage(engineFontImage);
  printText->SetExtendedFontImage(engineExtendedFontImage);
}

void ResetPrintBufferAndColor() {
  printBuffer.ClearTemp();
  // The current size isn't changed here; clearing the flag lets the next resolution change bring
  // back the default.
  printSizeSet = false;
  if (printText) printText->SetColor(255, 255, 255, 255);
}

// The line break is added even for an empty text, so that Print can make a blank line; PrintC adds
// none.
void Print(const ZYRString& text) {
  if (text.GetNumBytes()) printBuffer.Append(text);
  printBuffer.AppendUTF8("\n");
}

void Print(int value) { AppendNumber("%d\n", value); }
void Print(unsigned int value) { AppendNumber("%u\n", value); }
void Print(float value) { AppendNumber("%.6f\n", double(value)); }

void Print(const char* text) {
  if (text && *text) printBuffer.Append(text);
  printBuffer.AppendUTF8("\n");
}

void PrintC(const ZYRString& text) {
  if (text.GetNumBytes()) printBuffer.Append(text);
}

void PrintC(int value) { AppendNumber("%d", value); }
void PrintC(unsigned int value) { AppendNumber("%u", value); }
void PrintC(float value) { AppendNumber("%.6f", double(value)); }

void PrintC(const char* text) {
  if (text && *text) printBuffer.Append(text);
}

void SetPrintColor(uint32_t red, uint32_t green, uint32_t blue) { SetPrintColor(red, green, blue, 255); }

void SetPrintColor(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  if (printText) printText->SetColor(red, green, blue, alpha);
}

void SetPrintFont(int fontID) {
  if (!printText) return;
  // Tested while the ID is still signed: a negative one would become a huge unsigned number in the
  // lookup. An unknown font is reported and the present one stays.
  if (fontID <= 0) return printText->SetFont(nullptr);
  cFont* font = fontRegistry.GetItem(uint32_t(fontID));
  if (!font) {
    ZYRString message;
    message.Format("Failed to set Print font, font %d does not exist", fontID);
    return Error(message.GetStr());
  }
  printText->SetFont(font);
}

void SetPrintSize(float size) {
  if (!printText) return;
  printSizeSet = true;
  printText->SetSize(size);
}

void SetPrintSpacing(float spacing) {
  if (printText) printText->SetSpacing(spacing);
}

}  // namespace zyr
