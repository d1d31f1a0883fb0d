#pragma once

#include <QString>
#include <string>
#include <vector>

#include "boards/SelectedBoard.h"
#include "text/GbkText.h"

namespace quorvane {

// The current board as a test sets it: a few listed boards and which of them is selected.
class FakeSelectedBoard : public SelectedBoard {
 public:
  struct Board {
    std::string address;
    std::string id;  // GBK
  };

  // Lists a board (UTF-8 test text, kept as GBK) and returns its row.
  int List(const QString& address, const QString& id) {
    boards.push_back({address.toStdString(), ToGbk(id).value()});
    return static_cast<int>(boards.size()) - 1;
  }
  void Select(int row) { selected = row; }

  std::optional<std::string> SelectedAddress() const override {
    if (selected < 0 || selected >= static_cast<int>(boards.size())) return std::nullopt;
    return boards[static_cast<size_t>(selected)].address;
  }
  std::optional<std::string> SelectedId() const override {
    if (selected < 0 || selected >= static_cast<int>(boards.size())) return std::nullopt;
    return boards[static_cast<size_t>(selected)].id;
  }
  bool SelectById(const std::string& id) override {
    for (size_t row = 0; row < boards.size(); ++row) {
      if (boards[row].id == id) {
        selected = static_cast<int>(row);
        return true;
      }
    }
    return false;
  }

  std::vector<Board> boards;
  int selected = -1;
};

}  // namespace quorvane
