// Nebulox's application object: the three entry points that the start-up shell calls.
#pragma once

#include "zyrmain.h"

class App : public zyr::ShellApp {
 public:
  // The window's caption is the game's name.
  zyr::ShellStartup Startup() const override;
  void Begin() override;
  int Loop() override;
  [[noreturn]] void End() override;
};
