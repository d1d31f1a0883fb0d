#pragma once

#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "boards/BoardList.h"
#include "link/CommandLink.h"
#include "operator/Operator.h"
#include "search/PacedSweep.h"
#include "search/SearchSettings.h"

namespace quorvane {

// The 网段 box: networks behind a router that 寻找设备 searches besides this machine's own, by
// their broadcast addresses and, paced, each of their addresses. Empty, the search is as it
// always was. What a search used is remembered in settingsPath (none when empty).
class NamedNetworkPanel : public QObject {
  Q_OBJECT
 public:
  using LocalBroadcasts = std::function<std::set<std::uint32_t>()>;

  NamedNetworkPanel(QLineEdit& box, BoardList& boards, CommandLink& link, Operator& person,
                    QString settingsPath, LocalBroadcasts localBroadcasts);

  // Reads the box for a search about to leave: false, after telling the person which entry and
  // why, when an entry is refused (then nothing may be sent). The boards are told the networks.
  bool Prepare();
  // The named networks' broadcast addresses: an answer naming one is no board's.
  std::vector<std::string> Broadcasts() const;
  // Sends their search, after the local one; true when there was one to send.
  bool StartSweep();
  // While a sweep goes out or its answers are waited for; after it, nothing more is said.
  bool AwaitingAnswers() const { return sweep_.Running() || answersTimer_.isActive(); }

  // The answers of a named network are waited for this long after its last datagram left.
  static constexpr int kAnswerWaitMs = 2000;

 private:
  void Remember();
  void SayWhatWasNotFound();

  QLineEdit& box_;
  BoardList& boards_;
  Operator& person_;
  QString settingsPath_;
  LocalBroadcasts localBroadcasts_;
  SearchSettings settings_;
  std::vector<NamedNetwork> networks_;
  size_t swept_ = 0;  // the datagrams of the sweep going out
  PacedSweep sweep_;
  QTimer answersTimer_;
};

// The refusal in the window's words.
QString RefusalMessage(const RefusedNetwork& refused);

}  // namespace quorvane
