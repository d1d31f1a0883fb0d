#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/Result.h"
#include "fleet/BoardCommands.h"
#include "fleet/BoardReport.h"

namespace quorvane {

// What the popup menu of several selected boards offers.
enum class BatchAction {
  Restart,
  LockKeys,
  UnlockKeys,
  ConfigModeOn,
  ConfigModeOff,
  Write,
  Backup,
  Restore
};

struct BatchActionSpec {
  BatchAction action;
  const char* caption;  // UTF-8, as the menu shows it
};

// In the menu's order.
inline constexpr std::array<BatchActionSpec, 8> kBatchActions = {{
    {BatchAction::Restart, "重启所选设备"},
    {BatchAction::LockKeys, "锁定所选设备按键"},
    {BatchAction::UnlockKeys, "解除所选设备按键锁定"},
    {BatchAction::ConfigModeOn, "开启上电配网"},
    {BatchAction::ConfigModeOff, "关闭上电配网"},
    {BatchAction::Write, "批量写入…"},
    {BatchAction::Backup, "备份所选设备…"},
    {BatchAction::Restore, "从备份恢复…"},
}};

// A board's ID as the windows show it: its GBK bytes as text, anything unprintable escaped.
QString ShownId(const std::string& idGbk);

QString BatchCaption(BatchAction action);
// The caption without its "…": how questions and titles name the action.
QString BatchName(BatchAction action);
// The maintenance command the action sends; nothing for the write, backup and restore.
std::optional<BoardCommand> CommandOf(BatchAction action);

// "确定对所选的 N 台设备执行「…」吗？"
QString BatchQuestion(int boards, BatchAction action);

// What became of one board, in the results window's words.
QString ResultWords(BatchAction action, const BoardReport& report);

// The totals of the results' words: "已写入并核对 28，无应答 1", each kind (the words up to
// their first "：" or "，") in the order it first occurs.
QString ResultsSummary(const QStringList& words);

// One setting as the write window offers it.
struct TickableSetting {
  QString key;    // the settings files' name
  QString label;  // its name on screen
  QString value;  // the form's value as shown (a secret hidden); empty when the form has none
  bool available = false;    // the form holds a value for it
  bool ownPerBoard = false;  // a board's own (its ID, its static address): one board at a time
};

// Every setting, in the settings files' order, with the form's values.
std::vector<TickableSetting> TickableSettings(const QJsonObject& formValues);

// The settings to apply: the ticked ones of the form's values. Refused, in words, when none
// is ticked, when a board's own setting is ticked for more than one board, or when the values
// could not be written to any board.
Result<QJsonObject, QString> ChosenSettings(const QJsonObject& formValues,
                                            const std::set<QString>& ticked, int boards);

}  // namespace quorvane
