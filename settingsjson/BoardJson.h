#pragma once

#include <QJsonObject>

#include "boards/BoardList.h"

namespace quorvane {

// What files and --json say of a found board: address, id, version, prohibited, interface.
QJsonObject BoardJson(const ListedBoard& board);

}  // namespace quorvane
