#pragma once

#include <QObject>
#include <QPoint>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>

#include "boardpanel/BoardTableModel.h"
#include "boards/BoardList.h"
#include "link/CommandLink.h"
#include "link/ReplyDispatcher.h"
#include "operator/Operator.h"
#include "text/ReportListView.h"

namespace quorvane {

// The device list on screen, a thin view of the BoardList: a search empties it, search answers
// fill it, clicks select, and a left click reads the clicked board. The list's selection and the
// model's are one: whichever changes, the other follows.
class BoardListPanel : public QObject, private BoardListListener {
  Q_OBJECT
 public:
  // What became of a search: it left on at least one network; it left on none; or it was not
  // sent, the person already told why.
  enum class SearchStart { Sent, Unsent, Refused };
  using Search = std::function<SearchStart()>;

  // Gives the list its model.
  BoardListPanel(ReportListView& list, QPushButton& findButton, BoardList& boards,
                 CommandLink& link, Operator& person, Search search);
  ~BoardListPanel() override;

  // Search answers become rows.
  void AttachReactions(ReplyDispatcher& replies);

  // Run after every successful search, once the list is empty (the settings form clears).
  void SetFormReset(std::function<void()> reset) { formReset_ = std::move(reset); }
  // Run on a right click while a row is selected (or several), with the pointer's screen
  // position.
  void SetPopupRequest(std::function<void(const QPoint&)> popup) { popup_ = std::move(popup); }

  void FindDevices();
  // The reaction to a search answer: a new row, an update of the row of its address, or
  // nothing for a text without a plain address, with an over-long cell, naming another address
  // than its sender's (when known), naming an address no board can have (a broadcast, multicast
  // or "this network" one, or a searched network's broadcast: BoardList::Add), or once the list
  // is full.
  void AddDeviceRow(const std::string& text, const std::string& sender = {});
  void ReadSelectedDevice();

  // While rows are held, new rows wait and then join the list together: the view lays out
  // its rows after each insertion, so a burst of thousands of answers is listed in a few
  // steps, not hundreds. Held rows join when a burst is over and at the latest a frame's time
  // after the first of them came, also while a box is open.
  void HoldRows() { holding_ = true; }
  // moreWaiting: more answers are about to come; they may join in the same step.
  void EndOfBatch(bool moreWaiting);
  void ShowHeldRows();

  int SelectedRow() const { return boards_.SelectedRow(); }
  int RowCount() const { return boards_.Count(); }
  void SelectRow(int row) { boards_.Select(row); }
  // The rows selected (several with Ctrl, Shift or Ctrl+A), as the list holds them now.
  std::vector<ListedBoard> SelectedBoards() const;
  int SelectedCount() const { return static_cast<int>(list_.SelectedRows().size()); }

 private:
  void BoardsCleared(RetiredBoards&& retired) override;
  void BoardAdded(int row) override;
  void BoardChanged(int row) override;
  void SelectionChanged(int row) override;
  void OnRightClick(const QPoint& globalPos);

  ReportListView& list_;
  BoardList& boards_;
  BoardTableModel model_;
  CommandLink& link_;
  Operator& person_;
  Search search_;
  std::function<void()> formReset_;
  std::function<void(const QPoint&)> popup_;
  bool holding_ = false;
  QTimer showTimer_;
};

}  // namespace quorvane
