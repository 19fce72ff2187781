/*
 * Hands one static App to zyr::WinMain, whose result is the exit code.
 */
#include "app.h"

int main() {
  static App app;
  return zyr::WinMain(app);
}
