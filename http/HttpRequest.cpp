#include "http/HttpRequest.h"

#include <cerrno>
#include <memory>
#include <vector>

#include "http/CurlLibrary.h"
#include "http/HttpText.h"

namespace quorvane {

namespace {

constexpr const char* kVerbs[] = {"GET",     "POST",   "HEAD",  "PUT",
                                  "OPTIONS", "DELETE", "TRACE", "CONNECT"};

bool Has(const std::string& text, const char* name) {
  return FindText(text, name, 0, /*ignoreCase=*/true) != std::string::npos;
}

struct Exchange {
  std::string body;
  std::string headers;  // the last response's header block, as received
  bool capped = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* exchange = static_cast<Exchange*>(user);
  const size_t bytes = size * count;
  const size_t room = kMaxResponseBody - exchange->body.size();
  exchange->body.append(data, std::min(bytes, room));
  if (bytes > room) {
    exchange->capped = true;
    return 0;  // ends the transfer; what was read is kept
  }
  return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* exchange = static_cast<Exchange*>(user);
  const std::string_view line(data, size * count);
  // Each response of a redirect chain starts anew: the last one's headers are the answer's.
  if (line.starts_with("HTTP/")) exchange->headers.clear();
  exchange->headers.append(line);
  return size * count;
}

struct CurlDeleter {
  const CurlLibrary* lib;
  void operator()(CURL* curl) const { lib->easy_cleanup(curl); }
};
struct ListDeleter {
  const CurlLibrary* lib;
  void operator()(curl_slist* list) const { lib->slist_free_all(list); }
};

HttpFailure FailureOf(CURLcode result, long osError) {
  switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST: return HttpFailure::HostNotFound;
    case CURLE_OPERATION_TIMEDOUT: return HttpFailure::TimedOut;
    case CURLE_COULDNT_CONNECT:
      if (osError == ECONNREFUSED) return HttpFailure::Refused;
      if (osError == ETIMEDOUT) return HttpFailure::TimedOut;
      return HttpFailure::Unreachable;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION: return HttpFailure::SecureChannel;
    default: return HttpFailure::Other;
  }
}

}  // namespace

std::string AgentOf(const std::string& headers) {
  if (!Has(headers, "User-Agent:")) return kDefaultUserAgent;
  std::string agent = TrimSpaces(TextBetween(headers + "\r\n", "User-Agent:", "\r\n"));
  if (agent.empty()) {
    const size_t colon = FindText(headers, ":");
    agent = TrimSpaces(colon == std::string::npos ? std::string() : headers.substr(colon + 1));
  }
  return agent;
}

std::string CompletedHeaders(const std::string& url, HttpMethod method,
                             const std::string& extraHeaders, bool completeHeaders,
                             bool normaliseHeaders) {
  std::string headers = normaliseHeaders ? NormaliseHeaderNames(extraHeaders) : extraHeaders;
  if (!completeHeaders) return headers;
  if (headers.empty()) headers = "Accept: */*";
  if (!Has(headers, "Accept:")) headers += "\r\nAccept: */*";
  if (!Has(headers, "Referer:")) headers += "\r\nReferer: " + url;
  if (!Has(headers, "Accept-Language:")) headers += "\r\nAccept-Language: zh-cn";
  if (method == HttpMethod::Post && !Has(headers, "Content-Type:")) {
    headers += "\r\nContent-Type: application/x-www-form-urlencoded";
  }
  return headers;
}

namespace {

// Where the request goes and how long it may take: the URL rebuilt from its parts, HTTP and
// HTTPS only, HTTP/1.1, the time-outs, redirects, certificates and the proxy.
bool SetTransfer(const CurlLibrary& lib, CURL* c, const std::string& url,
                 const HttpRequestOptions& o) {
  const bool secure = FindText(url.substr(0, 8), "https://", 0, true) == 0;
  const int port = UrlPort(url);
  const std::string target = std::string(secure ? "https://" : "http://") + UrlHost(url, false) +
                             (port > 0 ? ":" + std::to_string(port) : std::string()) + UrlPath(url);
  if (lib.easy_setopt(c, CURLOPT_URL, target.c_str()) != CURLE_OK) return false;
  lib.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  lib.easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib.easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  lib.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  lib.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  lib.easy_setopt(c, CURLOPT_TIMEOUT_MS, kExchangeTimeoutMs);
  lib.easy_setopt(c, CURLOPT_FOLLOWLOCATION, o.noRedirect ? 0L : 1L);
  lib.easy_setopt(c, CURLOPT_MAXREDIRS, 20L);
  // Boards and test servers carry self-made certificates: certificate problems do not stop an
  // HTTPS exchange.
  lib.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
  lib.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
  // An explicit proxy setting, empty for direct: the environment's proxy variables are ignored.
  std::string proxyUrl;
  if (!o.proxy.empty()) proxyUrl = (o.socksProxy ? "socks4://" : "http://") + o.proxy;
  lib.easy_setopt(c, CURLOPT_PROXY, proxyUrl.c_str());
  return true;
}

// The request's header lines: the caller's, completed, with the cookies; curl's own
// Content-Type and Expect are held back. Null when the list cannot be made.
std::unique_ptr<curl_slist, ListDeleter> HeaderList(const CurlLibrary& lib, CURL* c,
                                                    const std::string& url,
                                                    const HttpRequestOptions& o) {
  std::string headers =
      CompletedHeaders(url, o.method, o.extraHeaders, o.completeHeaders, o.normaliseHeaders);
  const std::string agent = AgentOf(headers);
  lib.easy_setopt(c, CURLOPT_USERAGENT, agent.c_str());
  if (o.cookies && !o.cookies->empty()) {
    headers += FindText(*o.cookies, "Cookie:") == std::string::npos ? "\r\nCookie: " + *o.cookies
                                                                    : "\r\n" + *o.cookies;
  }
  std::vector<std::string> lines;
  for (size_t begin = 0; begin <= headers.size();) {
    const size_t end = FindText(headers, "\r\n", begin);
    std::string line =
        headers.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    if (!line.empty()) lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    begin = end + 2;
  }
  // Only what the caller's header text says: no Content-Type or Expect of the client's own.
  if (!Has(headers, "Content-Type:")) lines.emplace_back("Content-Type:");
  lines.emplace_back("Expect:");
  std::unique_ptr<curl_slist, ListDeleter> list(nullptr, ListDeleter{&lib});
  for (const std::string& line : lines) {
    curl_slist* longer = lib.slist_append(list.get(), line.c_str());
    if (!longer) return {nullptr, ListDeleter{&lib}};
    (void)list.release();
    list.reset(longer);
  }
  return list;
}

// The verb and, for every method but GET and HEAD, the body: the caller's bytes, else its text.
void SetMethodAndBody(const CurlLibrary& lib, CURL* c, const HttpRequestOptions& o,
                      std::string& body) {
  if (o.method == HttpMethod::Get) {
    lib.easy_setopt(c, CURLOPT_HTTPGET, 1L);
    return;
  }
  if (o.method == HttpMethod::Head) {
    lib.easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else {
    lib.easy_setopt(c, CURLOPT_CUSTOMREQUEST, kVerbs[static_cast<size_t>(o.method)]);
  }
  if (body.empty()) body = o.postText;
  if (o.method != HttpMethod::Head) {
    lib.easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    lib.easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  }
}

// Runs the exchange. Its result is not looked at beyond the outcome: a refused, unreachable or
// timed-out exchange ends with the body read so far, usually none; an error page's body is a
// body like any other.
Exchange Perform(const CurlLibrary& lib, CURL* c, HttpOutcome& outcome) {
  Exchange exchange;
  lib.easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
  lib.easy_setopt(c, CURLOPT_WRITEDATA, &exchange);
  lib.easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
  lib.easy_setopt(c, CURLOPT_HEADERDATA, &exchange);
  const CURLcode result = lib.easy_perform(c);
  lib.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &outcome.status);
  const char* contentType = nullptr;
  if (lib.easy_getinfo(c, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType) {
    outcome.contentType = contentType;
  }
  long osError = 0;
  lib.easy_getinfo(c, CURLINFO_OS_ERRNO, &osError);
  outcome.failure = outcome.status > 0 ? HttpFailure::None : FailureOf(result, osError);
  return exchange;
}

// The answer's header block and cookies, into the caller's outputs.
void HandBackHeadersAndCookies(const Exchange& exchange, const HttpRequestOptions& o) {
  const std::string block = exchange.headers.size() < kResponseHeaderBuffer
                                ? exchange.headers
                                : std::string(kResponseHeaderBuffer, ' ');
  const std::string collected = CollectSetCookies(exchange.headers.empty() ? std::string() : block);
  if (o.returnedHeaders) {
    *o.returnedHeaders = exchange.headers.empty() ? std::string(kResponseHeaderBuffer, ' ') : block;
  }
  std::string newCookies = collected;
  if (o.mergeCookies && o.cookies) {
    newCookies = MergeCookieTexts(*o.cookies, collected);
    *o.cookies = newCookies;
  }
  if (o.returnedCookies) *o.returnedCookies = newCookies;
}

}  // namespace

HttpAnswer HttpExchange(const std::string& url, const HttpRequestOptions& o) {
  HttpAnswer answer{{}, {HttpFailure::NotStarted, 0, {}}};
  if (UrlHost(url, false).empty() || UrlPort(url) < 0) return answer;
  const CurlLibrary* lib = CurlLibrary::Get();
  if (!lib) {
    answer.outcome.failure = HttpFailure::Other;
    return answer;
  }
  std::unique_ptr<CURL, CurlDeleter> curl(lib->easy_init(), CurlDeleter{lib});
  if (!curl || !SetTransfer(*lib, curl.get(), url, o)) return answer;
  const std::unique_ptr<curl_slist, ListDeleter> headers = HeaderList(*lib, curl.get(), url, o);
  if (!headers) return answer;
  lib->easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
  std::string ownBody;
  SetMethodAndBody(*lib, curl.get(), o, o.postBytes ? *o.postBytes : ownBody);
  Exchange exchange = Perform(*lib, curl.get(), answer.outcome);
  curl.reset();
  HandBackHeadersAndCookies(exchange, o);
  answer.body = std::move(exchange.body);
  return answer;
}

std::string HttpRequest(const std::string& url, const HttpRequestOptions& o) {
  return HttpExchange(url, o).body;
}

}  // namespace quorvane
