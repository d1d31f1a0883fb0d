#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <optional>

#include "search/Sweep.h"

namespace quorvane {

// Sends a sweep at its pace from the event loop: nothing waits while a /20 goes out.
class PacedSweep : public QObject {
  Q_OBJECT
 public:
  explicit PacedSweep(CommandLink& link, QObject* parent = nullptr);

  // Sends the first datagrams as soon as the event loop runs and the rest as they fall due; a
  // sweep still going is dropped.
  void Start(Sweep sweep);
  void Stop();
  bool Running() const { return sweep_.has_value(); }

 signals:
  // The last datagram left; unsent of them the link refused.
  void Finished(size_t unsent);

 private:
  void Step();

  CommandLink& link_;
  std::optional<Sweep> sweep_;
  QElapsedTimer clock_;
  QTimer timer_;
};

}  // namespace quorvane
