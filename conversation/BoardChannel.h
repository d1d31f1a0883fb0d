#pragma once

#include <QByteArray>
#include <QObject>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "link/Commands.h"
#include "link/DeviceLink.h"
#include "link/Reply.h"

namespace quorvane {

class SharedLink;

// How long to wait for one answer, and how often to ask.
struct Patience {
  int waitMs = 1000;
  int attempts = 3;
};

struct Answer {
  bool sent = false;                // false: the command could not be handed to the network
  std::optional<ReplyKind> kind;    // the answer's kind, when one came
  std::optional<std::string> text;  // and its text
  // The last answer of an expected kind that the caller's test refused, when no answer passed.
  std::optional<std::string> refused;
};

// Whether an answer of an expected kind is the one waited for (a record equal to what was
// written, say); the others are passed over and the wait goes on.
using AnswerTest = std::function<bool(const std::string& text)>;

// Question and answer with one board over the shared endpoint. Only an answer of an expected
// kind from the asked address, received after the question was first sent, counts: another
// board's reply, a late one of another kind, or one that was waiting before, is passed over.
// After an answer the channel goes on keeping what that address sends until Done (or the
// channel's end), so the caller can tell whether the board answered the same question twice
// with different texts before it uses the first. On a SharedLink, many channels ask their
// boards at once from worker threads; no two of them may ask the same address.
class BoardChannel {
 public:
  explicit BoardChannel(DeviceLink& link);
  explicit BoardChannel(SharedLink& shared) : shared_(&shared) {}
  ~BoardChannel();
  BoardChannel(const BoardChannel&) = delete;
  BoardChannel& operator=(const BoardChannel&) = delete;

  // Sends the text and waits for the answer; asks again after each wait that brought none.
  // With a test, answers it refuses do not end the wait.
  Answer Ask(const std::string& ip, const std::string& text, const std::vector<ReplyKind>& kinds,
             Patience patience = {}, const AnswerTest& test = {});
  Answer Ask(const std::string& ip, Command command, const std::vector<ReplyKind>& kinds,
             Patience patience = {}, const AnswerTest& test = {}) {
    return Ask(ip, std::string(CommandText(command)), kinds, patience, test);
  }
  // Before a run's first question: waits until ip has sent no answer of these kinds for quietMs
  // and drops what came meanwhile, answers still on their way to an earlier run's questions,
  // which would read the same as this run's. How many it dropped; nothing when ip did not
  // fall quiet within kSettleTurns such waits (something answers unasked, without end).
  static constexpr int kSettleTurns = 5;
  std::optional<int> Settle(const std::string& ip, const std::vector<ReplyKind>& kinds,
                            int quietMs);
  // Sends a command that has no answer.
  bool Tell(const std::string& ip, const std::string& text);
  bool Tell(const std::string& ip, Command command) {
    return Tell(ip, std::string(CommandText(command)));
  }

  // True when ip has sent, since the answer the last Ask took from it, another answer of the
  // same kind with a different text: something else answers for that address (or the board
  // is confused), and neither text can be trusted. Identical repeats are harmless.
  bool Contradicted(const std::string& ip);
  // Stops keeping what ip sends.
  void Done(const std::string& ip);

 private:
  using Clock = std::chrono::steady_clock;
  // Keeps what ip sends from now on; what it sent before is dropped.
  void Listen(const std::string& ip);
  // The next datagram from ip until the deadline; nothing then.
  std::optional<QByteArray> Next(const std::string& ip, Clock::time_point deadline);
  // Everything ip sent that is waiting now.
  std::vector<QByteArray> TakeWaiting(const std::string& ip);
  bool Send(const std::string& text, const std::string& ip);

  DeviceLink* link_ = nullptr;
  SharedLink* shared_ = nullptr;
  // With the link alone: what each listened address sent, filled by the link's signal.
  std::unique_ptr<QObject> receiver_;
  std::map<std::string, std::deque<QByteArray>> mailboxes_;
  std::set<std::string> listened_;
  // The answer each address gave last, to compare later answers with.
  std::map<std::string, std::pair<ReplyKind, std::string>> answered_;
};

// Runs work(0) ... work(count - 1) on up to `width` worker threads, while this thread's event
// loop sends and receives for their SharedLink; returns when all are done.
void RunConcurrently(size_t count, size_t width, const std::function<void(size_t)>& work);

}  // namespace quorvane
