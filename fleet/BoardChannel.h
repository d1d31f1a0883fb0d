#pragma once

#include <optional>
#include <string>
#include <vector>

#include "link/Commands.h"
#include "link/DeviceLink.h"
#include "link/Reply.h"

#include <functional>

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
};

// Question and answer with one board over the shared endpoint. Only an answer of an expected
// kind from the asked address, received after the question was first sent, counts: another
// board's reply, a late one of another kind, or one that was waiting before, is passed over.
// On a SharedLink, many channels ask their boards at once from worker threads.
class BoardChannel {
 public:
  explicit BoardChannel(DeviceLink& link) : link_(&link) {}
  explicit BoardChannel(SharedLink& shared) : shared_(&shared) {}

  // Sends the text and waits for the answer; asks again after each wait that brought none.
  Answer Ask(const std::string& ip, const std::string& text, const std::vector<ReplyKind>& kinds,
             Patience patience = {});
  Answer Ask(const std::string& ip, Command command, const std::vector<ReplyKind>& kinds,
             Patience patience = {}) {
    return Ask(ip, std::string(CommandText(command)), kinds, patience);
  }
  // Sends a command that has no answer.
  bool Tell(const std::string& ip, const std::string& text);
  bool Tell(const std::string& ip, Command command) {
    return Tell(ip, std::string(CommandText(command)));
  }

 private:
  Answer AskShared(const std::string& ip, const std::string& text,
                   const std::vector<ReplyKind>& kinds, Patience patience);

  DeviceLink* link_ = nullptr;
  SharedLink* shared_ = nullptr;
};

// Runs work(0) ... work(count - 1) on up to `width` worker threads, while this thread's event
// loop sends and receives for their SharedLink; returns when all are done.
void RunConcurrently(size_t count, size_t width, const std::function<void(size_t)>& work);

}  // namespace quorvane
