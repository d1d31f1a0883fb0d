#pragma once

#include <gtest/gtest.h>
#include <QTest>

#include "text/ReportListView.h"

namespace quorvane {

// A left click on a row of the device list, where a person would click it.
inline void ClickListRow(ReportListView& list, int row) {
  ASSERT_LT(row, list.RowCount()) << "no row " << row;
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.RowRect(row).center());
}

}  // namespace quorvane
