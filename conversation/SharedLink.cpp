/*
 * Boxes datagrams by sender address; this object's thread fills them from the link's signal,
 * workers empty them under one mutex, and a condition variable wakes those waiting for a box.
 */
#include "conversation/SharedLink.h"

namespace quorvane {

SharedLink::SharedLink(DeviceLink& link) : link_(link) {
  connect(&link_, &DeviceLink::DatagramReceived, this,
          [this](const QByteArray& bytes, const QString& sender, int) { Keep(bytes, sender); });
}

void SharedLink::Listen(const std::string& ip) {
  const std::lock_guard lock(mutex_);
  mailboxes_[ip].clear();
}

void SharedLink::Forget(const std::string& ip) {
  const std::lock_guard lock(mutex_);
  mailboxes_.erase(ip);
}

bool SharedLink::Send(const std::string& text, const std::string& ip) {
  // Checked first so that a worker does not block on this thread's loop once closed; it is checked
  // again where the send runs.
  if (closed_) return false;
  bool sent = false;
  // The socket belongs to this object's thread; the worker waits until it was handed over.
  QMetaObject::invokeMethod(
      this, [&] { sent = !closed_ && link_.SendCommand(text, ip); }, Qt::BlockingQueuedConnection);
  return sent;
}

std::optional<QByteArray> SharedLink::Next(const std::string& ip,
                                           std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  const auto box = mailboxes_.find(ip);
  // An address nobody listens to has no box and yields nothing at once.
  if (box == mailboxes_.end()) return std::nullopt;
  if (!arrived_.wait_until(lock, deadline, [&] { return closed_ || !box->second.empty(); }) ||
      closed_) {
    return std::nullopt;
  }
  QByteArray bytes = std::move(box->second.front());
  box->second.pop_front();
  return bytes;
}

std::vector<QByteArray> SharedLink::TakeAll(const std::string& ip) {
  if (closed_) return {};
  // What has reached the socket by now counts too, not only what the loop handed on so far.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!closed_) link_.ReceivePending();
      },
      Qt::BlockingQueuedConnection);
  const std::lock_guard lock(mutex_);
  return TakeAllFrom(mailboxes_, ip);
}

void SharedLink::Close() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the lock so that a worker between its predicate check and its wait cannot miss the
    // wake-up.
    closed_ = true;
  }
  arrived_.notify_all();
}

void SharedLink::Keep(const QByteArray& bytes, const QString& sender) {
  {
    const std::lock_guard lock(mutex_);
    const auto box = mailboxes_.find(sender.toStdString());
    // Datagrams from addresses nobody listens to, or beyond kMaxKeptPerBoard waiting for one
    // board, are dropped.
    if (box == mailboxes_.end() || box->second.size() >= kMaxKeptPerBoard) return;
    box->second.push_back(bytes);
  }
  arrived_.notify_all();
}

}  // namespace quorvane
