#include "app.h"

#include <cstdlib>

#include "zyr.h"

void App::Begin() { zyr::SetSyncRate(80, 0); }

int App::Loop() {
  zyr::Sync();
  return 0;
}

void App::End() { std::exit(0); }
