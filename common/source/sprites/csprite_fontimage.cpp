// cSprite: showing a TrueType glyph.
#include "text/cfont.h"
#include "images/cimage.h"
#include "sprites/csprite.h"
#include "zyr.h"

namespace zyr {

// Swaps the glyph a sprite shows, releasing the old one and adding a use to the new, then sizes
// the sprite from the glyph's pixels times scale; null clears image and size.
void cSprite::SetFontImage(cFontImage* fontImage, float scale) {
  if (fontImage == m_pFontImage) return;
  if (m_pFontImage) m_pFontImage->Release();
  m_pFontImage = fontImage;
  if (!fontImage) {
    SetImage(nullptr, false);
    SetSize(0, 0, true);
    return;
  }
  fontImage->AddUse();
  cImage* image = fontImage->GetImage();
  SetImage(image, false);
  SetSize(float(image->GetWidth()) * DeviceToScreenRatioX() * scale,
          float(image->GetHeight()) * DeviceToScreenRatioY() * scale, true);
}

}  // namespace zyr
