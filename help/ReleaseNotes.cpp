/*
 * Fetches the release notes away from the user-interface thread and shows a trimmed copy. The
 * worker writes the decoded text into a shared string, and the finished signal carries control
 * back to this object's thread to show it.
 */
#include "help/ReleaseNotes.h"

#include <QThread>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "help/NotesText.h"
#include "text/GbkText.h"

namespace quorvane {

std::string NotesRequestUrl(const QString& configured) {
  return QUrl(configured).toEncoded().toStdString();
}

QString ShownNotes(const QString& notes) {
  constexpr qsizetype kMaxCharacters = 2000;
  constexpr qsizetype kMaxLines = 40;
  qsizetype end = std::min(notes.size(), kMaxCharacters);
  qsizetype lines = 1;
  for (qsizetype i = 0; i < end; ++i) {
    // Counting starts at 1, so the 40th newline becomes the cut: 40 lines are kept and that
    // newline is dropped.
    if (notes[i] == u'\n' && ++lines > kMaxLines) {
      end = i;
      break;
    }
  }
  if (end == notes.size()) return notes;
  return notes.left(end) + u'…';
}

ReleaseNotes::ReleaseNotes(Operator& person, std::string url, Fetch fetch)
    : person_(person), url_(std::move(url)), fetch_(std::move(fetch)) {}

void ReleaseNotes::ShowReleaseNotes() {
  // Shared by the worker and the slot, so the text outlives whichever of the two lambdas finishes
  // last.
  auto notes = std::make_shared<std::string>();
  QThread* worker = QThread::create([notes, url = url_, fetch = fetch_] {
    const std::string body = fetch(url);
    *notes = DecodeNotesText(std::string_view(body).substr(0, body.find('\0')));
  });
  // Back on this thread once the worker is done; dropped if the screen is gone by then.
  connect(worker, &QThread::finished, this, [this, notes] {
    person_.ShowOwnerlessMessage(ShownNotes(FromGbk(*notes)));
    emit NotesShown();
  });
  connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  worker->start();
}

}  // namespace quorvane
