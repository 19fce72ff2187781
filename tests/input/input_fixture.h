// Input from a clean state: no key, button or stick, no hooks, and a recording renderer whose
// surface and virtual resolution are both 320 x 240, so that window pixels are virtual units.
// Warnings and errors are collected.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/display_fixture.h"
#include "input/input.h"
#include "zyr.h"

namespace inputtest {

class InputTest : public displaytest::DisplayTest {
 protected:
  InputTest() : DisplayTest({.deviceWidth = 320, .deviceHeight = 240, .virtualWidth = 320, .virtualHeight = 240}) {
    Clean();
    messages.clear();
    zyr::SetWarningCallback([](const char* text) { messages.push_back(text); });
    zyr::SetErrorCallback([](const char* text) { messages.push_back(text); });
  }

  ~InputTest() override {
    zyr::SetWarningCallback(nullptr);
    zyr::SetErrorCallback(nullptr);
    Clean();
  }

  static void Clean() {
    zyr::GetInputHooks() = {};
    zyr::ResetInput();
    zyr::pointer = {};
  }

  // Frames of the input update alone.
  static void Frames(int count = 1) {
    for (int i = 0; i < count; ++i) zyr::UpdateInput();
  }

  static inline std::vector<std::string> messages;
};

// One frame of a button's life: the events (d down, u up) that arrive before the update, and
// what the pressed, state and released commands then read.
struct Frame {
  const char* events;
  int pressed, state, released;
};

// Frames in order, named for the failure message.
struct Sequence {
  const char* name;
  std::vector<Frame> frames;
};

}  // namespace inputtest
