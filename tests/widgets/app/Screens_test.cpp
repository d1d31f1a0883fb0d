// The main window and every dialog look as the reference pictures in screens/ show them, drawn
// as the program draws them (its font, style, theme and Qt's Chinese buttons). Work on start-up
// or the theme must leave every picture as it was; a deliberate change of look updates the
// pictures in a commit of its own: QUORVANE_UPDATE_SCREENS=1 build/tests/widget_tests
// --gtest_filter='Screens.*' writes them.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTranslator>
#include <algorithm>
#include <cstdlib>

#include "app/GroupBoxFrameStyle.h"
#include "app/QtChinese.h"
#include "app/Theme.h"
#include "maintenance/PasswordWindow.h"
#include "maintenance/ProhibitWindow.h"
#include "maintenance/SearchIdWindow.h"
#include "maintenance/WifiWindow.h"
#include "operator/QtOperator.h"
#include "tests/support/ScreenFixture.h"

namespace quorvane {
namespace {

class Screens : public ScreenFixture {
 protected:
  void SetUp() override {
    const QString style = QApplication::style()->name();
    ASSERT_EQ(style.compare(QStringLiteral("fusion"), Qt::CaseInsensitive), 0)
        << "style " << style.toStdString();
    GroupBoxFrameStyle::InstallIfFusion();
    ASSERT_TRUE(InstallQtChinese(*qApp)) << "qt6-translations-l10n?";
    ThemeSetup::ApplyText(ThemeSetup::CarriedTheme());
  }
  void TearDown() override {
    qApp->setStyleSheet(QString());
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  }

  // Shows the window, draws it and compares it with its reference picture: at most one pixel in
  // 50,000 may differ by more than a shade of antialiasing (a changed character does more).
  static void LooksAsBefore(QWidget& window, const char* name) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString reference = QStringLiteral(QT_TESTCASE_SOURCEDIR "/widgets/app/screens/%1.png")
                                  .arg(QLatin1String(name));
    if (qEnvironmentVariableIsSet("QUORVANE_UPDATE_SCREENS")) {
      ASSERT_TRUE(drawn.save(reference)) << reference.toStdString();
      return;
    }
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull()) << "no picture " << reference.toStdString();
    ASSERT_EQ(drawn.size(), expected.size()) << name;
    qsizetype differing = 0;
    for (int y = 0; y < drawn.height(); ++y) {
      const auto* a = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
      const auto* b = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
      for (int x = 0; x < drawn.width(); ++x) {
        const int shade =
            std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                      std::abs(qBlue(a[x]) - qBlue(b[x]))});
        if (shade > 24) ++differing;
      }
    }
    const qsizetype allowed = drawn.width() * drawn.height() / 50000;
    if (differing > allowed) {
      const QString kept =
          QDir::temp().filePath(QStringLiteral("%1-drawn.png").arg(QLatin1String(name)));
      drawn.save(kept);
      ADD_FAILURE() << name << ": " << differing << " pixels differ (at most " << allowed
                    << "); drawn: " << kept.toStdString();
    }
  }

  BoardAccess Access() { return BoardAccess{screen->boards, link, person}; }

  void ListTwelveAndSelectOne() {
    for (int board = 1; board <= 12; ++board) {
      Receive(QStringLiteral("IP,Board%1,127.0.0.%2,2.3,%3")
                  .arg(board)
                  .arg(board + 1)
                  .arg(board % 5 == 0));
    }
    screen->devices.SelectRow(2);
  }
};

TEST_F(Screens, MainWindowWithAListedBoardSelected) {
  ListTwelveAndSelectOne();
  LooksAsBefore(W(), "main-window");
}

// The same theme applied as the style sheet it is (as a theme file someone changed is) looks as
// the theme's own style draws it.
TEST_F(Screens, MainWindowUnderTheThemeAsAStyleSheet) {
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  GroupBoxFrameStyle::InstallIfFusion();
  qApp->setStyleSheet(ThemeSetup::CarriedTheme());
  ListTwelveAndSelectOne();
  LooksAsBefore(W(), "main-window");
}

TEST_F(Screens, MaintenanceWindows) {
  Receive(QStringLiteral("IP,A01,127.0.0.2,2.3,0"));
  screen->devices.SelectRow(0);
  {
    SearchIdWindow window(Access());
    LooksAsBefore(window, "search-id-window");
  }
  {
    WifiWindow window(Access());
    LooksAsBefore(window, "wifi-window");
  }
  {
    PasswordWindow window(Access());
    LooksAsBefore(window, "password-window");
  }
  {
    ProhibitWindow window(Access());
    LooksAsBefore(window, "prohibit-window");
  }
}

TEST_F(Screens, MessageBox) {
  QtOperator().ShowOwnerlessMessage(QStringLiteral("发送失败！"), QStringLiteral("信息："));
  QMessageBox* box = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* shown = qobject_cast<QMessageBox*>(window); shown && shown->isVisible()) box = shown;
  }
  ASSERT_NE(box, nullptr);
  LooksAsBefore(*box, "message-box");
  box->close();
}

}  // namespace
}  // namespace quorvane
