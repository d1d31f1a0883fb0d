#pragma once

#include <optional>
#include <string>

namespace quorvane {

// The one current board: what the form, the writer, the maintenance commands and the MQTT tools
// know of the device list. Texts are the bytes the board sent; each call reads the selection as
// it is at that moment.
class SelectedBoard {
 public:
  virtual ~SelectedBoard() = default;
  virtual std::optional<std::string> SelectedAddress() const = 0;
  virtual std::optional<std::string> SelectedId() const = 0;
  // Selects the first listed board whose ID is exactly these bytes; false when none has it.
  virtual bool SelectById(const std::string& id) = 0;
};

}  // namespace quorvane
