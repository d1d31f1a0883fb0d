/*
 * Reproduces the carried style sheet's look in code as a proxy style. polish gives each kind of
 * widget the sheet's colours through its palette. The draw overrides paint push-button panels, tab
 * panes, header sections and uncheckable group boxes as a style sheet lays them out.
 * subElementRect, sizeFromContents and styleHint supply the matching content rectangles, sizes and
 * hints. Every other element, control and hint goes to the base style.
 */
#include "app/ThemeStyle.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleOption>
#include <QTabWidget>

#include "text/Ipv4AddressBox.h"
#include "text/ReportListView.h"

namespace quorvane {

namespace {

// The colours of quorvane-theme.qss.
const QColor kWindow(0xee, 0xf3, 0xf8);
const QColor kGroupText(0x1d, 0x35, 0x50);
const QColor kPaneBorder(0x9f, 0xb3, 0xc8);
const QColor kPane(0xfb, 0xfc, 0xfe);
const QColor kButton(0xe2, 0xeb, 0xf5);
const QColor kButtonHover(0xd2, 0xe1, 0xf1);
const QColor kButtonPressed(0xb9, 0xcf, 0xe6);
const QColor kButtonBorder(0x7f, 0x9d, 0xb9);
const QColor kButtonText(0x13, 0x28, 0x3d);
const QColor kDisabledText(0x8a, 0x8a, 0x8a);
const QColor kList(0xff, 0xff, 0xff);
const QColor kListAlternate(0xf3, 0xf7, 0xfb);
const QColor kHeader(0xdf, 0xe8, 0xf2);
const QColor kHeaderBorder(0xb8, 0xc7, 0xd6);
const QColor kDisabledField(0xe9, 0xed, 0xf2);

// The one-pixel border width that every frame, padding and size sum below includes.
constexpr int kBorder = 1;
constexpr int kButtonRadius = 3;
// A dialog's buttons: padding and the least size of their contents.
constexpr int kDialogButtonPadX = 8, kDialogButtonPadY = 1;
constexpr int kDialogButtonMinWidth = 64, kDialogButtonMinHeight = 22;
// A header section's padding.
constexpr int kHeaderPadX = 4, kHeaderPadY = 2;

// Only a button whose direct parent is a QDialogButtonBox counts; a null widget does not.
bool InDialogButtonBox(const QWidget* widget) {
  return widget && qobject_cast<const QDialogButtonBox*>(widget->parentWidget());
}

// A background colour as a style sheet gives it: the roles a widget may fill with.
void SetBackground(QPalette& palette, QPalette::ColorGroup group, const QColor& colour,
                   QPalette::ColorRole own) {
  // The colour goes to all four roles, so the widget gets it whichever role it or its style paints
  // from.
  for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button, own, QPalette::Window}) {
    palette.setColor(group, role, colour);
  }
}

// A text colour as a style sheet gives it.
void SetText(QPalette& palette, QPalette::ColorGroup group, const QColor& colour,
             QPalette::ColorRole own) {
  for (QPalette::ColorRole role :
       {QPalette::ButtonText, own, QPalette::WindowText, QPalette::Text}) {
    palette.setColor(group, role, colour);
  }
  // Placeholder text is the text colour at half opacity, alpha 128 of 255.
  QColor placeholder = colour;
  placeholder.setAlpha(128);
  palette.setColor(group, QPalette::PlaceholderText, placeholder);
}

void SetBackgroundAll(QPalette& palette, const QColor& colour, QPalette::ColorRole own) {
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    SetBackground(palette, group, colour, own);
  }
}

void SetTextAll(QPalette& palette, const QColor& colour, QPalette::ColorRole own) {
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    SetText(palette, group, colour, own);
  }
}

// Fills the rectangle, then paints four one-pixel edges over it. right() and bottom() are the last
// column and row, so the frame stays inside rect.
void FillAndFrame(QPainter* painter, const QRect& rect, const QColor& fill, const QColor& frame) {
  painter->fillRect(rect, fill);
  painter->fillRect(rect.x(), rect.y(), rect.width(), kBorder, frame);
  painter->fillRect(rect.x(), rect.bottom(), rect.width(), kBorder, frame);
  painter->fillRect(rect.x(), rect.y(), kBorder, rect.height(), frame);
  painter->fillRect(rect.right(), rect.y(), kBorder, rect.height(), frame);
}

// The button's outline as a style sheet lays it: along the middle of the border.
QPainterPath ButtonOutline(const QRectF& r, qreal radius) {
  // Insetting by half a border puts the outline along the border's middle, 0.5 pixels in from each
  // edge.
  constexpr qreal half = kBorder / 2.0;
  // The corner arc's bounding square: with a radius of 3 it is 5 pixels wide.
  const qreal box = 2 * radius - kBorder;
  const qreal left = r.x() + half, top = r.y() + half;
  const qreal right = r.x() + r.width() - half, bottom = r.y() + r.height() - half;
  QPainterPath path;
  path.moveTo(r.x() + radius, top);
  path.lineTo(r.x() + r.width() - radius, top);
  path.arcTo(right - box, top, box, box, 90, -90);
  path.lineTo(right, r.y() + r.height() - radius);
  path.arcTo(right - box, bottom - box, box, box, 0, -90);
  path.lineTo(r.x() + radius, bottom);
  path.arcTo(left, bottom - box, box, box, 270, -90);
  path.lineTo(left, r.y() + radius);
  path.arcTo(left, top, box, box, 180, -90);
  path.closeSubpath();
  return path;
}

// Drawn as a style sheet draws a rounded one-pixel border, so the buttons look as they did with
// one: the fill within the outline, then each edge with half of each of its corners, in the order
// bottom, right, left, top.
void DrawButtonPanel(QPainter* painter, const QStyleOption& option) {
  const bool enabled = option.state & QStyle::State_Enabled;
  QColor fill = kButton;
  // Pressed or checked takes precedence over hover. A disabled button always keeps the plain fill.
  if (enabled && (option.state & (QStyle::State_Sunken | QStyle::State_On))) {
    fill = kButtonPressed;
  } else if (enabled && (option.state & QStyle::State_MouseOver)) {
    fill = kButtonHover;
  }
  const QRectF r(option.rect);
  // If either side is under twice the radius, the corners are square. A 40×5 button has 2·3 > 5,
  // so radius 0. A 40×6 button keeps radius 3.
  const qreal radius =
      2 * kButtonRadius > qMin(option.rect.width(), option.rect.height()) ? 0 : kButtonRadius;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  if (radius == 0) {
    FillAndFrame(painter, option.rect, fill, kButtonBorder);
    painter->restore();
    return;
  }
  painter->fillPath(ButtonOutline(r, radius), fill);

  // in shifts each corner square half a border inward, so with radius 3 each square is 5×5 and its
  // arc runs along the border's middle.
  const qreal box = 2 * radius - kBorder, in = kBorder / 2.0;
  const qreal x = r.x(), y = r.y(), right = r.x() + r.width(), bottom = r.y() + r.height();
  const QRectF topLeft(x + in, y + in, box, box),
      topRight(right - 2 * radius + in, y + in, box, box);
  const QRectF bottomLeft(x + in, bottom - 2 * radius + in, box, box);
  const QRectF bottomRight(right - 2 * radius + in, bottom - 2 * radius + in, box, box);
  QPen pen(kButtonBorder, kBorder);
  // Square caps extend each arc half a pen width past its ends, so neighbouring arcs and straight
  // edges meet without gaps.
  pen.setCapStyle(Qt::SquareCap);
  // Paints one straight edge as a filled rectangle with no pen, then the two corner arcs touching
  // it with the pen. drawArc takes angles in sixteenths of a degree.
  const auto edge = [&](const QRectF& line, const QRectF& first, int firstAngle, int firstSpan,
                        const QRectF& second, int secondAngle, int secondSpan) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(kButtonBorder);
    painter->drawRect(line);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawArc(first, firstAngle * 16, firstSpan * 16);
    painter->drawArc(second, secondAngle * 16, secondSpan * 16);
  };
  // The straight lengths between the corners: a 60×24 button with radius 3 gives 54 and 18.
  const qreal across = r.width() - 2 * radius, down = r.height() - 2 * radius;
  // Each edge draws only the 45-degree half of each corner next to it, so the two edges meeting at
  // a corner together draw its whole quarter arc.
  edge(QRectF(x + radius, bottom - kBorder, across, kBorder), bottomLeft, -90, -45, bottomRight,
       -90, 45);
  edge(QRectF(right - kBorder, y + radius, kBorder, down), topRight, 45, -45, bottomRight, 315, 45);
  edge(QRectF(x, y + radius, kBorder, down), topLeft, 135, 45, bottomLeft, 180, 45);
  edge(QRectF(x + radius, y, across, kBorder), topLeft, 135, -45, topRight, 45, 45);
  painter->restore();
}

}  // namespace

ThemeStyle::ThemeStyle(QStyle* base) : QProxyStyle(base) {}

// The current application style becomes the base that every call not handled here goes to.
void ThemeStyle::Install() { QApplication::setStyle(new ThemeStyle(QApplication::style())); }

void ThemeStyle::polish(QWidget* widget) {
  QProxyStyle::polish(widget);
  // As under a style sheet, a widget takes none of its parent's colours: the application's
  // palette, with the widget's own colours over it.
  QPalette palette = widget->palette().resolve(QApplication::palette(widget));
  const QPalette::ColorRole background = widget->backgroundRole();
  const QPalette::ColorRole foreground = widget->foregroundRole();
  // The main window is matched by object name and dialogs by type. Only the first matching branch
  // applies.
  if (widget->objectName() == QLatin1String("MainWindow") || qobject_cast<QDialog*>(widget)) {
    SetBackgroundAll(palette, kWindow, background);
  } else if (qobject_cast<QGroupBox*>(widget)) {
    SetTextAll(palette, kGroupText, foreground);
  } else if (qobject_cast<QPushButton*>(widget)) {
    widget->setAttribute(Qt::WA_Hover);  // the hover colour needs the events
    SetBackgroundAll(palette, kButton, background);
    SetTextAll(palette, kButtonText, foreground);
    // Overrides only the disabled group's text, leaving the button fill set just above.
    SetText(palette, QPalette::Disabled, kDisabledText, foreground);
  } else if (qobject_cast<ReportListView*>(widget)) {
    SetBackgroundAll(palette, kList, background);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      palette.setColor(group, QPalette::AlternateBase, kListAlternate);
    }
  } else if (qobject_cast<QLineEdit*>(widget) || qobject_cast<Ipv4AddressBox*>(widget)) {
    // Line edits and address boxes change only their disabled colours. Enabled ones keep the
    // resolved application colours.
    SetBackground(palette, QPalette::Disabled, kDisabledField, background);
    SetText(palette, QPalette::Disabled, kDisabledText, foreground);
  }
  // Marks every role as set on the widget, so none of these colours is taken from its parent
  // afterwards.
  palette.setResolveMask(~QPalette::ResolveMask(0));
  widget->setPalette(palette);
}

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
  // Only QPushButton panels are drawn here. Other widgets drawing this element keep the base
  // style's panel.
  if (element == PE_PanelButtonCommand && qobject_cast<const QPushButton*>(widget)) {
    DrawButtonPanel(painter, *option);
    return;
  }
  if (element == PE_FrameTabWidget) {
    FillAndFrame(painter, option->rect, kPane, kPaneBorder);
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ThemeStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
  if (element == CE_HeaderSection) {
    FillAndFrame(painter, option->rect, kHeader, kHeaderBorder);
    return;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void ThemeStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                    QPainter* painter, const QWidget* widget) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  // Checkable group boxes, and options that are not group-box options, keep the base style's
  // drawing.
  if (control != CC_GroupBox || !box || (box->subControls & SC_GroupBoxCheckBox)) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  // The frame, broken where the title stands, and the title centred in a box one blank wider
  // than the title: where a style sheet puts it.
  QRect title;
  if (!box->text.isEmpty()) {
    title = subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget);
    const QSize wide(box->fontMetrics.size(Qt::TextShowMnemonic, box->text + u' ').width(),
                     box->fontMetrics.height());
    // expandedTo never shrinks the label box. A 40-pixel title with a 4-pixel blank widens a
    // narrower box to 44 pixels.
    title.setSize(title.size().expandedTo(wide));
  }
  QStyleOptionFrame frame;
  // Copies the common fields, such as rect, state and palette, from the group-box option, then the
  // frame-specific fields one by one.
  frame.QStyleOption::operator=(*box);
  frame.features = box->features;
  frame.lineWidth = box->lineWidth;
  frame.midLineWidth = box->midLineWidth;
  frame.rect = subControlRect(CC_GroupBox, box, SC_GroupBoxFrame, widget);
  painter->save();
  // Subtracting the title's box breaks the frame line behind the text. An empty title subtracts
  // nothing, leaving an unbroken frame.
  painter->setClipRegion(QRegion(box->rect) - title);
  // Goes through proxy(), so a style wrapped around this one gets to draw the frame.
  proxy()->drawPrimitive(PE_FrameGroupBox, &frame, painter, widget);
  painter->restore();
  if (box->text.isEmpty()) return;
  int alignment = Qt::AlignCenter | Qt::TextShowMnemonic;
  // Mnemonic underlines are hidden when the style says shortcuts are not underlined.
  if (!proxy()->styleHint(SH_UnderlineShortcut, box, widget)) alignment |= Qt::TextHideMnemonic;
  QPalette palette = box->palette;
  // An option that carries a valid text colour overrides the palette's WindowText for the title.
  if (box->textColor.isValid()) palette.setColor(QPalette::WindowText, box->textColor);
  proxy()->drawItemText(painter, title, alignment, palette, box->state & State_Enabled, box->text,
                        QPalette::WindowText);
}

QRect ThemeStyle::subElementRect(SubElement element, const QStyleOption* option,
                                 const QWidget* widget) const {
  switch (element) {
    case SE_PushButtonContents:
      if (InDialogButtonBox(widget)) {
        // Border plus padding on each side: an 80×26 dialog button leaves 80 − 18 = 62 by 26 − 4 =
        // 22 for its contents.
        return option->rect.adjusted(kBorder + kDialogButtonPadX, kBorder + kDialogButtonPadY,
                                     -kBorder - kDialogButtonPadX, -kBorder - kDialogButtonPadY);
      }
      return option->rect.adjusted(kBorder, kBorder, -kBorder, -kBorder);
    case SE_TabWidgetTabContents:
      // The tab pane minus its one-pixel frame, so the pages do not cover the frame that
      // FillAndFrame draws.
      return QProxyStyle::subElementRect(SE_TabWidgetTabPane, option, widget)
          .adjusted(kBorder, kBorder, -kBorder, -kBorder);
    case SE_HeaderLabel:
      return option->rect.adjusted(kBorder + kHeaderPadX, kBorder + kHeaderPadY,
                                   -kBorder - kHeaderPadX, -kBorder - kHeaderPadY);
    default: return QProxyStyle::subElementRect(element, option, widget);
  }
}

QSize ThemeStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                   const QSize& contents, const QWidget* widget) const {
  if (type == CT_PushButton) {
    if (InDialogButtonBox(widget)) {
      // Contents of 40×16 are raised to 64×22, then grow by padding and border to 82×26, the
      // inverse of the content rectangle above.
      return QSize(
          qMax(contents.width(), kDialogButtonMinWidth) + 2 * (kDialogButtonPadX + kBorder),
          qMax(contents.height(), kDialogButtonMinHeight) + 2 * (kDialogButtonPadY + kBorder));
    }
    // Other push buttons get only the border around their contents, with no padding.
    return contents + QSize(2 * kBorder, 2 * kBorder);
  }
  if (type == CT_HeaderSection) {
    // The base style's header size plus 2·(4+1) = 10 pixels in width and 2·(2+1) = 6 in height,
    // matching SE_HeaderLabel's inset.
    return QProxyStyle::sizeFromContents(type, option, contents, widget) +
           QSize(2 * (kHeaderPadX + kBorder), 2 * (kHeaderPadY + kBorder));
  }
  return QProxyStyle::sizeFromContents(type, option, contents, widget);
}

int ThemeStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returned) const {
  if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
  // The group title colour is returned as its RGBA value packed into an int.
  if (hint == SH_GroupBox_TextLabelColor) return int(kGroupText.rgba());
  return QProxyStyle::styleHint(hint, option, widget, returned);
}

}  // namespace quorvane
