#include "search/PacedSweep.h"

#include <cmath>

namespace quorvane {

PacedSweep::PacedSweep(CommandLink& link, QObject* parent) : QObject(parent), link_(link) {
  timer_.setSingleShot(true);
  // A coarse timer would stretch a sweep by up to 5%.
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &PacedSweep::Step);
}

void PacedSweep::Start(Sweep sweep) {
  Stop();
  sweep_.emplace(std::move(sweep));
  clock_.start();
  // From the event loop, never inside the caller: whoever starts a search has things to do
  // before its first answer, or its end, may come (the window empties its list).
  timer_.start(0);
}

void PacedSweep::Stop() {
  timer_.stop();
  sweep_.reset();
}

void PacedSweep::Step() {
  if (!sweep_) return;
  sweep_->SendDue(link_, clock_.nsecsElapsed());
  if (sweep_->Done()) {
    const size_t unsent = sweep_->Unsent();
    sweep_.reset();
    emit Finished(unsent);
    return;
  }
  const double dueMs = static_cast<double>(sweep_->NextDueNs() - clock_.nsecsElapsed()) / 1e6;
  timer_.start(std::max(0, static_cast<int>(std::ceil(dueMs))));
}

}  // namespace quorvane
