#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <functional>
#include <string>

#include "http/HttpRequest.h"
#include "operator/Operator.h"

namespace quorvane {

// The controls of the "http_GET" page that the panel owns.
struct HttpGetControls {
  QLineEdit* url = nullptr;     // get编辑框
  QPushButton* copy = nullptr;  // "复制"
  QLabel* answer = nullptr;     // 返回内容标签
  QPushButton* test = nullptr;  // "测试"
};

// Sends the URL to a board in HTTP GET mode and shows its answer; copies the URL. The request
// runs on a worker thread, so a slow or silent server never holds the window.
class HttpGetPanel : public QObject {
  Q_OBJECT
 public:
  // The request: URL text (GBK) in, answer out; called on a worker thread, touching nothing of
  // the screen. The program passes a GET through HttpRequest.
  using Fetch = std::function<HttpAnswer(const std::string& url)>;
  // The label shows this much of an answer; the rest would not fit its few lines anyway, and
  // laying out a megabyte of text would freeze the window.
  static constexpr qsizetype kShownCharacters = 2000;

  HttpGetPanel(const HttpGetControls& controls, Operator& person, Fetch fetch);

  // Starts the request and returns at once; 测试 stays disabled until it has ended.
  void TestUrl();
  void CopyUrl();
  bool Busy() const { return busy_; }

 signals:
  // The label shows a request's result (for whoever waits on it).
  void AnswerShown();

 private:
  void ShowAnswer(const HttpAnswer& answer);

  HttpGetControls c_;
  Operator& person_;
  Fetch fetch_;
  bool busy_ = false;
};

// The GET the panel sends: the URL alone, every other option at its default.
HttpAnswer FetchByGet(const std::string& url);

// What the label says after "返回：": the body of any HTTP answer, whatever its status, as
// UTF-8 when its Content-Type names charset=utf-8 and as GBK otherwise, up to its first zero
// byte and at most kShownCharacters; without an answer, why in words.
QString AnswerText(const HttpAnswer& answer);

}  // namespace quorvane
