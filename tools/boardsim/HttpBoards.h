#pragma once

#include <QtGlobal>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quorvane {

// The web servers of the boards in HTTP GET mode, all served by one thread: thousands of
// boards cost one thread and a socket each, not a server with its own pool each. Each request
// gets one plain answer and the connection closes, as the boards' firmware does.
class HttpBoards {
 public:
  // The answer body to "GET path?query" on a board's address; nothing for a path it lacks.
  using Handler = std::function<std::optional<std::string>(
      const std::string& ip, const std::string& method, const std::string& target)>;

  HttpBoards() = default;
  HttpBoards(const HttpBoards&) = delete;
  HttpBoards& operator=(const HttpBoards&) = delete;
  ~HttpBoards();

  // Listens on this address and port at once; false when it cannot.
  bool Listen(const std::string& ip, quint16 port);
  // Serves every address listened on, until destroyed.
  void Start(Handler handler);

 private:
  struct Listener {
    int fd;
    std::string ip;
  };
  struct Connection {
    int fd;
    std::string ip;
    std::string in;
    std::string out;
  };
  void Serve();
  void Accept(const Listener& listener);
  // False once the connection is done with.
  bool ReadFrom(Connection& connection);
  bool WriteTo(Connection& connection);
  std::string Answer(const Connection& connection) const;

  Handler handler_;
  std::vector<Listener> listeners_;
  std::vector<Connection> connections_;
  int wake_ = -1;  // an eventfd that ends the serving thread
  std::thread thread_;
};

// The value of one query parameter of a request target, URL-decoded ('+' is a space); empty
// when absent.
std::string QueryValue(const std::string& target, const std::string& name);

}  // namespace quorvane
