#pragma once

// What every benchmark reports of its interleaved pairs: the median, the range and the load
// average the run started under.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace quorvane::bench {

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// "low–high", with this many decimals.
inline std::string Range(const std::vector<double>& values, int decimals = 1) {
  if (values.empty()) return "-";
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  char text[64];
  std::snprintf(text, sizeof text, "%.*f–%.*f", decimals, *low, decimals, *high);
  return text;
}

// The load averages over 1, 5 and 15 minutes, as /proc/loadavg says.
inline std::string LoadAverage() {
  double load[3] = {-1, -1, -1};
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) load[0] = -1;
    std::fclose(f);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
  return text;
}

}  // namespace quorvane::bench
