#pragma once

#include <QByteArray>
#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "link/DeviceLink.h"

namespace quorvane {

// How many datagrams from one board wait unread at most; a flood from one address beyond it is
// dropped rather than kept without bound.
inline constexpr size_t kMaxKeptPerBoard = 256;

// Mailboxes of datagrams by sender address, as a worker's SharedLink and a lone BoardChannel
// keep them: everything ip's box holds, taken out (nothing when there is no box).
inline std::vector<QByteArray> TakeAllFrom(std::map<std::string, std::deque<QByteArray>>& boxes,
                                           const std::string& ip) {
  std::vector<QByteArray> taken;
  const auto box = boxes.find(ip);
  if (box == boxes.end()) return taken;
  taken.assign(std::make_move_iterator(box->second.begin()),
               std::make_move_iterator(box->second.end()));
  box->second.clear();
  return taken;
}

// The one endpoint on the tool's port, shared by worker threads that each talk to their own
// boards while this thread's event loop sends and receives for them. Answers are matched by
// address: each worker keeps what its boards send; a datagram from an address nobody listens
// to is dropped.
class SharedLink : public QObject {
 public:
  explicit SharedLink(DeviceLink& link);

  // From a worker: keeps what ip sends from now on (what it sent before is dropped), until
  // Forget.
  void Listen(const std::string& ip);
  void Forget(const std::string& ip);
  // From a worker: the text sent to ip by this thread's loop; whether it went out.
  bool Send(const std::string& text, const std::string& ip);
  // From a worker: the next datagram from ip, waiting until the deadline; nothing then.
  std::optional<QByteArray> Next(const std::string& ip,
                                 std::chrono::steady_clock::time_point deadline);
  // From a worker: everything from ip that has arrived by now.
  std::vector<QByteArray> TakeAll(const std::string& ip);
  // From this thread: every worker's wait ends now and nothing more is sent, so that the
  // workers end soon (the window's batch, cancelled as the window goes).
  void Close();

 private:
  void Keep(const QByteArray& bytes, const QString& sender);

  DeviceLink& link_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::map<std::string, std::deque<QByteArray>> mailboxes_;
  std::atomic<bool> closed_{false};
};

}  // namespace quorvane
