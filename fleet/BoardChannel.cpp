/*
 * Carries one question and its answer between the program and a board, either directly over a
 * DeviceLink, with this thread's event loop waiting for the reply, or through a SharedLink, where
 * a worker thread takes datagrams queued for the address until a deadline. Both paths send, wait
 * up to patience.waitMs, and send again up to patience.attempts times, keeping the first reply of
 * an expected kind. RunConcurrently lets many channels share one SharedLink at once.
 */
#include "fleet/BoardChannel.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <thread>

#include "fleet/SharedLink.h"

namespace quorvane {

namespace {

// The answer's kind when the datagram is one of the expected kinds.
std::optional<ReplyKind> Expected(const QByteArray& bytes, const std::vector<ReplyKind>& kinds,
                                  std::string& text) {
  // text is filled only when the kind is accepted, so a caller's reply string stays empty for a
  // datagram that is passed over.
  const std::string_view reply = TextOfDatagram(std::string_view(bytes.data(), bytes.size()));
  const std::optional<ReplyKind> kind = ClassifyReply(reply);
  if (!kind || std::find(kinds.begin(), kinds.end(), *kind) == kinds.end()) return std::nullopt;
  text = std::string(reply);
  return kind;
}

}  // namespace

bool BoardChannel::Tell(const std::string& ip, const std::string& text) {
  return shared_ ? shared_->Send(text, ip) : link_->SendCommand(text, ip);
}

Answer BoardChannel::AskShared(const std::string& ip, const std::string& text,
                               const std::vector<ReplyKind>& kinds, Patience patience) {
  Answer answer;
  // Listening starts before the first send, so a quick reply is already kept for this address;
  // Forget at the end stops it however the loop ends.
  shared_->Listen(ip);
  for (int attempt = 0; attempt < patience.attempts && !answer.text; ++attempt) {
    if (!shared_->Send(text, ip)) break;
    answer.sent = true;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(patience.waitMs);
    // Next yields this address's datagrams until the deadline; one of an unexpected kind is
    // dropped and the wait goes on within the same attempt.
    while (const std::optional<QByteArray> bytes = shared_->Next(ip, deadline)) {
      std::string reply;
      if (const std::optional<ReplyKind> kind = Expected(*bytes, kinds, reply)) {
        answer.kind = kind;
        answer.text = std::move(reply);
        break;
      }
    }
  }
  shared_->Forget(ip);
  return answer;
}

void RunConcurrently(size_t count, size_t width, const std::function<void(size_t)>& work) {
  if (count == 0) return;
  QEventLoop loop;
  std::atomic<size_t> next{0};
  // A width of 0 counts as 1, and no more threads start than there are items: count 3 with width 8
  // starts 3.
  std::atomic<size_t> running{std::min(count, std::max<size_t>(width, 1))};
  std::vector<std::thread> workers;
  for (size_t i = 0; i < running.load(); ++i) {
    workers.emplace_back([&] {
      // next++ hands each index to exactly one worker; a worker stops at the first index at or
      // past count.
      for (size_t item = next++; item < count; item = next++) work(item);
      // The last one out ends the loop (queued: it may not have started yet).
      if (--running == 0) QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
  }
  loop.exec();
  // The workers hold the loop and counters by reference, so they are joined before these go out of
  // scope.
  for (std::thread& worker : workers) worker.join();
}

Answer BoardChannel::Ask(const std::string& ip, const std::string& text,
                         const std::vector<ReplyKind>& kinds, Patience patience) {
  if (shared_) return AskShared(ip, text, kinds, patience);
  Answer answer;
  QEventLoop loop;
  QTimer wait;
  wait.setSingleShot(true);
  QObject::connect(&wait, &QTimer::timeout, &loop, &QEventLoop::quit);
  const QString from = QString::fromStdString(ip);
  // What the board sent before this question (a late duplicate of an earlier answer, say) goes
  // to whoever else listens, never to this question.
  link_->ReceivePending();
  const QMetaObject::Connection heard =
      QObject::connect(link_, &DeviceLink::DatagramReceived, &loop,
                       [&](const QByteArray& bytes, const QString& sender) {
                         if (answer.text || sender != from) return;
                         std::string reply;
                         const std::optional<ReplyKind> kind = Expected(bytes, kinds, reply);
                         if (!kind) return;
                         answer.kind = kind;
                         answer.text = std::move(reply);
                         loop.quit();
                       });
  for (int attempt = 0; attempt < patience.attempts && !answer.text; ++attempt) {
    if (!link_->SendCommand(text, ip)) break;
    answer.sent = true;
    wait.start(patience.waitMs);
    loop.exec();
  }
  QObject::disconnect(heard);
  return answer;
}

}  // namespace quorvane
