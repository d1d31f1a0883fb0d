#pragma once

#include <QProxyStyle>

namespace quorvane {

// The carried theme drawn by a style of its own: the same colours, frames and button sizes as
// quorvane-theme.qss gives them, without Qt's style sheet engine, which gives every widget rules
// and caches of its own (about 2 MB and a seventh of the time to the first frame). The theme file
// stays the truth: ThemeSetup uses this style only while the file is the carried one.
class ThemeStyle : public QProxyStyle {
 public:
  explicit ThemeStyle(QStyle* base);

  // Wraps the application's style.
  static void Install();

  void polish(QWidget* widget) override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  QRect subElementRect(SubElement element, const QStyleOption* option,
                       const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                         const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                const QWidget* widget = nullptr,
                QStyleHintReturn* returned = nullptr) const override;
};

}  // namespace quorvane
