#pragma once

#include <QJsonObject>
#include <QString>
#include <string>
#include <vector>

#include "cli/Console.h"
#include "fleet/BoardReport.h"

namespace quorvane {

// The one JSON document of a run with --json: {"boards": [...], "summary": {...}}, each board
// with address, id, status, changed, diff (field -> [before, after]) and error; the summary
// counts each status that occurred and the boards in all. Described by
// cli/quorvane-cli.schema.json.
QJsonObject ReportDocument(const std::vector<BoardReport>& boards);

// Prints the document on standard output when the run asked for JSON (or always, with force).
void PrintReport(const std::vector<BoardReport>& boards, Console& console, bool force = false);

}  // namespace quorvane
