// The font commands and the commands that give texts their font images and fonts.
#include "text/cfont.h"
#include "images/cimage.h"
#include "text/ctext.h"
#include "text/printtext.h"
#include "core/registries.h"
#include "zyr.h"
#include "core/zyrstring.h"

namespace zyr {
namespace {

// The text of the ID, else a report that starts with the command's failure.
cText* FindTextFor(uint32_t id, const char* failure) {
  cText* text = textRegistry.GetItem(id);
  if (!text) {
    ZYRString message;
    message.Format("%s - Text %u does not exist", failure, id);
    Error(message.GetStr());
  }
  return text;
}

// Image 0 is none; an unknown ID is reported and found is false.
cImage* FindImage(uint32_t id, const char* failure, bool& found) {
  // Set before the ID is looked at, so that image 0 returns null with found true, which callers
  // take as a request to pass null on.
  found = true;
  if (!id) return nullptr;
  cImage* image = imageRegistry.GetItem(id);
  if (!image) {
    ZYRString message;
    message.Format("%s - Image %d does not exist", failure, int(id));
    Error(message.GetStr());
    found = false;
  }
  return image;
}

}  // namespace

void SetTextFontImage(uint32_t textID, uint32_t imageID) {
  constexpr const char* kFailure = "Failed to set text font image";
  cText* text = FindTextFor(textID, kFailure);
  // found starts false and FindImage runs only when there is a text, so a true value below also
  // proves that text isn't null.
  bool found = false;
  cImage* image = text ? FindImage(imageID, kFailure, found) : nullptr;
  if (found) text->SetFontImage(image);
}

void SetTextExtendedFontImage(uint32_t textID, uint32_t imageID) {
  constexpr const char* kFailure = "Failed to set text extended font image";
  cText* text = FindTextFor(textID, kFailure);
  bool found = false;
  cImage* image = text ? FindImage(imageID, kFailure, found) : nullptr;
  if (found) text->SetExtendedFontImage(image);
}

// Font 0 passes null to the text; an unknown ID is reported and leaves the text's font as it was.
void SetTextFont(uint32_t textID, uint32_t fontID) {
  cText* text = FindTextFor(textID, "Failed to set text font");
  if (!text) return;
  cFont* font = nullptr;
  // The lookup and its assignment run only for a nonzero ID, so font stays null for 0 without a
  // report.
  if (fontID && !(font = fontRegistry.GetItem(fontID))) {
    ZYRString message;
    message.Format("Failed to set text font - Font %d does not exist", int(fontID));
    return Error(message.GetStr());
  }
  text->SetFont(font);
}

// Changes a default held by the cText class, not one text. Image 0 passes null, and an unknown
// image leaves the default alone.
void SetTextDefaultFontImage(uint32_t imageID) {
  bool found = false;
  cImage* image = FindImage(imageID, "Failed to set text default font image", found);
  if (found) cText::SetDefaultFontImage(image);
}

void SetTextDefaultExtendedFontImage(uint32_t imageID) {
  bool found = false;
  cImage* image = FindImage(imageID, "Failed to set text default extended font image", found);
  if (found) cText::SetDefaultExtendedFontImage(image);
}

void SetTextDefaultMagFilter(uint32_t mode) { cText::SetDefaultMagFilter(mode); }
void SetTextDefaultMinFilter(uint32_t mode) { cText::SetDefaultMinFilter(mode); }

// A font whose file was not read gets no ID: 0, after the loader's report.
uint32_t LoadFont(const char* path) {
  const uint32_t id = fontRegistry.GetFreeID(cIdRegistry<cFont>::kMaxID);
  if (!id) {
    ZYRString message;
    // A null path is printed as an empty string, since %s must not be given null.
    message.Format("Failed to load font %s - no free ID found", path ? path : "");
    Error(message.GetStr());
    return 0;
  }
  LoadFont(id, path);
  // The overload that takes an ID returns nothing, so the registry is asked whether the font was
  // really added.
  return fontRegistry.GetItem(id) ? id : 0;
}

// The font is registered only once it has data, so a failed load leaves the ID free and no command
// can find a half-loaded font. A taken ID keeps its present font.
void LoadFont(uint32_t id, const char* path) {
  if (fontRegistry.GetItem(id)) {
    ZYRString message;
    message.Format("Failed to load font %u - ID already exists", id);
    return Error(message.GetStr());
  }
  cFont* font = new cFont(path);
  if (!font->HasData()) {
    delete font;
    return;
  }
  fontRegistry.AddItem(font, id);
}

// The font leaves the registry before it is deleted, so no lookup can return it afterwards. An
// unknown ID is ignored without a report.
void DeleteFont(uint32_t id) {
  if (cFont* font = fontRegistry.RemoveItem(id)) delete font;
}

void DeleteAllFonts() { DeleteAllRegistered(fontRegistry); }

int GetFontExists(uint32_t id) { return fontRegistry.GetItem(id) ? 1 : 0; }

int GetSystemFontExists(const char* name) { return cFont::GetSystemFontExists(name) ? 1 : 0; }

int UseNewDefaultFonts(int mode) {
  if (cText* print = GetPrintText()) {
    // The print text changes only when the default really switches, and here only for mode 1;
    // another nonzero mode sets the default but leaves the print text alone.
    if (!cText::GetTrueTypeDefault() && mode == 1) {
      print->SetFont(nullptr);
    } else if (cText::GetTrueTypeDefault() && mode == 0) {
      print->SetFontImage(GetEngineFontImage());
      print->SetExtendedFontImage(GetEngineExtendedFontImage());
    }
  }
  // Comes last because the tests above need the previous default.
  cText::SetTrueTypeDefault(mode != 0);
  return mode != 0 ? 1 : 0;
}

}  // namespace zyr
