#pragma once

#include <gtest/gtest.h>
#include <QTest>

#include "app/MainScreen.h"
#include "maintenance/MaintenanceAnswers.h"
#include "maintenance/MaintenanceMenu.h"
#include "operator/ScriptedOperator.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsWriter.h"
#include "tests/support/FakeHostAddresses.h"
#include "tests/support/FakeSelectedBoard.h"
#include "tests/support/Printers.h"
#include "tests/support/RecordingLink.h"
#include "text/GbkText.h"
#include "window/MainWindow.h"

namespace quorvane {

// The main window's settings and maintenance subsystems on their own, attached to a current
// board the test sets: no device list, a recording link, a scripted person.
class PartsFixture : public testing::Test {
 protected:
  PartsFixture() {
    host.addresses = {"127.0.1.1", "192.168.7.23"};
    form.AttachReactions(replies);
    answers.AttachReactions(replies);
  }

  MainWindow& W() { return window; }

  void Show() {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  // A datagram as it would arrive from a board (UTF-8 test text, sent as GBK).
  void Receive(const QString& text, const QString& from = {}) {
    const std::string bytes = ToGbk(text).value();
    replies.HandleReply(bytes, from.toStdString());
  }
  // From the selected board's address, as that board's answers come.
  void ReceiveFromSelected(const QString& text) {
    Receive(text, QString::fromStdString(board.SelectedAddress().value_or("")));
  }
  void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  MainWindow window;
  FakeSelectedBoard board;
  RecordingLink link;
  ScriptedOperator person;
  FakeHostAddresses host;
  ReplyDispatcher replies;
  SettingsForm form{SettingsControlsOf(window), board, host};
  SettingsWriter writer{*window.确认保存按钮, form, board, link, person};
  MaintenanceMenu maintenance{BoardAccess{board, link, person}};
  MaintenanceAnswers answers{board, link, person, [this] { maintenance.OpenProhibitWindow(); }};
};

}  // namespace quorvane
