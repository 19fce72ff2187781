// The debug print text: what the print commands appended since the last render, shown in the
// top-left corner over everything else by each render pass. Main thread only.
#pragma once

namespace zyr {

class cImage;
class cText;

// Engine start-up: the engine's own font images and the print text; null before.
void CreatePrintText();
cText* GetPrintText();
// Engine clean-up: the print text and the engine's font images go with the renderer.
void DeletePrintText();
cImage* GetEngineFontImage();
cImage* GetEngineExtendedFontImage();
// The render pass: shows the print buffer and empties it.
void DrawPrintText();
// The display code: a new virtual resolution (true) or display aspect (false).
void PrintTextDisplayChanged(bool resolution);
// The master reset's steps: the engine's font images on the print text again (a font set by a
// command is dropped); then, later, the collected text emptied, the print-size flag cleared and
// the colour white.
void RestorePrintFontImages();
void ResetPrintBufferAndColor();

}  // namespace zyr
