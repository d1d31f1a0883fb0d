/*
 * Lets commands talk to boards over one DeviceLink: datagrams from each address that is listened
 * to are kept in a mailbox of its own, or, when shared_ is set, every call goes to the shared link
 * instead. Ask, Settle and Contradicted are all built on Listen and Next. Listen must precede
 * sending so the answer is kept, since datagrams from any address without a mailbox are dropped.
 * answered_ keeps the last accepted answer per address so that Contradicted can compare later
 * arrivals against it.
 */
#include "conversation/BoardChannel.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>

#include "conversation/ConcurrentRun.h"
#include "conversation/SharedLink.h"

namespace quorvane {

namespace {

// The datagram's kind and text when it is one of the expected kinds.
std::optional<ReplyKind> Expected(const QByteArray& bytes, const std::vector<ReplyKind>& kinds,
                                  std::string& text) {
  // Gives nullopt for text that is not a known reply or not one of the kinds asked for; text is
  // written only on a match.
  const std::string_view reply = TextOfDatagram(std::string_view(bytes.data(), bytes.size()));
  const std::optional<ReplyKind> kind = ClassifyReply(reply);
  if (!kind || std::find(kinds.begin(), kinds.end(), *kind) == kinds.end()) return std::nullopt;
  text = std::string(reply);
  return kind;
}

}  // namespace

// The slot runs in the context of receiver_, so destroying it with the channel disconnects the
// lambda that captures this.
BoardChannel::BoardChannel(DeviceLink& link) : link_(&link), receiver_(new QObject) {
  QObject::connect(link_, &DeviceLink::DatagramReceived, receiver_.get(),
                   [this](const QByteArray& bytes, const QString& sender, int) {
                     const auto box = mailboxes_.find(sender.toStdString());
                     // At kMaxKeptPerBoard waiting datagrams, further ones from that board are
                     // dropped until some are taken.
                     if (box != mailboxes_.end() && box->second.size() < kMaxKeptPerBoard) {
                       box->second.push_back(bytes);
                     }
                   });
}

BoardChannel::~BoardChannel() {
  // Only shared mode has anything to forget; own mailboxes go with the channel.
  if (!shared_) return;
  for (const std::string& ip : listened_) shared_->Forget(ip);
}

void BoardChannel::Listen(const std::string& ip) {
  if (shared_) {
    shared_->Listen(ip);
  } else {
    // What the board sent before this question (a late duplicate of an earlier answer, say)
    // is taken off the socket now and dropped, never taken for this question's answer.
    mailboxes_[ip];
    link_->ReceivePending();
    mailboxes_[ip].clear();
  }
  listened_.insert(ip);
  // Forgetting the earlier answer makes Contradicted compare only against answers to this
  // question.
  answered_.erase(ip);
}

void BoardChannel::Done(const std::string& ip) {
  if (shared_) {
    shared_->Forget(ip);
  } else {
    mailboxes_.erase(ip);
  }
  listened_.erase(ip);
  answered_.erase(ip);
}

bool BoardChannel::Send(const std::string& text, const std::string& ip) {
  return shared_ ? shared_->Send(text, ip) : link_->SendCommand(text, ip);
}

bool BoardChannel::Tell(const std::string& ip, const std::string& text) { return Send(text, ip); }

std::optional<QByteArray> BoardChannel::Next(const std::string& ip, Clock::time_point deadline) {
  if (shared_) return shared_->Next(ip, deadline);
  std::deque<QByteArray>& box = mailboxes_[ip];
  if (box.empty()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // No wait when the deadline has passed: only what is already in the mailbox is returned.
    if (left > 0) {
      QEventLoop loop;
      QTimer wait;
      wait.setSingleShot(true);
      // A coarse timer may end a wait up to 5% late (or early): every answer's wait is timed.
      wait.setTimerType(Qt::PreciseTimer);
      QObject::connect(&wait, &QTimer::timeout, &loop, &QEventLoop::quit);
      const QMetaObject::Connection heard = QObject::connect(
          link_, &DeviceLink::DatagramReceived, &loop,
          // Connected after the mailbox's own slot, so it runs once the mailbox took it.
          [&](const QByteArray&, const QString& sender, int) {
            if (sender.toStdString() == ip) loop.quit();
          });
      wait.start(static_cast<int>(left));
      loop.exec();
      QObject::disconnect(heard);
    }
  }
  // Still empty after the wait means the deadline passed with nothing from this board.
  if (box.empty()) return std::nullopt;
  QByteArray bytes = std::move(box.front());
  box.pop_front();
  return bytes;
}

std::vector<QByteArray> BoardChannel::TakeWaiting(const std::string& ip) {
  if (shared_) return shared_->TakeAll(ip);
  link_->ReceivePending();
  return TakeAllFrom(mailboxes_, ip);
}

Answer BoardChannel::Ask(const std::string& ip, const std::string& text,
                         const std::vector<ReplyKind>& kinds, Patience patience,
                         const AnswerTest& test) {
  Answer answer;
  Listen(ip);
  // Each attempt resends and waits the full waitMs: 3 attempts of 1000 ms take up to about 3 s
  // with no answer.
  for (int attempt = 0; attempt < patience.attempts && !answer.text; ++attempt) {
    // A failed send stops trying; sent stays true if an earlier attempt got out.
    if (!Send(text, ip)) break;
    answer.sent = true;
    const auto deadline = Clock::now() + std::chrono::milliseconds(patience.waitMs);
    while (const std::optional<QByteArray> bytes = Next(ip, deadline)) {
      std::string reply;
      const std::optional<ReplyKind> kind = Expected(*bytes, kinds, reply);
      // Datagrams of other kinds are skipped without extending the deadline.
      if (!kind) continue;
      if (test && !test(reply)) {
        // A reply the test rejects is kept as refused, and the wait goes on for another.
        answer.refused = std::move(reply);
        continue;
      }
      answer.kind = kind;
      answer.text = std::move(reply);
      answered_[ip] = {*kind, *answer.text};
      break;
    }
  }
  // Refused is reported only when no reply was accepted.
  if (answer.text) answer.refused.reset();
  return answer;
}

// Drains expected replies until the board stays quiet for quietMs and returns how many were
// dropped. Each reply restarts the quiet period, but once a restart would run past kSettleTurns
// quiet periods from the start, it gives nullopt.
std::optional<int> BoardChannel::Settle(const std::string& ip, const std::vector<ReplyKind>& kinds,
                                        int quietMs) {
  Listen(ip);
  int dropped = 0;
  const auto quiet = std::chrono::milliseconds(quietMs);
  const auto limit = Clock::now() + kSettleTurns * quiet;
  auto deadline = Clock::now() + quiet;
  while (const std::optional<QByteArray> bytes = Next(ip, deadline)) {
    std::string reply;
    if (!Expected(*bytes, kinds, reply)) continue;
    ++dropped;
    deadline = Clock::now() + quiet;
    if (deadline > limit) return std::nullopt;
  }
  return dropped;
}

// True when any waiting datagram of the answered kind has a different text; identical duplicates
// are harmless. The waiting datagrams are consumed either way.
bool BoardChannel::Contradicted(const std::string& ip) {
  const auto answered = answered_.find(ip);
  if (answered == answered_.end()) return false;
  const auto& [kind, text] = answered->second;
  bool contradicted = false;
  for (const QByteArray& bytes : TakeWaiting(ip)) {
    std::string reply;
    if (Expected(bytes, {kind}, reply) && reply != text) contradicted = true;
  }
  return contradicted;
}

void RunConcurrently(size_t count, size_t width, const std::function<void(size_t)>& work) {
  QEventLoop loop;
  // Blocks in a local event loop until the run's finishing callback quits it.
  const ConcurrentRun run(count, width, work, {}, [&loop] { loop.quit(); });
  loop.exec();
}

}  // namespace quorvane
