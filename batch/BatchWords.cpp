/*
 * Turns batch actions, per-board reports and form settings into the words the batch windows show,
 * and checks a write's ticked settings before it runs. ResultWords picks WriteWords, BackupWords
 * or CommandWords by action, and each of these tries CommonWords first, so no-answer, cancel,
 * other-board and two-answer cases read alike, ending in that action's own "not done" words.
 * ResultsSummary then totals those words by their leading kind. TickableSettings lists every
 * setting for the write window, and ChosenSettings turns the ticked keys back into a JSON object,
 * refusing in words at the first problem.
 */
#include "batch/BatchWords.h"

#include <QStringList>
#include <algorithm>

#include "settingsjson/SettingFields.h"
#include "settingsjson/SettingsJson.h"
#include "text/GbkText.h"
#include "text/PrintableText.h"

namespace quorvane {

namespace {

// Pairs a settings-file key with its on-screen name, for settings that have no text box on the
// form.
struct SettingLabel {
  const char* key;
  const char* label;  // UTF-8
};

// The names the window gives the settings that are not one of the form's text boxes.
constexpr std::array<SettingLabel, 7> kChoiceLabels = {{
    {"powerOnState", "上电状态"},
    {"workMode", "工作模式"},
    {"ipMode", "IP方式"},
    {"customIdEnabled", "启用自定义ID"},
    {"heartbeatMode", "心跳方式"},
    {"reconnectHourly", "间隔1小时重连"},
    {"reconnectOnSilence", "收不到100秒重连"},
}};

QString LabelOf(const SettingField& field) {
  // A text-box field takes its name from kFormFields at the index its text holds; otherwise the
  // choice table is searched; a key found in neither is shown as the raw key.
  if (field.text) return QString::fromUtf8(kFormFields[static_cast<size_t>(*field.text)].name);
  for (const SettingLabel& label : kChoiceLabels) {
    if (std::string_view(label.key) == field.key) return QString::fromUtf8(label.label);
  }
  return QString::fromUtf8(field.key);
}

// The one test of a board's own setting, used by both TickableSettings and ChosenSettings, so the
// window's blocked boxes and the check's refusal agree.
bool OwnPerBoard(std::string_view key) { return key == "customId" || key == "ipAddress"; }

// A bool reads 是 or 否, a string as it is, and a value GbkBytesOfValue accepts is decoded from GBK;
// anything else gives empty text.
QString ValueText(const QJsonValue& value) {
  if (value.isBool()) return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
  if (value.isString()) return value.toString();
  if (const std::optional<std::string> gbk = GbkBytesOfValue(value)) return FromGbk(*gbk);
  return {};
}

// The board's own words for the ways a board can be left alone, shared by every action.
std::optional<QString> CommonWords(const BoardReport& report, const QString& unsent) {
  // Gives nothing for the cases each action words itself: Refused and Failed only count as common
  // with the OtherBoard or TwoAnswers snag.
  switch (report.status) {
    case BoardStatus::NoAnswer: return QStringLiteral("无应答");
    case BoardStatus::Cancelled: return QStringLiteral("已取消，") + unsent;
    case BoardStatus::Refused:
      if (report.snag == Snag::OtherBoard) {
        return QStringLiteral("拒绝：该地址现在是设备「%1」，").arg(ShownId(report.idGbk)) + unsent;
      }
      break;
    case BoardStatus::Failed:
      if (report.snag == Snag::TwoAnswers) {
        return QStringLiteral("失败：该地址有两个不同的应答，") + unsent;
      }
      break;
    default: break;
  }
  return std::nullopt;
}

QString WriteWords(const BoardReport& report) {
  // Checked first, so a Refused report with the OtherBoard snag never reaches the Refused case
  // below.
  if (const auto common = CommonWords(report, QStringLiteral("未写入"))) return *common;
  switch (report.status) {
    case BoardStatus::Changed: return QStringLiteral("已写入并核对");
    case BoardStatus::Unchanged: return QStringLiteral("无需更改");
    case BoardStatus::Skipped: return QStringLiteral("跳过：固件版本低于2.0，不能读取设置");
    case BoardStatus::Refused:
      if (report.snag == Snag::Checks) return QStringLiteral("拒绝：") + report.refusal;
      if (report.snag == Snag::Uncarried) {
        return QStringLiteral("拒绝：所选的设置不属于该设备的工作模式，未写入");
      }
      return QStringLiteral("拒绝：未写入");
    case BoardStatus::Failed:
      if (report.snag == Snag::Differs) {
        QStringList fields;
        // Each differing field is named by its label, or by its raw name when FindSettingField
        // knows none; a diff of workMode and ipMode reads "失败：读回的设置与写入的不同（工作模式、IP方式）".
        for (const FieldChange& change : report.diff) {
          const SettingField* field = FindSettingField(change.field.toStdString());
          fields << (field ? LabelOf(*field) : change.field);
        }
        return QStringLiteral("失败：读回的设置与写入的不同（") + fields.join(u'、') + u'）';
      }
      if (report.snag == Snag::SilentAfterWrite) {
        return QStringLiteral("失败：已写入，但设备重启后没有应答");
      }
      return QStringLiteral("失败：未能发送");
    default: return QStringLiteral("失败");
  }
}

QString CommandWords(const BoardReport& report) {
  if (const auto common = CommonWords(report, QStringLiteral("未发送"))) return *common;
  // Only Changed counts as done, and only Failed with the Unconfirmed snag is 未确认; every other
  // uncommon status reads as not sent.
  if (report.status == BoardStatus::Changed) return QStringLiteral("已完成");
  if (report.status == BoardStatus::Failed && report.snag == Snag::Unconfirmed) {
    return QStringLiteral("未确认");
  }
  return QStringLiteral("失败：未能发送");
}

QString BackupWords(const BoardReport& report) {
  if (const auto common = CommonWords(report, QStringLiteral("未保存"))) return *common;
  switch (report.status) {
    case BoardStatus::Saved: return QStringLiteral("已保存");
    case BoardStatus::Unchanged: return QStringLiteral("已保存（与文件中的相同）");
    case BoardStatus::NotRestorable: return QStringLiteral("已保存，但不能原样恢复");
    case BoardStatus::OldFirmware: return QStringLiteral("固件版本低于2.0，不能读取设置");
    // Any status a backup does not expect reads as the file not written.
    default: return QStringLiteral("失败：文件未能写入");
  }
}

}  // namespace

QString ShownId(const std::string& idGbk) { return PrintableText(FromGbk(idGbk)); }

QString BatchCaption(BatchAction action) {
  // A linear scan of the menu table; an action not in the table gives an empty caption.
  for (const BatchActionSpec& spec : kBatchActions) {
    if (spec.action == action) return QString::fromUtf8(spec.caption);
  }
  return {};
}

QString BatchName(BatchAction action) {
  QString caption = BatchCaption(action);
  // "批量写入…" becomes "批量写入"; a caption without the ellipsis is unchanged.
  if (caption.endsWith(u'…')) caption.chop(1);
  return caption;
}

std::optional<BoardCommand> CommandOf(BatchAction action) {
  switch (action) {
    case BatchAction::Restart: return BoardCommand::Restart;
    case BatchAction::LockKeys: return BoardCommand::LockKeys;
    case BatchAction::UnlockKeys: return BoardCommand::UnlockKeys;
    case BatchAction::ConfigModeOn: return BoardCommand::ConfigModeOn;
    case BatchAction::ConfigModeOff: return BoardCommand::ConfigModeOff;
    default: return std::nullopt;
  }
}

QString BatchQuestion(int boards, BatchAction action) {
  // Three boards and Restart give "确定对所选的 3 台设备执行「重启所选设备」吗？".
  return QStringLiteral("确定对所选的 %1 台设备执行「%2」吗？").arg(boards).arg(BatchName(action));
}

QString ResultWords(BatchAction action, const BoardReport& report) {
  switch (action) {
    case BatchAction::Write:
    // Write and Restore share their words; the five command actions fall to the default.
    case BatchAction::Restore: return WriteWords(report);
    case BatchAction::Backup: return BackupWords(report);
    default: return CommandWords(report);
  }
}

// kinds and counts are parallel, in first-seen order; ["已写入并核对", "无应答", "已写入并核对"] gives "已写入并核对
// 2，无应答 1", and every "拒绝：…" word counts as 拒绝. An empty list gives an empty string.
QString ResultsSummary(const QStringList& words) {
  QStringList kinds;
  std::vector<int> counts;
  for (const QString& text : words) {
    qsizetype end = text.size();
    // Both stops are searched and the earlier one wins, so "已取消，未写入" and "拒绝：…" are cut at
    // whichever comes first.
    for (const QChar stop : {u'：', u'，'}) {
      if (const qsizetype at = text.indexOf(stop); at >= 0) end = std::min(end, at);
    }
    const QString kind = text.left(end);
    const qsizetype known = kinds.indexOf(kind);
    if (known >= 0) {
      ++counts[static_cast<size_t>(known)];
    } else {
      kinds << kind;
      counts.push_back(1);
    }
  }
  QStringList parts;
  for (qsizetype i = 0; i < kinds.size(); ++i) {
    parts << kinds[i] + u' ' + QString::number(counts[static_cast<size_t>(i)]);
  }
  return parts.join(u'，');
}

// One entry per kSettingFields entry, in that order, whatever the form holds.
std::vector<TickableSetting> TickableSettings(const QJsonObject& formValues) {
  std::vector<TickableSetting> settings;
  for (const SettingField& field : kSettingFields) {
    TickableSetting setting;
    setting.key = QString::fromUtf8(field.key);
    setting.label = LabelOf(field);
    setting.ownPerBoard = OwnPerBoard(field.key);
    const QJsonValue value = formValues.value(setting.key);
    // Only a missing key makes a setting unavailable; a key present with a null value is available
    // with empty value text.
    setting.available = !value.isUndefined();
    if (setting.available) {
      setting.value =
          field.secret && !ValueText(value).isEmpty() ? QStringLiteral("••••••") : ValueText(value);
    }
    settings.push_back(setting);
  }
  return settings;
}

// Stops at the first failure; std::set walks the keys in QString order, so the first bad key in
// that order is the one reported.
Result<QJsonObject, QString> ChosenSettings(const QJsonObject& formValues,
                                            const std::set<QString>& ticked, int boards) {
  if (ticked.empty()) return Failed(QStringLiteral("请至少勾选一项要写入的设置。"));
  QJsonObject chosen;
  for (const QString& key : ticked) {
    const SettingField* field = FindSettingField(key.toStdString());
    if (!field || !formValues.contains(key)) {
      return Failed(QStringLiteral("表单中没有「%1」的值。").arg(field ? LabelOf(*field) : key));
    }
    if (boards > 1 && OwnPerBoard(field->key)) {
      return Failed(
          QStringLiteral("「%1」每台设备各不相同，不能同时写入多台设备。").arg(LabelOf(*field)));
    }
    chosen.insert(key, formValues.value(key));
  }
  // CheckWanted and FieldsNoBoardWouldCarry see only the chosen object, after every ticked key has
  // been copied in.
  if (const Result<void, QString> checked = CheckWanted(chosen); !checked) {
    return Failed(QStringLiteral("所选的设置不能写入：") + checked.Error());
  }
  if (const QStringList dropped = FieldsNoBoardWouldCarry(chosen); !dropped.isEmpty()) {
    return Failed(QStringLiteral("所选的工作模式不使用这些设置：") + dropped.join(u'、'));
  }
  return chosen;
}

}  // namespace quorvane
