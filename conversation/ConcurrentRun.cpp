/*
 * Hands items out to worker threads through one atomic counter, and posts each item's end and then
 * the run's end back to the creating thread's event loop.
 */
#include "conversation/ConcurrentRun.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>

namespace quorvane {

ConcurrentRun::ConcurrentRun(size_t count, size_t width, std::function<void(size_t)> work,
                             std::function<void(size_t)> done, std::function<void()> finished,
                             QObject* serves)
    : work_(std::move(work)),
      done_(std::move(done)),
      finished_callback_(std::move(finished)),
      serves_(serves) {
  // At least one thread and never more than there are items: width 0 with 10 items gives 1 thread,
  // and 0 items gives none.
  const size_t threads = std::min(count, std::max<size_t>(width, 1));
  running_ = threads;
  if (threads == 0) {
    PostFinished();  // still from the event loop, as after any run
    return;
  }
  for (size_t t = 0; t < threads; ++t) {
    workers_.emplace_back([this, count] {
      // next_++ gives each index to exactly one worker, and a worker stops at the first index past
      // count.
      for (size_t item = next_++; item < count; item = next_++) {
        work_(item);
        QMetaObject::invokeMethod(
            this,
            [this, item] {
              if (done_) done_(item);
            },
            Qt::QueuedConnection);
      }
      // The last one out says so, after every item's end (queued in order on this object).
      if (--running_ == 0) PostFinished();
    });
  }
}

void ConcurrentRun::PostFinished() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        finished_ = true;
        if (finished_callback_) finished_callback_();
      },
      Qt::QueuedConnection);
}

ConcurrentRun::~ConcurrentRun() {
  while (running_ > 0) {
    // Only MetaCall events for serves_ are delivered, so worker calls blocked on that object
    // complete and running_ can reach zero.
    if (serves_) QCoreApplication::sendPostedEvents(serves_, QEvent::MetaCall);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (std::thread& worker : workers_) worker.join();
}

}  // namespace quorvane
