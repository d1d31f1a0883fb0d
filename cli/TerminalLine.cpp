#include <cstdio>

#include "cli/Terminal.h"

namespace quorvane {

InputLine ReadLine(const std::function<int()>& next) {
  InputLine line;
  for (int c = next(); c != EOF; c = next()) {
    line.end = InputLine::End::Line;
    if (c == '\n') break;
    // One byte beyond the limit is kept for the "\r" of "\r\n".
    if (line.text.size() > kMaxLineBytes) return {InputLine::End::TooLong, {}};
    line.text.push_back(static_cast<char>(c));
  }
  if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
  if (line.text.size() > kMaxLineBytes) return {InputLine::End::TooLong, {}};
  return line;
}

}  // namespace quorvane
