#pragma once

#include <QObject>
#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace quorvane {

// Runs work(0) ... work(count - 1) on up to `width` worker threads while the thread that made it
// goes on with its event loop: nothing waits for the workers there. Each item's end is handed
// back to that thread (done(i)), and after the last one finished().
class ConcurrentRun : public QObject {
 public:
  // serves: the object of this thread whose calls the workers wait for (their SharedLink), if
  // any.
  ConcurrentRun(size_t count, size_t width, std::function<void(size_t)> work,
                std::function<void(size_t)> done, std::function<void()> finished,
                QObject* serves = nullptr);
  // Waits for the workers, carrying out meanwhile the calls they wait for on `serves`, and no
  // other, so that none of them waits for this thread for ever.
  ~ConcurrentRun() override;

  bool Finished() const { return finished_; }

 private:
  // finished(), from this thread's event loop once the items' ends were handed back.
  void PostFinished();

  std::function<void(size_t)> work_;
  std::function<void(size_t)> done_;
  std::function<void()> finished_callback_;
  std::atomic<size_t> next_{0};
  std::atomic<size_t> running_{0};
  bool finished_ = false;
  QObject* serves_;
  std::vector<std::thread> workers_;
};

}  // namespace quorvane
