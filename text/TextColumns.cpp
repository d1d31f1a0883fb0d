/*
 * Measures text in terminal columns by summing each code point's width, and pads table rows so
 * that their columns line up under that measure.
 */
#include "text/TextColumns.h"

#include <algorithm>
#include <iterator>

namespace quorvane {

namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// The East Asian Wide and Fullwidth blocks, as terminals' wcwidth counts them.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
    {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// Combining marks and format characters take no column, so a combining acute accent gives 0. Code
// points inside a listed block take two (U+4E2D gives 2), and all others take one.
int CharacterWidth(char32_t c) {
  const QChar::Category category = QChar::category(c);
  if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing ||
      category == QChar::Other_Format) {
    return 0;
  }
  const auto* wide = std::find_if(std::begin(kWide), std::end(kWide),
                                  [c](const Range& r) { return c >= r.first && c <= r.last; });
  return wide == std::end(kWide) ? 1 : 2;
}

}  // namespace

int DisplayWidth(const QString& text) {
  int width = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text[i].unicode();
    // A surrogate pair counts as one code point; a lone surrogate is measured by itself.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    width += CharacterWidth(c);
  }
  return width;
}

// The widths grow to the longest row, so rows may differ in length. With rows {"名","x"} and
// {"ab","y"} and gap 2, both first cells are 2 wide and get 2 spaces; last cells get none.
QStringList AlignColumns(const QList<QStringList>& rows, int gap) {
  QList<int> widths;
  for (const QStringList& row : rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (qsizetype i = 0; i < row.size(); ++i)
      widths[i] = std::max(widths[i], DisplayWidth(row[i]));
  }
  QStringList lines;
  for (const QStringList& row : rows) {
    QString line;
    for (qsizetype i = 0; i < row.size(); ++i) {
      line += row[i];
      if (i + 1 < row.size()) line += QString(widths[i] - DisplayWidth(row[i]) + gap, u' ');
    }
    lines << line;
  }
  return lines;
}

}  // namespace quorvane
