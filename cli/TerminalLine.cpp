#include <cstdio>

#include "cli/Terminal.h"

namespace quorvane {

std::optional<std::string> ReadInputLine() {
  std::string line;
  bool ended = true;
  for (int c = std::getchar(); c != EOF; c = std::getchar()) {
    ended = false;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (ended) return std::nullopt;
  return line;
}

}  // namespace quorvane
