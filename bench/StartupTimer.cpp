// Start-up of the shipped program against a plain Qt window of the same size with one Chinese
// label, timed from outside: from the start of the process to the X server mapping its window
// and to the first drawing into it (a DAMAGE event), peak memory from VmHWM at that moment.
// The programs are started as they are, with no switch of any kind, and ended with SIGTERM.
// Tool and floor alternate. Run under a virtual X server of its own (bench/run does).
// Usage: bench_startup_timer PAIRS TOOL FLOOR
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/Pairs.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Start {
  double mappedMs = -1;
  double drawnMs = -1;
  double peakKb = -1;
};

double PeakKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
  }
  return -1;
}

class Screen {
 public:
  Screen() : connection_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(connection_)) std::exit((std::fputs("no X display\n", stderr), 1));
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (!damage || !damage->present) std::exit((std::fputs("no DAMAGE extension\n", stderr), 1));
    damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
    free(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1),
                                        nullptr));
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    // Drawing into any window shows as damage of the root, which holds them all.
    damage_ = xcb_generate_id(connection_);
    xcb_damage_create(connection_, damage_, root_, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(connection_);
  }
  ~Screen() { xcb_disconnect(connection_); }

  Start Time(const char* program) {
    Drain();
    Start result;
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(program), nullptr};
    // What a program prints does not matter here; only its window does.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid, program, &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return result;
    xcb_window_t window = XCB_NONE;
    while (result.drawnMs < 0) {
      std::unique_ptr<xcb_generic_event_t, decltype(&free)> event(xcb_wait_for_event(connection_),
                                                                  free);
      if (!event) break;
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      const int type = event->response_type & 0x7F;
      if (type == XCB_MAP_NOTIFY && window == XCB_NONE) {
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
        if (map->override_redirect) continue;
        window = map->window;
        result.mappedMs = ms;
      } else if (type == damageEvent_ && window != XCB_NONE) {
        // Damage after the map is the program drawing its window: the first frame.
        result.drawnMs = ms;
        result.peakKb = PeakKilobytes(pid);
      }
      xcb_damage_subtract(connection_, damage_, XCB_NONE, XCB_NONE);
      xcb_flush(connection_);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    Drain();
    return result;
  }

 private:
  // Forgets what the previous program's end left behind.
  void Drain() {
    Sync();
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) free(event);
  }
  void Sync() {
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }

  xcb_connection_t* connection_;
  xcb_window_t root_;
  xcb_damage_damage_t damage_ = 0;
  int damageEvent_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace quorvane::bench;
  if (argc != 4) {
    std::fputs("usage: bench_startup_timer PAIRS TOOL FLOOR\n", stderr);
    return 2;
  }
  const int pairs = std::atoi(argv[1]);
  const std::string load = LoadAverage();
  Screen screen;
  screen.Time(argv[2]);  // once each unmeasured: the files are in the page cache for both
  screen.Time(argv[3]);
  std::vector<double> toolMap, toolDraw, toolKb, floorMap, floorDraw, floorKb;
  for (int pair = 0; pair < pairs; ++pair) {
    const Start tool = screen.Time(argv[2]);
    const Start floor = screen.Time(argv[3]);
    if (tool.drawnMs < 0 || floor.drawnMs < 0) {
      std::fputs("a program did not draw its window\n", stderr);
      return 1;
    }
    toolMap.push_back(tool.mappedMs);
    toolDraw.push_back(tool.drawnMs);
    toolKb.push_back(tool.peakKb);
    floorMap.push_back(floor.mappedMs);
    floorDraw.push_back(floor.drawnMs);
    floorKb.push_back(floor.peakKb);
  }
  std::printf("| figure | tool: median | tool: range | floor: median | floor: range | ratio |\n");
  std::printf("|---|---|---|---|---|---|\n");
  const auto row = [](const char* name, const std::vector<double>& tool,
                      const std::vector<double>& floor, int decimals) {
    std::printf("| %s | %.*f | %s | %.*f | %s | %.2f |\n", name, decimals, Median(tool),
                Range(tool, decimals).c_str(), decimals, Median(floor),
                Range(floor, decimals).c_str(), Median(tool) / Median(floor));
  };
  row("start → window mapped, ms", toolMap, floorMap, 1);
  row("start → first frame drawn, ms", toolDraw, floorDraw, 1);
  row("peak memory (VmHWM), kB", toolKb, floorKb, 0);
  std::printf("\n%d pairs, tool and floor alternating; load average at the start %s\n", pairs,
              load.c_str());
  return 0;
}
