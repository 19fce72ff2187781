// The lookup names of the built-in pictures; their data is generated from common/builtin.
#include "images/builtinimages.h"

#include <cstring>

namespace zyr {

// Declares the data and size symbols that the generated source defines. For example, help becomes
// kBuiltIn_help and kBuiltIn_help_size, so the argument must match the generated name exactly.
#define ZYR_BUILTIN_PICTURE(file)           \
  extern const uint8_t kBuiltIn_##file[]; \
  extern const uint32_t kBuiltIn_##file##_size;
// A new picture needs a line here and an entry in kBuiltIns; without the entry it cannot be found
// by name.
ZYR_BUILTIN_PICTURE(font_mono_basic)
ZYR_BUILTIN_PICTURE(font_mono_extended)
ZYR_BUILTIN_PICTURE(stick_base)
ZYR_BUILTIN_PICTURE(stick_knob)
ZYR_BUILTIN_PICTURE(button_up)
ZYR_BUILTIN_PICTURE(button_down)
ZYR_BUILTIN_PICTURE(font_sans_64)
ZYR_BUILTIN_PICTURE(missing)
ZYR_BUILTIN_PICTURE(font_round_32)
ZYR_BUILTIN_PICTURE(player_backdrop)
ZYR_BUILTIN_PICTURE(player_power)
ZYR_BUILTIN_PICTURE(player_logo)
ZYR_BUILTIN_PICTURE(player_spinner)
ZYR_BUILTIN_PICTURE(help)
ZYR_BUILTIN_PICTURE(help_icon)
#undef ZYR_BUILTIN_PICTURE
extern const GlyphTable kGlyphs_font_sans_64;
extern const GlyphTable kGlyphs_font_round_32;

namespace {

// The values follow the field order of BuiltInImage, so reordering that struct means reordering
// them here.
#define ZYR_PICTURE(name, file, glyphs) {name, kBuiltIn_##file, kBuiltIn_##file##_size, glyphs}
// In the order they are looked up.
const BuiltInImage kBuiltIns[] = {
    ZYR_PICTURE("ascii.png", font_mono_basic, nullptr),
    ZYR_PICTURE("asciiExt.png", font_mono_extended, nullptr),
    ZYR_PICTURE("JoystickOuter.png", stick_base, nullptr),
    ZYR_PICTURE("JoystickInner.png", stick_knob, nullptr),
    ZYR_PICTURE("Button.png", button_up, nullptr),
    ZYR_PICTURE("ButtonDown.png", button_down, nullptr),
    ZYR_PICTURE("Arial.png", font_sans_64, &kGlyphs_font_sans_64),
    ZYR_PICTURE("Missing.png", missing, nullptr),
    ZYR_PICTURE("Avenir.png", font_round_32, &kGlyphs_font_round_32),
    ZYR_PICTURE("interpreter-backdrop.png", player_backdrop, nullptr),
    ZYR_PICTURE("interpreter-power.png", player_power, nullptr),
    ZYR_PICTURE("interpreter-logo.png", player_logo, nullptr),
    ZYR_PICTURE("interpreter-spinner.png", player_spinner, nullptr),
    ZYR_PICTURE("ZYR-Help.png", help, nullptr),
    ZYR_PICTURE("ZYR-Help-Icon.png", help_icon, nullptr),
};
#undef ZYR_PICTURE

}  // namespace

// The name must not be null, because it is read at once. One leading slash is skipped:
// "/ascii.png" finds "ascii.png", but "//ascii.png" finds nothing. The result points into the
// static table, so callers do not free it.
const BuiltInImage* FindBuiltInImage(const char* name) {
  for (const BuiltInImage& image : kBuiltIns) {
    if (!std::strcmp(name, image.name) || (name[0] == '/' && !std::strcmp(name + 1, image.name))) return &image;
  }
  return nullptr;
}

// The lookup result is dereferenced unchecked, so this suits names known to be in the table; use
// FindBuiltInImage for others.
const BuiltInImage& GetBuiltInImage(const char* name) { return *FindBuiltInImage(name); }
const GlyphTable& GetProportionalGlyphs() { return kGlyphs_font_sans_64; }
const GlyphTable& GetRoundGlyphs() { return kGlyphs_font_round_32; }

}  // namespace zyr
