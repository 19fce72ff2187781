// The program's entry point, beside zyr.h: the start-up shell opens the one window, starts the
// engine, drives the program's application object until it quits, then cleans the engine up.
// The shell is the only place where engine and program meet; the engine never calls the program.
#pragma once

namespace zyr {

// What the shell sets up before the engine starts; a program changes the values it needs.
struct ShellStartup {
  // The company level of the write folder (see SetCompanyName); empty for none. It must be known
  // before start-up, which builds the write folder.
  const char* companyName = "Plumbrook Labs";
  // The first window's client size, shrunk to fit the desktop, and its caption (UTF-8). The
  // rectangle the window had at the end of the last run replaces the size.
  int windowWidth = 1024;
  int windowHeight = 768;
  const char* windowTitle = "ZYR";
  // As InitGraphics takes it: 0 Vulkan, else OpenGL 2; 1 Vulkan only; 2 OpenGL 2 only; 3 neither,
  // and no window is opened.
  int renderMode = 0;
};

// The program as the shell drives it.
class ShellApp {
 public:
  // Read once, before the window opens.
  virtual ShellStartup Startup() const { return {}; }
  // Once, after engine start-up. Each window resize that Begin causes (SetWindowSize and the
  // like) runs one Loop before Begin returns, so Loop must not rely on what Begin makes after it.
  virtual void Begin() = 0;
  // One frame; 1 asks the shell to quit.
  virtual int Loop() = 0;
  // Once, after the message loop ended.
  virtual void End() = 0;

 protected:
  ~ShellApp() = default;
};

// Opens the window, starts the engine and the program, runs the message loop until quit, then
// ends the program and cleans the engine up. Returns 0. An exception that escapes the program's
// code is shown with the last error in a message box and ends the loop. When the window cannot
// be opened (no display: SDL's off-screen drivers serve only when SDL_VIDEODRIVER names them),
// a message box captioned "Error" says why, naming the displays tried, and 1 is returned without
// starting the engine or the program.
int WinMain(ShellApp& app);

// A debugging aid: writes "> ", the text and a line end to the process's console.
void debugConsolePrint(const char* text);

}  // namespace zyr
