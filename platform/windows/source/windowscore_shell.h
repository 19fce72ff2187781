// The start-up shell: the program's entry point, its one window and the message loop. The shell
// is the only place where engine and game meet; the engine itself never calls the game.
#pragma once

namespace zyr {

// The game as the shell drives it.
class ShellApp {
 public:
  // Once, after engine start-up.
  virtual void Begin() = 0;
  // One frame; 1 asks the shell to quit.
  virtual int Loop() = 0;
  // Once, after the message loop ended.
  virtual void End() = 0;

 protected:
  ~ShellApp() = default;
};

// Opens the window, starts the engine and the game, runs the message loop until quit, then ends
// the game and cleans the engine up. Returns 0.
int WinMain(ShellApp& app);

// A debugging aid: writes "> ", the text and a line end to the process's console.
void debugConsolePrint(const char* text);

}  // namespace zyr
