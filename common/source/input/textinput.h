// Typed characters and the on-screen text input: the character buffer, and a one-line editor
// drawn by the engine over the darkened screen, which the input update edits and the render pass
// draws last. Main thread only.
#pragma once

#include <cstdint>

namespace zyr {

// Start-up: the text input's box (fixed to the screen) and the input update's editing step.
void PlatformInitTextInput();
// Clean-up: the box goes with the renderer.
void DeleteTextInput();
// Text input stopped and its text, cursor and the typed characters dropped; the box stays.
void ResetTextInput();
void PlatformStartTextInput(const char* initialText);
void PlatformUpdateTextInput();
void PlatformDrawTextInput();
// Every press while the text input runs: taken (1), so it never reaches the scene.
int PlatformTextInputPress(float x, float y);
// Replaces the text being edited without touching the box.
void PlatformChangeTextInput(const char* text);

// The last typed character, and whether one arrived since the last input update.
uint32_t LastTypedChar();
bool CharTypedSinceUpdate();

// The input update's step between the mouse roll and the key roll: the text input, then every
// edit box, then the typed character becomes the previous one.
void InstallTextEditing();

}  // namespace zyr
