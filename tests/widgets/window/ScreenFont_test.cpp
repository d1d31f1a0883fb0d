// The program's own font holds every character its windows show, and any other character is
// drawn as the system's CJK face draws it.
#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QRawFont>
#include <QTabWidget>
#include <QTextDocument>

#include "maintenance/PasswordWindow.h"
#include "maintenance/ProhibitWindow.h"
#include "maintenance/SearchIdWindow.h"
#include "maintenance/WifiWindow.h"
#include "tests/support/ScreenFixture.h"

namespace quorvane {
namespace {

class ScreenFont : public ScreenFixture {
 protected:
  static QRawFont Own() {
    // A failed open is recorded and yields an empty font. The first test catches that through
    // isValid.
    QFile file(QStringLiteral(":/fonts/quorvane-ui.otf"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QRawFont(file.readAll(), 12);
  }

  // Every text a window and its children show, markup taken off.
  static QStringList TextsOf(QWidget& window) {
    QStringList texts{window.windowTitle()};
    for (QWidget* widget : window.findChildren<QWidget*>()) {
      if (auto* label = qobject_cast<QLabel*>(widget)) {
        QTextDocument document;
        // Rich text goes through QTextDocument so tags are not counted as shown characters; plain
        // text is taken as is.
        document.setHtml(label->text());
        texts << (Qt::mightBeRichText(label->text()) ? document.toPlainText() : label->text());
      }
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
      if (auto* group = qobject_cast<QGroupBox*>(widget)) texts << group->title();
      if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        texts << edit->text() << edit->placeholderText();
      }
      if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        for (int tab = 0; tab < tabs->count(); ++tab) texts << tabs->tabText(tab);
      }
      // Tooltips count too; empty ones add nothing to Missing.
      texts << widget->toolTip();
    }
    return texts;
  }

  static QString Missing(const QRawFont& font, const QStringList& texts) {
    QString missing;
    for (const QString& text : texts) {
      for (const QChar c : text) {
        // Only printable, non-space characters are checked, each recorded once, so the result
        // lists every missing character a single time.
        if (c.isPrint() && !c.isSpace() && !font.supportsCharacter(c) && !missing.contains(c)) {
          missing += c;
        }
      }
    }
    return missing;
  }

  static QImage Drawn(const QString& text, const QFont& font) {
    // The background is white and the pen black, so two drawings compare equal only if the same
    // glyphs land on the same pixels.
    QImage image(64, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
  }
};

TEST_F(ScreenFont, HoldsEveryCharacterTheWindowsShow) {
  const QRawFont own = Own();
  ASSERT_TRUE(own.isValid());
  // The application font's first family must be the program's own font.
  EXPECT_EQ(QApplication::font().families().value(0), own.familyName());
  QStringList texts = TextsOf(W());
  for (int column = 0; column < W().超级列表框1->model()->columnCount(); ++column) {
    texts << W().超级列表框1->ColumnCaption(column);
  }
  // The maintenance windows are built against the same boards, link and person, so their texts are
  // checked as well.
  BoardAccess access{screen->boards, link, person};
  SearchIdWindow search(access);
  WifiWindow wifi(access);
  PasswordWindow password(access);
  ProhibitWindow prohibit(access);
  for (QWidget* window : std::initializer_list<QWidget*>{&search, &wifi, &password, &prohibit}) {
    texts << TextsOf(*window);
  }
  EXPECT_EQ(Missing(own, texts), QString());
}

TEST_F(ScreenFont, OtherCharactersAreDrawnByTheSystemsFace) {
  const QRawFont own = Own();
  const QString boardId = QStringLiteral("鑫01");  // a board's ID: not a text of the program
  // The ID's first character must be absent from the program's font, otherwise the fallback would
  // not be exercised.
  ASSERT_FALSE(own.supportsCharacter(boardId[0]));
  QFont system(QStringLiteral("Noto Sans CJK SC"));
  system.setPixelSize(12);
  const QImage drawn = Drawn(boardId, QApplication::font());
  // Pixel-identical output shows the character was drawn by the named system face at the same
  // 12-pixel size.
  EXPECT_EQ(drawn, Drawn(boardId, system));
  EXPECT_NE(drawn, Drawn(QString(), system));  // something was drawn
}

}  // namespace
}  // namespace quorvane
