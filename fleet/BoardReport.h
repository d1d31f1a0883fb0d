#pragma once

#include <QJsonObject>
#include <QString>
#include <string>
#include <vector>

#include "settingsjson/SettingsDiff.h"

namespace quorvane {

// What became of one board, in words a script can match: exactly these.
enum class BoardStatus {
  Unchanged,
  Changed,
  WouldChange,
  Failed,
  NoAnswer,
  Refused,
  Saved,
  OldFirmware,
  NotRestorable,
  Sent,
  Answered,   // the board answered as one that took the command; nothing can confirm it
  Skipped,    // apply could not have done it (firmware below 2.0): said, but no failure
  Found,      // discover: the board answered the search
  Read,       // read: its settings are in the row
  Cancelled,  // the run was cancelled before anything was written to it
};

const char* StatusName(BoardStatus status);

// Why a board was left alone or failed, where the words alone would not tell a program.
enum class Snag {
  None,
  OtherBoard,        // the board at the address is not the one meant (idGbk: the one found there)
  Checks,            // the write checks refused the result (refusal: their message)
  Uncarried,         // the board's work mode does not carry a wanted field
  TwoAnswers,        // two different answers to one question: nothing it said can be trusted
  Differs,           // what it holds after the write differs (diff: the fields)
  SilentAfterWrite,  // written, but it did not answer again
  Unconfirmed,       // it answered, but not as one that took the command
};

struct BoardReport {
  std::string address;
  std::string idGbk;  // from the search; empty for an address given by hand
  BoardStatus status = BoardStatus::Failed;
  std::vector<FieldChange> diff;  // what differs (would change, changed, or failed to verify)
  QString error;                  // in words, for failed, no_answer, refused, ...
  QJsonObject more;               // what else the command knows (a file, a mode)
  bool changed = false;  // besides Changed: what the run changed off the board (a backup file)
  std::string network;   // the named network (--network) the board was found in, if any
  Snag snag = Snag::None;
  QString refusal;  // the write checks' own message, for Snag::Checks
};

// "10.0.0.5 (ID Board1)" or the address alone; the ID escaped for a terminal.
QString BoardLabel(const std::string& ip, const std::string& idGbk = {});

// Told of a board's work as it goes, and asked before each write.
class RunNotes {
 public:
  virtual ~RunNotes() = default;
  // A board's lines: what happened, and what went wrong.
  virtual void Out(const QString& line) = 0;
  virtual void Trouble(const QString& line) = 0;
  // An error beside the results (a file that could not be written).
  virtual void Error(const QString& line) = 0;
  // Progress worth saying while nothing else is (waiting for a restart).
  virtual void Progress(const QString& line) = 0;
  // Asked before a board is written, once its differences were said; true: write.
  virtual bool Confirm(const QString& question) = 0;
};

// Nobody to tell and nobody to ask: the window's batch, which asked once for all.
class QuietNotes : public RunNotes {
 public:
  void Out(const QString&) override {}
  void Trouble(const QString&) override {}
  void Error(const QString&) override {}
  void Progress(const QString&) override {}
  bool Confirm(const QString&) override { return true; }
};

}  // namespace quorvane
