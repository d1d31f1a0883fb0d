#include "app/Theme.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

#include "app/ThemeStyle.h"
#include "tests/support/PlainLook.h"
#include "tests/support/Printers.h"
#include "text/Ipv4AddressBox.h"

namespace quorvane {
namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class Theme : public testing::Test {
 protected:
  void TearDown() override { RestorePlainLook(); }
  QTemporaryDir program, system;
  ThemeSetup Themed() {
    ThemeSetup setup;
    setup.place = ProgramPlace::Of(program.path());
    setup.systemDirectory = system.path();
    return setup;
  }
  QString ProgramCopy() {
    return QDir(program.path()).filePath(QString::fromLatin1(ThemeSetup::kFileName));
  }
  QString SystemCopy() {
    return QDir(system.path()).filePath(QString::fromLatin1(ThemeSetup::kFileName));
  }
};

bool ThemeStyleInstalled() { return dynamic_cast<ThemeStyle*>(QApplication::style()) != nullptr; }

// The carried theme is drawn by its own style; a copy someone changed takes effect as the style
// sheet it is.
TEST_F(Theme, WrittenBesideTheProgramOnceAndApplied) {
  EXPECT_TRUE(Themed().Apply());
  QFile written(ProgramCopy());
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(written.readAll()), ThemeSetup::CarriedTheme());
  EXPECT_TRUE(ThemeStyleInstalled());
  EXPECT_EQ(qApp->styleSheet(), QString());
  RestorePlainLook();

  WriteFile(ProgramCopy(), "QLabel { color: red; }");  // an operator's own copy is kept
  EXPECT_TRUE(Themed().Apply());
  EXPECT_FALSE(ThemeStyleInstalled());
  EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QLabel { color: red; }"));
}

TEST_F(Theme, SystemCopyWins) {
  WriteFile(ProgramCopy(), "QLabel { color: red; }");
  WriteFile(SystemCopy(), "QLabel { color: blue; }");
  EXPECT_EQ(Themed().ResolvePath(), SystemCopy());
  EXPECT_TRUE(Themed().Apply());
  EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QLabel { color: blue; }"));
}

// An install: <prefix>/bin and <prefix>/share/quorvane, the prefix writable (root may write
// anywhere). The program writes nothing beside itself and reads the installed copy.
class InstalledTheme : public Theme {
 protected:
  QTemporaryDir prefix;
  QString Bin() const { return prefix.filePath(QStringLiteral("bin")); }
  QString Data() const { return prefix.filePath(QStringLiteral("share/quorvane")); }
  QString InstalledCopy() const {
    return QDir(Data()).filePath(QString::fromLatin1(ThemeSetup::kFileName));
  }
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(Bin()));
    ASSERT_TRUE(QDir().mkpath(Data()));
  }
  ThemeSetup Installed() {
    ThemeSetup setup;
    setup.place = ProgramPlace::Of(Bin());
    setup.systemDirectory = system.path();
    return setup;
  }
};

TEST_F(InstalledTheme, ReadFromTheDataFolderAndNothingWrittenBesideTheProgram) {
  EXPECT_TRUE(Installed().place.installed);
  WriteFile(InstalledCopy(), "QLabel { color: green; }");
  EXPECT_TRUE(Installed().Apply());
  EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QLabel { color: green; }"));
  EXPECT_EQ(QDir(Bin()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

  WriteFile(SystemCopy(), "QLabel { color: blue; }");
  EXPECT_EQ(Installed().ResolvePath(), SystemCopy());
}

TEST_F(InstalledTheme, WithoutAnInstalledCopyThePlainLookAndStillNothingWritten) {
  EXPECT_FALSE(Installed().Apply());
  EXPECT_EQ(qApp->styleSheet(), QString());
  EXPECT_FALSE(ThemeStyleInstalled());
  EXPECT_EQ(QDir(Bin()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(Theme, FailureLeavesThePlainLookQuietly) {
  ThemeSetup setup = Themed();
  setup.place = ProgramPlace::Of(program.path() + QStringLiteral("/missing/dir"));
  EXPECT_FALSE(setup.Apply());
  EXPECT_EQ(qApp->styleSheet(), QString());
  EXPECT_FALSE(ThemeStyleInstalled());
  EXPECT_EQ(setup.ResolvePath(), QString());
}

class IconsOnDialogButtons : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

// The boxes the program shows wear the window's colours with plain buttons, and an address box
// that cannot be edited looks like the other boxes that cannot.
TEST_F(Theme, BoxesWearTheWindowsColoursAndADisabledAddressBoxLooksDisabled) {
  ThemeSetup::ApplyText(ThemeSetup::CarriedTheme());
  ASSERT_TRUE(ThemeStyleInstalled());
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("友情提醒:"),
                  QStringLiteral("此程序已在运行中！请勿重复打开！"), QMessageBox::Ok);
  box.show();
  QCoreApplication::processEvents();
  // As on a desktop whose style puts icons on dialog buttons: the theme takes them off.
  ThemeStyle onIconsStyle(new IconsOnDialogButtons);
  EXPECT_EQ(onIconsStyle.styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons), 0);
  EXPECT_EQ(QColor(box.grab().toImage().pixel(2, 2)), QColor(0xee, 0xf3, 0xf8));

  const auto fieldColour = [](bool enabled) {
    QWidget form;  // as in the window: the box stands on a form
    form.resize(170, 48);
    Ipv4AddressBox address(&form);
    address.setGeometry(10, 10, 150, 28);
    address.setEnabled(enabled);
    form.show();
    QCoreApplication::processEvents();
    // Beside the centre, where a focused field's cursor blinks.
    const QRect field = address.Field(0)->geometry();
    const QPoint inField = address.mapTo(&form, QPoint(field.left() + 3, field.center().y()));
    return QColor(form.grab().toImage().pixel(inField));
  };
  EXPECT_EQ(fieldColour(true).name(), QColor(Qt::white).name());
  EXPECT_EQ(fieldColour(false).name(), QColor(0xe9, 0xed, 0xf2).name());
}

// The states a screenshot does not show: a pressed and a disabled button look the same drawn by
// the theme's style as by the theme's style sheet.
TEST_F(Theme, ButtonStatesLookAsUnderTheStyleSheet) {
  struct State {
    const char* name;
    bool down, enabled;
  };
  const auto draw = [](const State& state) {
    QWidget window;
    window.setObjectName(QStringLiteral("MainWindow"));
    window.resize(120, 50);
    QPushButton button(QStringLiteral("寻找设备"), &window);
    button.setGeometry(10, 10, 100, 30);
    button.setDown(state.down);
    button.setEnabled(state.enabled);
    window.show();
    QCoreApplication::processEvents();
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  for (const State& state : {State{"plain", false, true}, State{"pressed", true, true},
                             State{"disabled", false, false}}) {
    SCOPED_TRACE(state.name);
    qApp->setStyleSheet(ThemeSetup::CarriedTheme());
    const QImage sheet = draw(state);
    RestorePlainLook();
    ThemeSetup::ApplyText(ThemeSetup::CarriedTheme());
    const QImage styled = draw(state);
    RestorePlainLook();
    ASSERT_EQ(sheet.size(), styled.size());
    int differing = 0;
    for (int y = 0; y < sheet.height(); ++y) {
      for (int x = 0; x < sheet.width(); ++x) {
        const QRgb a = sheet.pixel(x, y), b = styled.pixel(x, y);
        const int shade = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
        if (shade > 24) ++differing;
      }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_NE(QColor(sheet.pixel(60, 14)), QColor(sheet.pixel(5, 5)));  // a button was drawn
  }
}

}  // namespace
}  // namespace quorvane
