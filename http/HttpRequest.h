#pragma once

#include <cstddef>
#include <string>

namespace quorvane {

enum class HttpMethod { Get, Post, Head, Put, Options, Delete, Trace, Connect };

inline constexpr char kDefaultUserAgent[] = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
// Larger answers are cut here: no board says this much, and a stranger's server must not be
// able to exhaust the tool's memory.
inline constexpr size_t kMaxResponseBody = 1 << 20;
inline constexpr long kConnectTimeoutMs = 3000;    // a board that is switched off
inline constexpr long kExchangeTimeoutMs = 10000;  // the whole call, at most
inline constexpr size_t kResponseHeaderBuffer = 5000;

// Why an exchange brought no answer at all.
enum class HttpFailure {
  None,           // an answer came, whatever its status
  NotStarted,     // no usable URL or port
  Refused,        // nobody listens there
  Unreachable,    // no route to the host or its network
  TimedOut,       // no connection, or no end of the answer, within the time-outs
  HostNotFound,   // the name does not resolve
  SecureChannel,  // the TLS handshake failed
  Other,
};

// What came of an exchange besides its body.
struct HttpOutcome {
  HttpFailure failure = HttpFailure::None;
  long status = 0;            // the HTTP status of the last answer; 0 without one
  std::string contentType{};  // its Content-Type, as sent
};

// How to make one request; the defaults make a plain GET. Texts are GBK bytes.
struct HttpRequestOptions {
  HttpMethod method = HttpMethod::Get;
  std::string postText{};  // the body for every method but GET, unless postBytes holds one
  // Present (not null), even empty, it is sent and no cookie store is used; afterwards it may
  // be replaced by the merged cookie text.
  std::string* cookies = nullptr;
  std::string* returnedCookies = nullptr;
  std::string extraHeaders{};  // header lines separated by CR LF
  // The raw response header block, or 5000 spaces when it does not fit or no response came.
  std::string* returnedHeaders = nullptr;
  bool noRedirect = false;
  // The body for every method but GET; when empty it takes the bytes of postText.
  std::string* postBytes = nullptr;
  std::string proxy{};  // "host:port", empty for a direct connection
  bool mergeCookies = true;
  bool completeHeaders = true;
  bool normaliseHeaders = true;
  bool socksProxy = false;  // the proxy is a SOCKS proxy
};

// What an exchange brought: the body and how it went.
struct HttpAnswer {
  std::string body;
  HttpOutcome outcome;
};

// One complete HTTP or HTTPS exchange, synchronous: connect, send one request, read the body,
// collect headers and cookies, close. Returns the body (at most kMaxResponseBody bytes; whatever
// was read when a time-out or failure ended the exchange). When the request cannot start (no
// usable URL, port or client), the body is empty and the outputs keep what the caller had.
std::string HttpRequest(const std::string& url, const HttpRequestOptions& options = {});
// The same exchange, with how it went besides its body.
HttpAnswer HttpExchange(const std::string& url, const HttpRequestOptions& options = {});

// A plain GET's body, whatever the status; empty when the exchange failed.
inline std::string BodyByGet(const std::string& url) { return HttpRequest(url); }

// The request header text the routine sends, before cookies: the caller's lines (names
// normalised when asked) completed with the defaults they lack.
std::string CompletedHeaders(const std::string& url, HttpMethod method,
                             const std::string& extraHeaders, bool completeHeaders,
                             bool normaliseHeaders);
// The agent: the header text's User-Agent value, else the default.
std::string AgentOf(const std::string& headers);

}  // namespace quorvane
