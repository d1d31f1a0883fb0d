#include "link/SplitText.h"

#include "text/GbkBytes.h"

namespace quorvane {

std::vector<std::string> SplitText(std::string_view text, char separator) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); i += CharacterBytes(text, i)) {
    // A trail byte is never a separator, whatever its value.
    if (!IsLeadByte(text[i]) && text[i] == separator) {
      fields.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  if (start < text.size()) fields.emplace_back(text.substr(start));
  return fields;
}

}  // namespace quorvane
