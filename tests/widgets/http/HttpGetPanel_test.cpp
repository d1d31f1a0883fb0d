/*
 * Tests the HTTP GET panel. Its test button fetches the edit box's URL on a worker thread through
 * the fixture's fetch hook. While the request runs, the button is disabled and the label reads as
 * pending. When it ends, the label shows 返回： followed by the decoded body or a failure message, as
 * plain text cut to a fixed length. Busy() tells the tests when a request has ended. A second
 * button copies a non-empty URL to the clipboard.
 */
#include "http/HttpGetPanel.h"

#include "http/HttpRequest.h"

#include <QTest>

#include "tests/support/ScreenFixture.h"

namespace quorvane {
namespace {

class HttpGetPanelTest : public ScreenFixture {
 protected:
  // Presses 测试 and waits until the request has ended and its answer is shown.
  void Test() {
    Click(W().GET请求按钮);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->httpGet.Busy(); }, 5000));
  }
};

TEST_F(HttpGetPanelTest, TestSendsTheBoxAsItStandsAndShowsTheAnswerAsPlainText) {
  struct Case {
    const char* name;
    QString url;
    std::string answer;
    QString shown;
  } cases[] = {
      {"a board's answer", QStringLiteral("http://192.168.1.50/?command=c1"), "relay on",
       QStringLiteral("返回：relay on")},
      {"edited by hand, GBK answer", QStringLiteral("http://192.168.1.50/?command=c2"), "\xBF\xAA",
       QStringLiteral("返回：开")},
      {"up to the first zero byte", QStringLiteral("u"), std::string("ok\0hidden", 9),
       QStringLiteral("返回：ok")},
      {"markup stays text", QStringLiteral("u"), "<b>bold</b>",
       QStringLiteral("返回：<b>bold</b>")},
      {"no answer", QString(), "", QStringLiteral("返回：")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // fetched records each URL handed to the fetch hook, so each case must add exactly one.
    fetched.clear();
    W().get编辑框->setText(c.url);
    fetchAnswer = c.answer;
    Test();
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0], c.url.toStdString());
    EXPECT_EQ(W().返回内容标签->text(), c.shown);
    // Plain text, so that markup such as <b> is shown rather than rendered.
    EXPECT_EQ(W().返回内容标签->textFormat(), Qt::PlainText);
  }
  EXPECT_TRUE(person.boxes.empty());
  EXPECT_TRUE(link.sent.empty());
}

TEST_F(HttpGetPanelTest, AHugeAnswerIsShownOnlyAsFarAsTheLabelCanHoldIt) {
  fetchAnswer = std::string(kMaxResponseBody, 'x');
  Test();
  const QString shown = W().返回内容标签->text();
  // 3 counts the 返回： prefix, followed by kShownCharacters characters and one ellipsis.
  EXPECT_EQ(shown.size(), 3 + HttpGetPanel::kShownCharacters + 1);
  EXPECT_TRUE(shown.endsWith(u'…'));
}

TEST_F(HttpGetPanelTest, WhileARequestRunsTheButtonWaitsAndTheLabelSaysSo) {
  W().get编辑框->setText(QStringLiteral("http://10.0.0.2/?command=c1"));
  fetchAnswer = "done";
  Click(W().GET请求按钮);
  // The worker may be done already; its answer is shown only once the window's loop runs.
  EXPECT_EQ(W().返回内容标签->text(), QStringLiteral("返回：请求中…"));
  EXPECT_FALSE(W().GET请求按钮->isEnabled());
  // Calling TestUrl directly while busy must not start a second fetch; fetched stays at 1.
  screen->httpGet.TestUrl();  // a second press meanwhile starts nothing
  ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->httpGet.Busy(); }, 5000));
  EXPECT_EQ(W().返回内容标签->text(), QStringLiteral("返回：done"));
  EXPECT_TRUE(W().GET请求按钮->isEnabled());
  EXPECT_EQ(fetched.size(), 1u);
}

// Any outcome with no failure shows the body whatever its status; the charset match ignores case
// and spaces, and anything else (including an explicit gbk) is decoded as GBK; each failure kind
// maps to its own message, whatever the body.
TEST_F(HttpGetPanelTest, AnyAnswerShowsItsBodyAndNoAnswerSaysWhy) {
  const struct {
    const char* name;
    HttpOutcome outcome;
    std::string body;
    QString shown;
  } cases[] = {
      {"an error page is an answer",
       {HttpFailure::None, 404, "text/html"},
       "no such page",
       QStringLiteral("返回：no such page")},
      {"an empty 200", {HttpFailure::None, 200, ""}, "", QStringLiteral("返回：")},
      {"UTF-8 by its charset",
       {HttpFailure::None, 200, "text/plain; Charset = UTF-8"},
       "\xE5\xBC\x80\xE5\x85\xB3",
       QStringLiteral("返回：开关")},
      {"GBK otherwise",
       {HttpFailure::None, 200, "text/plain; charset=gbk"},
       "\xBF\xAA",
       QStringLiteral("返回：开")},
      {"refused", {HttpFailure::Refused, 0, ""}, "", QStringLiteral("返回：连接被拒绝")},
      {"timed out", {HttpFailure::TimedOut, 0, ""}, "", QStringLiteral("返回：连接超时")},
      {"no such host", {HttpFailure::HostNotFound, 0, ""}, "", QStringLiteral("返回：找不到主机")},
      {"no route", {HttpFailure::Unreachable, 0, ""}, "", QStringLiteral("返回：网络不可达")},
      {"not a URL", {HttpFailure::NotStarted, 0, ""}, "", QStringLiteral("返回：地址无效")},
  };
  // One URL serves every case; only the scripted outcome and body change.
  W().get编辑框->setText(QStringLiteral("http://10.0.0.2/?command=c1"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fetchAnswer = c.body;
    fetchOutcome = c.outcome;
    Test();
    EXPECT_EQ(W().返回内容标签->text(), c.shown);
  }
}

TEST_F(HttpGetPanelTest, CopyPutsANonEmptyUrlOnTheClipboard) {
  // With an empty box, the copy button touches neither the clipboard nor the boxes.
  Click(W().GET请求按钮1);  // empty box: nothing
  EXPECT_TRUE(person.clipboard.isEmpty());
  EXPECT_TRUE(person.boxes.empty());

  W().get编辑框->setText(QStringLiteral("http://10.0.0.2/?command=c9"));
  Click(W().GET请求按钮1);
  EXPECT_EQ(person.clipboard, Strings({"http://10.0.0.2/?command=c9"}));
  EXPECT_EQ(person.Texts(), Strings({"复制成功"}));

  // When the clipboard fails, a box is shown instead, and copying never fetches anything.
  person.clipboardWorks = false;
  Click(W().GET请求按钮1);
  EXPECT_EQ(person.boxes.size(), 1u);
  EXPECT_TRUE(fetched.empty());
}

}  // namespace
}  // namespace quorvane
