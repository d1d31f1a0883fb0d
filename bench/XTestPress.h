#pragma once

// A left click through XTest where the pointer is, for the benchmarks that click as a user does.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>

namespace quorvane {

// Presses and releases the first button; the time the press was sent.
inline std::chrono::steady_clock::time_point PressAndRelease(xcb_connection_t* connection) {
  const auto pressed = std::chrono::steady_clock::now();
  xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(connection);
  return pressed;
}

}  // namespace quorvane
