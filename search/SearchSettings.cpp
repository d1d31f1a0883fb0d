/*
 * Reads and writes the search settings as "key=value" lines. Parsing keeps the last accepted value
 * of each key, and SearchSettingsText writes text that parsing reads back.
 */
#include "search/SearchSettings.h"

#include <charconv>

namespace quorvane {

SearchSettings ParseSearchSettings(std::string_view content) {
  SearchSettings settings;
  while (!content.empty()) {
    const size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    // A final line without '\n' is taken whole; after a trailing '\n' the content becomes empty
    // and the loop ends.
    content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
    // Strips the '\r' of CRLF line ends so that values do not keep it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    // The key is everything before the first '=', untrimmed, so " networks=" is not recognised;
    // the value may itself contain '='.
    const std::string_view key = line.substr(0, equals), value = line.substr(equals + 1);
    if (key == "networks") {
      settings.networks = std::string(value);
    } else if (key == "rate") {
      int rate = 0;
      // from_chars refuses a leading '+' or spaces, and the end check refuses trailing text such
      // as "12x". A refused or out-of-range value leaves the earlier rate in place.
      const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), rate);
      if (error == std::errc() && rest == value.data() + value.size() && rate >= 1 &&
          rate <= kMaxSweepRate) {
        settings.rate = rate;
      }
    }
  }
  return settings;
}

std::string SearchSettingsText(const SearchSettings& settings) {
  // Both keys are always written, each ending in '\n'.
  return "networks=" + settings.networks + "\nrate=" + std::to_string(settings.rate) + '\n';
}

}  // namespace quorvane
