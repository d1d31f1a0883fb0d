#include "app/GroupBoxFrameStyle.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <QStyleFactory>
#include <memory>

namespace quorvane {
namespace {

QImage Drawn(QGroupBox& box, QStyle* style) {
  box.setStyle(style);
  box.resize(240, 120);
  return box.grab().toImage();
}

// The frame this style draws is Fusion's own, pixel for pixel, with and without a title.
TEST(GroupBoxFrameStyle, DrawsFusionsFrameExactly) {
  const struct {
    QString title;
    bool checkable;
  } boxes[] = {{QStringLiteral("上电及IP设置"), false}, {QString(), false}, {QString(), true}};
  for (const auto& b : boxes) {
    QGroupBox box(b.title);
    box.setCheckable(b.checkable);
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QImage expected = Drawn(box, fusion.get());
    GroupBoxFrameStyle ours(QStyleFactory::create(QStringLiteral("Fusion")));
    const QImage drawn = Drawn(box, &ours);
    box.setStyle(nullptr);
    EXPECT_EQ(drawn, expected) << b.title.toStdString() << " checkable " << b.checkable;
    // Not blank: the frame is there to compare.
    EXPECT_NE(drawn.pixel(2, 100), drawn.pixel(120, 60)) << b.title.toStdString();
  }
}

}  // namespace
}  // namespace quorvane
