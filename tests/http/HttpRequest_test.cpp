// The request routine against HTTP servers on loopback that the tests make, inside a private
// network namespace.
#include "http/HttpRequest.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "tests/support/RawHttpServer.h"

namespace quorvane {
namespace {

// A cpp-httplib server on an ephemeral loopback port, listening when constructed.
class LocalServer {
 public:
  LocalServer() {
    server.Get("/hello", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("hello", "text/plain");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
      r.status = 404;
      r.set_content("no such page", "text/plain");
    });
    server.Get("/moved",
               [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/hello"); });
    server.Get("/huge", [](const httplib::Request&, httplib::Response& r) {
      // 64 << 20 is 67,108,864 bytes. The test only checks that the client keeps kMaxResponseBody
      // bytes, all of them 'z'.
      const size_t total = size_t{64} << 20;
      r.set_content_provider(total, "application/octet-stream",
                             [](size_t offset, size_t length, httplib::DataSink& sink) {
                               static const std::string chunk(64 * 1024, 'z');
                               (void)offset;
                               // Each call writes at most 64 KiB of 'z'; the offset can be ignored
                               // because every byte is the same.
                               sink.write(chunk.data(), std::min(length, chunk.size()));
                               return true;
                             });
    });
    // The handler runs on the server's thread while tests call Seen() from theirs, hence the
    // mutex. The answer "METHOD:body" lets a test check both the verb and the body from the
    // response alone.
    auto echo = [this](const httplib::Request& request, httplib::Response& r) {
      {
        std::lock_guard lock(mutex);
        seen.push_back(request);
      }
      r.set_content(request.method + ":" + request.body, "text/plain");
    };
    server.Post("/echo", echo);
    server.Put("/echo", echo);
    server.Delete("/echo", echo);
    server.Options("/echo", echo);
    server.Get("/echo", echo);
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
  }
  // stop() must come before join(): listen_after_bind does not return while the server runs, so
  // joining first would wait forever.
  ~LocalServer() {
    server.stop();
    thread.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }
  // Returns a copy made under the lock, so the test can read it while the server thread appends.
  std::vector<httplib::Request> Seen() {
    std::lock_guard lock(mutex);
    return seen;
  }

  httplib::Server server;
  int port = 0;
  std::thread thread;
  std::mutex mutex;
  std::vector<httplib::Request> seen;
};

// The default method is GET, so postText is not sent. The request must carry exactly these headers
// in this order, with Referer set to the whole URL. The caller's header string is replaced by the
// answer's status line and header block, blank line included.
TEST(HttpRequest, PlainGetSendsExactlyTheseHeaders) {
  RawHttpServer raw("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
  const std::string url = raw.Url("/?command=c1");
  std::string headers = "caller's";
  EXPECT_EQ(HttpRequest(url, {.postText = "not sent", .returnedHeaders = &headers}), "ok");
  ASSERT_EQ(raw.Requests().size(), 1u);
  const std::string host = "127.0.0.1:" + std::to_string(raw.Port());
  EXPECT_EQ(raw.Requests()[0],
            "GET /?command=c1 HTTP/1.1\r\n"
            "Host: " +
                host +
                "\r\n"
                "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)\r\n"
                "Accept: */*\r\n"
                "Referer: " +
                url +
                "\r\n"
                "Accept-Language: zh-cn\r\n"
                "\r\n");
  EXPECT_EQ(headers, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n");
}

// The caller's header takes the default's place, with its name normalised ("accept" goes out as
// "Accept"). POST adds the form Content-Type last, and with the fourth argument false no default
// is added. CompletedHeaders never adds User-Agent; AgentOf takes the text after the first ":" of
// a User-Agent header, else kDefaultUserAgent.
TEST(HttpRequest, DefaultHeadersComeOnlyWhereTheCallerHasNone) {
  struct Case {
    const char* extra;
    bool normalise;
    const char* expected;
  } cases[] = {
      {"accept: text/html", true, "Accept: text/html\r\nReferer: U\r\nAccept-Language: zh-cn"},
      {"user-agent: x", true,
       "User-Agent: x\r\nAccept: */*\r\nReferer: U\r\nAccept-Language: zh-cn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    EXPECT_EQ(CompletedHeaders("U", HttpMethod::Get, c.extra, true, c.normalise), c.expected);
  }
  EXPECT_EQ(CompletedHeaders("U", HttpMethod::Post, "", true, true),
            "Accept: */*\r\nReferer: U\r\nAccept-Language: zh-cn\r\n"
            "Content-Type: application/x-www-form-urlencoded");
  EXPECT_EQ(CompletedHeaders("U", HttpMethod::Get, "x-a: 1", false, true), "X-A: 1");
  EXPECT_EQ(AgentOf("User-Agent: x"), "x");
  EXPECT_EQ(AgentOf("user-agent: x"), "x");  // not normalised: the text after the first ":"
  EXPECT_EQ(AgentOf("Accept: */*"), kDefaultUserAgent);

  RawHttpServer raw("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
  // End to end, the lower-case caller header goes out as "User-Agent: tool 1.0" and the default
  // agent is absent.
  HttpRequest(raw.Url("/"), {.extraHeaders = "user-agent: tool 1.0"});
  ASSERT_EQ(raw.Requests().size(), 1u);
  EXPECT_NE(raw.Requests()[0].find("\r\nUser-Agent: tool 1.0\r\n"), std::string::npos);
  EXPECT_EQ(raw.Requests()[0].find("Mozilla"), std::string::npos);
}

// GET drops the body, and only POST gets a Content-Type. An empty postBytes is filled with the
// form text for every other verb; non-empty bytes are sent instead of the text.
TEST(HttpRequest, MethodsAndBodies) {
  LocalServer server;
  struct Case {
    HttpMethod method;
    const char* verb;
    const char* contentType;  // nullptr: none sent
  } cases[] = {
      {HttpMethod::Get, "GET", nullptr},
      {HttpMethod::Post, "POST", "application/x-www-form-urlencoded"},
      {HttpMethod::Put, "PUT", nullptr},
      {HttpMethod::Delete, "DELETE", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.verb);
    std::string postBytes;
    const std::string body = HttpRequest(
        server.Url("/echo"), {.method = c.method, .postText = "a=1&b=2", .postBytes = &postBytes});
    ASSERT_FALSE(server.Seen().empty());
    const httplib::Request seen = server.Seen().back();
    EXPECT_EQ(seen.method, c.verb);
    const bool get = std::string(c.verb) == "GET";
    EXPECT_EQ(seen.body, get ? "" : "a=1&b=2");
    EXPECT_EQ(body, std::string(c.verb) + ":" + (get ? "" : "a=1&b=2"));
    EXPECT_EQ(postBytes, get ? "" : "a=1&b=2");  // the caller's byte body takes the form text
    EXPECT_EQ(seen.has_header("Content-Type"), c.contentType != nullptr);
    if (c.contentType) {
      EXPECT_EQ(seen.get_header_value("Content-Type"), c.contentType);
    }
  }
  std::string bytes = "raw";
  HttpRequest(server.Url("/echo"),
              {.method = HttpMethod::Put, .postText = "form", .postBytes = &bytes});
  EXPECT_EQ(server.Seen().back().body, "raw");  // bytes win over the form text
}

// The 404 counts as an answer: failure None, with status, body and content type filled. HEAD gives
// an empty body, and the redirect is followed unless noRedirect is set, which leaves the 302
// headers and an empty body.
TEST(HttpRequest, AnswersOfEveryKind) {
  LocalServer server;
  const auto [body, outcome] = HttpExchange(server.Url("/missing"));
  EXPECT_EQ(body, "no such page");
  EXPECT_EQ(outcome.failure, HttpFailure::None);  // the status is not judged: an answer came
  EXPECT_EQ(outcome.status, 404);
  EXPECT_EQ(outcome.contentType, "text/plain");
  EXPECT_EQ(HttpRequest(server.Url("/hello"), {.method = HttpMethod::Head}), "");  // HEAD: no body
  EXPECT_EQ(HttpRequest(server.Url("/moved")), "hello");
  std::string headers;
  EXPECT_EQ(HttpRequest(server.Url("/moved"), {.returnedHeaders = &headers, .noRedirect = true}),
            "");
  EXPECT_TRUE(headers.starts_with("HTTP/1.1 302")) << headers;
  const std::string huge = HttpRequest(server.Url("/huge"));
  EXPECT_EQ(huge.size(), kMaxResponseBody);
  EXPECT_EQ(huge.find_first_not_of('z'), std::string::npos);
}

// Merge traced: the caller's "a=0; c=5; d=9" goes out unchanged; Set-Cookie a=1 replaces a,
// d=deleted drops d, and the lower-case line is ignored, so c keeps 5, giving "a=1; c=5" in both
// outputs.
TEST(HttpRequest, CookiesGoOutAndComeBackMerged) {
  RawHttpServer raw(
      "HTTP/1.1 200 OK\r\nSet-Cookie: a=1; path=/\r\nSet-Cookie: d=deleted\r\n"
      "set-cookie: c=3\r\nContent-Length: 0\r\n\r\n");
  std::string cookies = "a=0; c=5; d=9";
  std::string returned;
  HttpRequest(raw.Url("/"), {.cookies = &cookies, .returnedCookies = &returned});
  ASSERT_EQ(raw.Requests().size(), 1u);
  EXPECT_NE(raw.Requests()[0].find("\r\nCookie: a=0; c=5; d=9\r\n"), std::string::npos);
  EXPECT_EQ(cookies, "a=1; c=5");
  EXPECT_EQ(returned, "a=1; c=5");

  // Without merging, only the collected cookies are returned, in order and with d=deleted as it
  // came, and the caller's string is left alone.
  std::string plain;
  std::string unmerged = "x=1";
  HttpRequest(raw.Url("/"),
              {.cookies = &unmerged, .returnedCookies = &plain, .mergeCookies = false});
  EXPECT_EQ(plain, "a=1; d=deleted");  // "set-cookie" in lower case is not collected
  EXPECT_EQ(unmerged, "x=1");
}

// An over-long header block is not captured: the headers output becomes 5000 spaces and no cookie
// is collected, although a Set-Cookie line follows.
TEST(HttpRequest, LongHeaderBlocksAreNotCaptured) {
  RawHttpServer raw("HTTP/1.1 200 OK\r\nX-Long: " + std::string(5000, 'h') +
                    "\r\nSet-Cookie: a=1\r\nContent-Length: 1\r\n\r\nb");
  std::string headers;
  std::string cookies;
  EXPECT_EQ(HttpRequest(raw.Url("/"), {.returnedCookies = &cookies, .returnedHeaders = &headers}),
            "b");
  EXPECT_EQ(headers, std::string(5000, ' '));
  EXPECT_EQ(cookies, "");
}

TEST(HttpRequest, FailuresGiveAnEmptyBody) {
  int closedPort = 0;
  {
    // The port comes from a server destroyed at the end of this block, so connecting to it is
    // refused.
    RawHttpServer gone("");
    closedPort = gone.Port();
  }
  std::string headers = "kept";
  std::string cookies = "kept";
  std::string postBytes;
  HttpAnswer answer = HttpExchange("http://127.0.0.1:" + std::to_string(closedPort) + "/",
                                   {.returnedCookies = &cookies, .returnedHeaders = &headers});
  EXPECT_EQ(answer.body, "");
  EXPECT_EQ(answer.outcome.failure, HttpFailure::Refused);
  EXPECT_EQ(answer.outcome.status, 0);
  // Refused: status 0 and an empty body; the headers output becomes 5000 spaces and the cookies
  // output is emptied.
  EXPECT_EQ(headers, std::string(5000, ' '));  // refused: no answer
  EXPECT_EQ(cookies, "");

  // Nothing to connect to: the outputs stay as the caller had them.
  headers = cookies = "kept";
  postBytes = "";
  // Port 99999 is outside the valid range, so the request never starts and every output keeps the
  // caller's value. That includes postBytes, which a started POST would have filled with the form
  // text.
  answer = HttpExchange("http://127.0.0.1:99999/", {.method = HttpMethod::Post,
                                                    .postText = "form",
                                                    .returnedCookies = &cookies,
                                                    .returnedHeaders = &headers,
                                                    .postBytes = &postBytes});
  EXPECT_EQ(answer.body, "");
  EXPECT_EQ(answer.outcome.failure, HttpFailure::NotStarted);
  EXPECT_EQ(headers, "kept");
  EXPECT_EQ(cookies, "kept");
  EXPECT_EQ(postBytes, "");
}

}  // namespace
}  // namespace quorvane
