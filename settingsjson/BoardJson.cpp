/*
 * Turns one found board into the JSON object used for files and --json output, keeping its GBK
 * texts as text values.
 */
#include "settingsjson/BoardJson.h"

#include "settingsjson/SettingsJson.h"

namespace quorvane {

QJsonObject BoardJson(const ListedBoard& board) {
  return {{QStringLiteral("address"), GbkTextValue(board.answer.ip)},
          {QStringLiteral("id"), GbkTextValue(board.answer.id)},
          {QStringLiteral("version"), GbkTextValue(board.answer.version)},
          {QStringLiteral("prohibited"), board.answer.prohibited},
          {QStringLiteral("interface"), QString::fromStdString(board.interfaceName)}};
}

}  // namespace quorvane
