#pragma once

#include <string>
#include <string_view>

#include "link/NamedNetwork.h"

namespace quorvane {

// What the window remembers of its searches between runs, in the user's configuration folder:
// the networks typed in its 网段 box and the pace of their search (a setting in the file only).
struct SearchSettings {
  std::string networks;  // as the box shows them; empty: this machine's networks only
  int rate = kDefaultSweepRate;

  static constexpr const char* kFileName = "search.ini";
};

// Lines "networks=..." and "rate=N"; anything else is left out, and a rate that is not a whole
// number from 1 to kMaxSweepRate is the default.
SearchSettings ParseSearchSettings(std::string_view content);
std::string SearchSettingsText(const SearchSettings& settings);

}  // namespace quorvane
