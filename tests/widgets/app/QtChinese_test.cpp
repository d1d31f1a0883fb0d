// The boxes Qt draws for the person, with Qt's Chinese translation loaded as the program does:
// their buttons speak Chinese like the rest of the window.
#include "app/QtChinese.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QTimer>
#include <QTranslator>
#include <functional>

#include "operator/QtOperator.h"
#include "tests/support/Printers.h"

namespace quorvane {
namespace {

class QtChinese : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(InstallQtChinese(*qApp)) << "qt6-translations-l10n?"; }
  void TearDown() override {
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
  }

  // The button captions of the modal box a call opens; the box is then closed with reject().
  QStringList ButtonsOfBoxOpenedBy(const std::function<void()>& open) {
    QStringList captions;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!box) return;
      poll.stop();
      for (auto* buttons : box->findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* button : buttons->buttons()) captions << button->text();
      }
      box->reject();
    });
    poll.start(1);
    open();
    return captions;
  }

  QtOperator person;
};

TEST_F(QtChinese, QuestionAndMessageBoxes) {
  bool answer = true;
  const QStringList question =
      ButtonsOfBoxOpenedBy([&] { answer = person.Confirm(QStringLiteral("问"), QString()); });
  EXPECT_EQ(question.size(), 2);
  EXPECT_TRUE(question.contains(QStringLiteral("确定"))) << question.join(u'|').toStdString();
  EXPECT_TRUE(question.contains(QStringLiteral("取消"))) << question.join(u'|').toStdString();
  EXPECT_FALSE(answer);  // closing the box refuses

  EXPECT_EQ(ButtonsOfBoxOpenedBy([&] { person.ShowMessage(QStringLiteral("信息")); }),
            QStringList{QStringLiteral("确定")});
}

TEST_F(QtChinese, SaveFileDialog) {
  const QStringList buttons = ButtonsOfBoxOpenedBy([&] {
    EXPECT_EQ(person.ChooseSaveFile({QStringLiteral("导出"), QStringLiteral("导出的文件"),
                                     QStringLiteral("apk"), QStringLiteral("apk (*.apk)")}),
              std::nullopt);
  });
  ASSERT_EQ(buttons.size(), 2);
  EXPECT_TRUE(buttons[0].startsWith(QStringLiteral("保存")) ||
              buttons[1].startsWith(QStringLiteral("保存")))
      << buttons.join(u'|').toStdString();
  EXPECT_TRUE(buttons.contains(QStringLiteral("取消"))) << buttons.join(u'|').toStdString();
}

}  // namespace
}  // namespace quorvane
