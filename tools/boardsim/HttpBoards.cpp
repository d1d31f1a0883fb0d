/*
 * Serves plain HTTP for many addresses from one poll loop on its own thread. Listen binds one
 * nonblocking socket per address and must come before Start, which stores the handler and launches
 * Serve. Serve polls an eventfd, every listener and every open connection. A connection is read
 * until the blank line that ends its head, gets a single answer from Answer and the handler, and
 * is polled for output while bytes of that answer remain. It is closed once all of them are sent
 * or the peer goes away. The destructor signals the eventfd and joins the thread before it closes
 * any descriptor.
 */
#include "tools/boardsim/HttpBoards.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace quorvane {

namespace {

// A request head longer than this is refused: a board has little memory.
constexpr size_t kMaxHead = 16 * 1024;

// Returns -1 for anything but a hex digit, so Decode can reject a malformed escape.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "a+b%41" becomes "a bA"; a '%' without two hex digits after it, as in "%4g", is kept literally.
std::string Decode(const std::string& text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      decoded += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
               HexDigit(text[i + 2]) >= 0) {
      decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

std::string Response(const std::string& status, const std::string& body) {
  return "HTTP/1.1 " + status +
         "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

// The name is decoded before comparing, so "a%62=1" matches "ab". A name with no '=' yields an
// empty value, and the first matching pair wins.
std::string QueryValue(const std::string& target, const std::string& name) {
  const size_t question = target.find('?');
  if (question == std::string::npos) return {};
  size_t start = question + 1;
  while (start <= target.size()) {
    size_t end = target.find('&', start);
    if (end == std::string::npos) end = target.size();
    const std::string pair = target.substr(start, end - start);
    const size_t equals = pair.find('=');
    if (Decode(pair.substr(0, equals)) == name) {
      return equals == std::string::npos ? std::string() : Decode(pair.substr(equals + 1));
    }
    start = end + 1;
  }
  return {};
}

// The thread must be stopped before the descriptors close, or Serve could poll or read closed
// ones.
HttpBoards::~HttpBoards() {
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake_, &one, sizeof one);
    thread_.join();
  }
  if (wake_ >= 0) ::close(wake_);
  for (const Listener& listener : listeners_) ::close(listener.fd);
  for (const Connection& connection : connections_) ::close(connection.fd);
}

bool HttpBoards::Listen(const std::string& ip, quint16 port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  if (::inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1) return false;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // SO_REUSEADDR lets a restart bind the address again while sockets of an earlier run linger in
  // TIME_WAIT.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 64) != 0) {
    ::close(fd);
    return false;
  }
  listeners_.push_back({fd, ip});
  return true;
}

void HttpBoards::Start(Handler handler) {
  // Starting twice or with nothing to listen on does nothing. The handler is stored before the
  // thread exists, so Serve sees it.
  if (listeners_.empty() || thread_.joinable()) return;
  handler_ = std::move(handler);
  wake_ = ::eventfd(0, EFD_CLOEXEC);
  thread_ = std::thread([this] { Serve(); });
}

void HttpBoards::Serve() {
  std::vector<pollfd> waits;
  for (;;) {
    waits.clear();
    waits.push_back({wake_, POLLIN, 0});
    for (const Listener& listener : listeners_) waits.push_back({listener.fd, POLLIN, 0});
    for (const Connection& connection : connections_) {
      waits.push_back(
          {connection.fd, static_cast<short>(connection.out.empty() ? POLLIN : POLLOUT), 0});
    }
    // Index 0 is the wake eventfd, then the listeners, then the connections. With 2 listeners,
    // connection 0 sits at index 3.
    if (::poll(waits.data(), waits.size(), -1) < 0) continue;
    if (waits[0].revents) return;
    const size_t firstConnection = 1 + listeners_.size();
    // Connections first: accepting appends to the list the results are matched against.
    std::vector<Connection> open;
    for (size_t i = 0; i < connections_.size(); ++i) {
      Connection& connection = connections_[i];
      const short events = waits[firstConnection + i].revents;
      bool keep = true;
      if (events) keep = connection.out.empty() ? ReadFrom(connection) : WriteTo(connection);
      if (keep) {
        open.push_back(std::move(connection));
      } else {
        ::close(connection.fd);
      }
    }
    connections_ = std::move(open);
    for (size_t i = 0; i < listeners_.size(); ++i) {
      if (waits[1 + i].revents) Accept(listeners_[i]);
    }
  }
}

void HttpBoards::Accept(const Listener& listener) {
  for (;;) {
    // The listener is nonblocking, so this drains every pending connection and stops when accept4
    // fails.
    const int fd = ::accept4(listener.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    connections_.push_back({fd, listener.ip, {}, {}});
  }
}

bool HttpBoards::ReadFrom(Connection& connection) {
  char buffer[4096];
  const ssize_t got = ::recv(connection.fd, buffer, sizeof buffer, 0);
  // Zero means the peer closed, so the connection is dropped; a would-block error keeps it.
  if (got <= 0) return got < 0 && errno == EAGAIN;
  connection.in.append(buffer, static_cast<size_t>(got));
  if (connection.in.find("\r\n\r\n") == std::string::npos) {
    if (connection.in.size() <= kMaxHead) return true;
    connection.out = Response("431 Request Header Fields Too Large", {});
  } else {
    connection.out = Answer(connection);
  }
  return WriteTo(connection);
}

bool HttpBoards::WriteTo(Connection& connection) {
  const ssize_t sent =
      ::send(connection.fd, connection.out.data(), connection.out.size(), MSG_NOSIGNAL);
  if (sent < 0) return errno == EAGAIN;
  connection.out.erase(0, static_cast<size_t>(sent));
  // True while part of the answer is unsent; once all is sent the connection is closed, as the
  // header promises.
  return !connection.out.empty();
}

std::string HttpBoards::Answer(const Connection& connection) const {
  const std::string line = connection.in.substr(0, connection.in.find("\r\n"));
  const size_t space = line.find(' ');
  // For "GET /?command=x HTTP/1.1" the method is "GET" and the target "/?command=x".
  const size_t secondSpace = line.find(' ', space == std::string::npos ? 0 : space + 1);
  if (space == std::string::npos || secondSpace == std::string::npos) {
    return Response("400 Bad Request", {});
  }
  const std::string method = line.substr(0, space);
  const std::string target = line.substr(space + 1, secondSpace - space - 1);
  if (method != "GET") return Response("405 Method Not Allowed", {});
  std::optional<std::string> body = handler_(connection.ip, method, target);
  if (!body) return Response("404 Not Found", {});
  return Response("200 OK", *body);
}

}  // namespace quorvane
