// SDL video's start: on a display that shows windows (SDL's off-screen drivers only when
// SDL_VIDEODRIVER names them), with the session bus only when it answers.
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <winapi/host.h>

#include "user/user_window.h"

namespace winapi {
namespace {

// The drivers to try, in order: those SDL_VIDEODRIVER names, else every driver of this SDL that
// shows windows on a display.
std::vector<std::string> VideoDrivers() {
  std::vector<std::string> drivers;
  if (const char* named = std::getenv("SDL_VIDEODRIVER"); named && *named) {
    for (std::string_view rest = named; !rest.empty();) {
      const std::string_view name = rest.substr(0, rest.find(','));
      rest.remove_prefix(std::min(rest.size(), name.size() + 1));
      if (!name.empty()) drivers.emplace_back(name);
    }
    return drivers;
  }
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view name = SDL_GetVideoDriver(i);
    if (name != "offscreen" && name != "dummy" && name != "evdev") drivers.emplace_back(name);
  }
  return drivers;
}

// The display a variable names, or that it names none.
std::string NamedDisplay(const char* variable, const char* failure) {
  const char* name = std::getenv(variable);
  if (!name || !*name) return std::string(variable) + " is not set";
  return std::string(failure) + " \"" + name + "\"";
}

// What stopped a driver, as far as the environment tells.
std::string DriverFailure(const std::string& driver) {
  if (strcasecmp(driver.c_str(), "x11") == 0) return "X11: " + NamedDisplay("DISPLAY", "cannot open display");
  if (strcasecmp(driver.c_str(), "wayland") == 0)
    return "Wayland: " + NamedDisplay("WAYLAND_DISPLAY", "cannot connect to");
  return driver + ": not available";
}

std::string NoDisplay(const std::vector<std::string>& drivers) {
  std::string text = "No display found";
  for (size_t i = 0; i < drivers.size(); ++i) text += (i == 0 ? ". Tried " : "; ") + DriverFailure(drivers[i]);
  return text + ".";
}

std::string DriverList(const std::vector<std::string>& drivers) {
  std::string list;
  for (const std::string& driver : drivers) list += (list.empty() ? "" : ",") + driver;
  return list;
}

// SDL_InitSubSystem with the drivers as the only choice: left to itself, SDL falls back on its
// off-screen driver when no display opens, and the program would run unseen.
bool StartDrivers(const std::string& list) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, list.c_str(), SDL_HINT_OVERRIDE);
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  return started;
}

}  // namespace

bool StartVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // WM_CLOSE comes from the window's close event; SDL's extra quit event would repeat it.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  const std::vector<std::string> drivers = VideoDrivers();
  const std::string list = DriverList(drivers);
  // Drivers that failed are not tried again: each try may wait on a display that never answers,
  // and every window, metrics and cursor call asks for video.
  static std::optional<std::string> failedList;
  if (list == failedList) return false;
  // SDL's start registers with the session bus and waits for its answer without a time-out;
  // where the bus is missing or turns it away, libdbus loses its read buffer, a leak that fails
  // every LeakSanitizer run of a program. A bus that does not answer is hidden from SDL, which
  // then leaves D-Bus alone for the rest of the process (hence one question per process), and
  // the environment is given back at once for the processes this one starts.
  static const bool busAnswers = host::SessionBusAnswers();
  std::optional<std::string> address;
  if (!busAnswers) {
    if (const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS")) address = named;
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  }
  const bool started = !list.empty() && StartDrivers(list);
  if (!busAnswers) {
    if (address) setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  if (!started) {
    failedList = list;
    SetWindowFailure(NoDisplay(drivers));
    return false;
  }
  SDL_StartTextInput();
  return true;
}

}  // namespace winapi
