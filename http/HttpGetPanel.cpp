/*
 * Runs the 测试 button's request off the window's thread and writes its result into the answer
 * label, and copies the URL box's text to the clipboard through the operator. TestUrl turns the
 * box's text into GBK, sets busy_ and disables the button, then starts a QThread that stores the
 * fetch's result in a shared HttpAnswer. The thread's finished signal reaches the panel on the
 * panel's own thread, which clears busy_, re-enables the button and calls ShowAnswer. ShowAnswer
 * formats through AnswerText and emits AnswerShown. A click while busy_ is set does nothing.
 */
#include "http/HttpGetPanel.h"

#include <QThread>
#include <memory>

#include "text/GbkText.h"

namespace quorvane {

namespace {

// Starts every label text, the waiting message included.
const QString kAnswerPrefix = QStringLiteral("返回：");

// None falls out of the switch to an empty string; AnswerText only calls this for the other
// values.
QString FailureText(HttpFailure failure) {
  switch (failure) {
    case HttpFailure::None: break;
    case HttpFailure::NotStarted: return QStringLiteral("地址无效");
    case HttpFailure::Refused: return QStringLiteral("连接被拒绝");
    case HttpFailure::Unreachable: return QStringLiteral("网络不可达");
    case HttpFailure::TimedOut: return QStringLiteral("连接超时");
    case HttpFailure::HostNotFound: return QStringLiteral("找不到主机");
    case HttpFailure::SecureChannel: return QStringLiteral("安全连接失败");
    case HttpFailure::Other: return QStringLiteral("请求失败");
  }
  return {};
}

// Spaces are dropped first, so "text/html; charset = UTF-8" matches; any other header, or none,
// means the body is read as GBK.
bool SaysUtf8(const std::string& contentType) {
  return QString::fromLatin1(contentType)
      .remove(u' ')
      .contains(QStringLiteral("charset=utf-8"), Qt::CaseInsensitive);
}

}  // namespace

HttpAnswer FetchByGet(const std::string& url) { return HttpExchange(url); }

QString AnswerText(const HttpAnswer& answer) {
  if (answer.outcome.failure != HttpFailure::None) return FailureText(answer.outcome.failure);
  // A body "ab\0cd" shows as "ab"; with no zero byte, find gives npos and substr keeps the whole
  // body.
  const std::string body = answer.body.substr(0, answer.body.find('\0'));
  QString text = SaysUtf8(answer.outcome.contentType) ? QString::fromUtf8(body) : FromGbk(body);
  // A 2500-character text becomes its first 2000 characters plus the ellipsis, 2001 in all.
  if (text.size() > HttpGetPanel::kShownCharacters) {
    text = text.left(HttpGetPanel::kShownCharacters) + u'…';
  }
  return text;
}

HttpGetPanel::HttpGetPanel(const HttpGetControls& controls, Operator& person, Fetch fetch)
    : c_(controls), person_(person), fetch_(std::move(fetch)) {
  connect(c_.test, &QPushButton::clicked, this, &HttpGetPanel::TestUrl);
  connect(c_.copy, &QPushButton::clicked, this, &HttpGetPanel::CopyUrl);
}

void HttpGetPanel::TestUrl() {
  if (busy_) return;
  // The box refuses what GBK cannot encode as it is typed; a text shown from elsewhere that
  // still cannot travel is not sent at all rather than sent altered.
  const std::optional<std::string> url = ToGbk(c_.url->text());
  // A default HttpAnswer has no failure and an empty body, so the label shows the prefix alone.
  if (!url) {
    ShowAnswer({});
    return;
  }
  busy_ = true;
  c_.test->setEnabled(false);
  c_.answer->setText(kAnswerPrefix + QStringLiteral("请求中…"));
  // Shared so the worker's lambda and the finished handler each hold the result, which lives until
  // the last of them lets go.
  auto answer = std::make_shared<HttpAnswer>();
  // The worker owns copies of what it needs; a window closed meanwhile does not wait for it.
  QThread* worker = QThread::create([answer, url = *url, fetch = fetch_] { *answer = fetch(url); });
  // With this as the context object, the handler is dropped if the panel is destroyed before the
  // thread ends.
  connect(worker, &QThread::finished, this, [this, answer] {
    busy_ = false;
    c_.test->setEnabled(true);
    ShowAnswer(*answer);
  });
  // The thread object deletes itself once it has finished.
  connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  worker->start();
}

void HttpGetPanel::ShowAnswer(const HttpAnswer& answer) {
  c_.answer->setText(kAnswerPrefix + AnswerText(answer));
  emit AnswerShown();
}

// An empty box copies nothing; the message appears only when the clipboard took the text.
void HttpGetPanel::CopyUrl() {
  const QString url = c_.url->text();
  if (url.isEmpty()) return;
  if (person_.SetClipboardText(url)) person_.ShowMessage(QStringLiteral("复制成功"));
}

}  // namespace quorvane
