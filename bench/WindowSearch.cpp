// A search in a window already on the screen, timed from outside through the X server, for a
// program whose insides cannot be watched (the Windows build under Wine): 寻找设备 pressed and
// released through XTest, then the time of the last drawing into the window (DAMAGE) once the
// answers are in. The answers are in when the program's socket on UDP 8114 has nothing left
// queued and the window has drawn nothing more for a quiet second; the figure is the time of
// that last drawing, not the end of the quiet wait. What the program read is counted by the
// kernel: the datagrams read in the namespace (Udp InDatagrams) less those the simulator read
// (its log's "recv" lines); what the kernel dropped for a full buffer, by the socket's drops.
// Usage: bench_window_search WINDOW SIMULATOR_LOG SEARCHES   (WINDOW: an X window id)
// Prints a line for each search: "drawn_ms MS first_ms MS read N dropped D", first_ms being the
// first drawing of any kind after the click (the pressed button, or the whole window).
// Run in the private network namespace of the program and its simulator, with nothing else
// there reading datagrams, under the X server the window is on.
#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "bench/XTestPress.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kToolPort = 8114;
constexpr auto kQuiet = std::chrono::milliseconds(1000);
constexpr auto kLook = std::chrono::milliseconds(10);
constexpr auto kGiveUp = std::chrono::seconds(60);
// 寻找设备, in the window: its group box at 8,8, the button at 681,49 in it, 120 x 48.
constexpr int kButtonX = 8 + 681 + 60, kButtonY = 8 + 49 + 24;

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "bench_window_search: %s\n", why);
  std::exit(1);
}

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

struct SocketState {
  long queuedBytes = 0;
  long dropped = 0;
};

// The socket bound to the tool's port, as the kernel lists it.
std::optional<SocketState> ToolSocket() {
  std::ifstream table("/proc/net/udp");
  std::string line;
  std::getline(table, line);  // the header
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode, refs,
        pointer;
    long drops = 0;
    if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
          timeout >> inode >> refs >> pointer >> drops)) {
      continue;
    }
    const size_t colon = local.find(':');
    if (colon == std::string::npos || std::stoul(local.substr(colon + 1), nullptr, 16) != kToolPort)
      continue;
    return SocketState{std::stol(queues.substr(queues.find(':') + 1), nullptr, 16), drops};
  }
  return std::nullopt;
}

// Datagrams read off UDP sockets in this namespace, as the kernel counts them.
long DatagramsRead() {
  std::ifstream snmp("/proc/net/snmp");
  std::string names, values;
  while (std::getline(snmp, names)) {
    if (names.rfind("Udp:", 0) != 0) continue;
    std::getline(snmp, values);
    std::istringstream name(names), value(values);
    std::string field, number;
    while (name >> field && value >> number) {
      if (field == "InDatagrams") return std::stol(number);
    }
  }
  Fail("no Udp InDatagrams in /proc/net/snmp");
}

// The datagrams the simulator has read: a line of its log each.
long SimulatorReads(const char* log) {
  std::ifstream lines(log);
  long reads = 0;
  for (std::string line; std::getline(lines, line);) reads += line.rfind("recv", 0) == 0;
  return reads;
}

class Screen {
 public:
  explicit Screen(xcb_window_t window) : connection_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(connection_)) Fail("no X display");
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(connection_, &xcb_test_id);
    if (!damage || !damage->present || !test || !test->present) Fail("no DAMAGE or XTEST");
    damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
    free(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1),
                                        nullptr));
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // Where the window is on the screen, so that its drawing can be told from the rest.
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr), free);
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> origin(
        xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr),
        free);
    if (!geometry || !origin) Fail("no such window");
    x_ = origin->dst_x;
    y_ = origin->dst_y;
    width_ = geometry->width;
    height_ = geometry->height;
    // Wine may draw into windows inside the one named: the root's damage holds them all.
    xcb_damage_create(connection_, xcb_generate_id(connection_), root_,
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    Sync();
  }
  ~Screen() { xcb_disconnect(connection_); }

  void MoveTo(int x, int y) {
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                        static_cast<int16_t>(x_ + x), static_cast<int16_t>(y_ + y), 0);
    Sync();
  }

  // The time the press was sent, the pointer already there.
  Clock::time_point Click() { return quorvane::PressAndRelease(connection_); }

  // Waits up to `most` for anything from the server, then takes all that came: the time the
  // last drawing into the window among it was read, if there was one.
  std::optional<Clock::time_point> Drawing(Clock::duration most) {
    pollfd wait{xcb_get_file_descriptor(connection_), POLLIN, 0};
    ::poll(&wait, 1,
           static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(most).count()));
    std::optional<Clock::time_point> drawn;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      if ((event->response_type & 0x7f) == damageEvent_ &&
          Inside(reinterpret_cast<xcb_damage_notify_event_t*>(event)->area)) {
        drawn = Clock::now();
      }
      free(event);
    }
    if (xcb_connection_has_error(connection_)) Fail("the X server went away");
    return drawn;
  }

 private:
  void Sync() {
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }
  bool Inside(const xcb_rectangle_t& area) const {
    return area.x < x_ + width_ && area.x + area.width > x_ && area.y < y_ + height_ &&
           area.y + area.height > y_;
  }

  xcb_connection_t* connection_;
  xcb_window_t root_ = XCB_NONE;
  int damageEvent_ = 0;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
};

struct Drawings {
  std::optional<Clock::time_point> first, last;
};

// Waits until the window has drawn nothing for kQuiet while its socket held nothing queued; the
// first and the last drawing after `since` until that quiet, if any came.
Drawings DrawingsUntilSettled(Screen& screen, Clock::time_point since) {
  Drawings drawings;
  Clock::time_point quietFrom = since;
  while (Clock::now() - since < kGiveUp) {
    if (const std::optional<Clock::time_point> drawn = screen.Drawing(kLook)) {
      if (!drawings.first) drawings.first = drawn;
      drawings.last = quietFrom = *drawn;
      // Drawing goes on: the socket is looked at between drawings, not at each.
      if (Clock::now() - quietFrom < kLook) continue;
    }
    const std::optional<SocketState> socket = ToolSocket();
    if (!socket) Fail("nothing is bound to UDP 8114");
    if (socket->queuedBytes > 0) {
      quietFrom = Clock::now();
    } else if (Clock::now() - quietFrom >= kQuiet) {
      return drawings;
    }
  }
  Fail("the window did not settle within a minute");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: bench_window_search WINDOW SIMULATOR_LOG SEARCHES\n", stderr);
    return 2;
  }
  const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
  const char* simulatorLog = argv[2];
  const int searches = std::atoi(argv[3]);
  Screen screen(window);
  // The pointer on the button first: its hover is drawn before the time starts.
  screen.MoveTo(kButtonX, kButtonY);
  DrawingsUntilSettled(screen, Clock::now());
  for (int search = 0; search < searches; ++search) {
    const std::optional<SocketState> before = ToolSocket();
    if (!before) Fail("nothing is bound to UDP 8114");
    const long readBefore = DatagramsRead() - SimulatorReads(simulatorLog);
    const Clock::time_point clicked = screen.Click();
    const Drawings drawn = DrawingsUntilSettled(screen, clicked);
    if (!drawn.last) Fail("the window drew nothing after the click");
    const long dropped = ToolSocket().value_or(SocketState{}).dropped - before->dropped;
    const long read = DatagramsRead() - SimulatorReads(simulatorLog) - readBefore;
    std::printf("drawn_ms %.2f first_ms %.2f read %ld dropped %ld\n",
                MsBetween(clicked, *drawn.last), MsBetween(clicked, *drawn.first), read, dropped);
    std::fflush(stdout);
  }
  return 0;
}
