// Keys: SDL keyboard events as Windows key messages, and the key table behind GetAsyncKeyState.
#pragma once

#include <SDL.h>

#include <optional>

#include <winapi/winapi_user.h>

namespace winapi {

struct KeyMessage {
  UINT message;
  WPARAM virtualKey;
  LPARAM lParam;
};

// Updates the key table; nothing for keys without a virtual key.
std::optional<KeyMessage> TranslateKey(const SDL_KeyboardEvent& key);
// Follows Ctrl through the key messages as the queue hands them out.
void FollowKeyMessage(const MSG& msg);
// The character TranslateMessage adds for a key-down, or 0.
WPARAM ControlCharacter(int virtualKey);

}  // namespace winapi
