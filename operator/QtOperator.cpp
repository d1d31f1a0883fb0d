/*
 * Implements Operator with Qt widgets. Modal boxes and file dialogs live on the stack, run with
 * exec() and are owned by parent_ while it exists. The ownerless box lives on the heap and frees
 * itself when closed. Clipboard, browser and file-manager requests go to QGuiApplication,
 * QDesktopServices and RevealInFileManager.
 */
#include "operator/QtOperator.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>

#include "operator/RevealInFileManager.h"

namespace quorvane {

namespace {

// Shared by ShowMessage and Confirm; exec() runs a nested event loop and returns the
// StandardButton that closed the box.
int RunBox(QWidget* parent, const QString& text, const QString& caption, QMessageBox::Icon icon,
           QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, caption, text, buttons, parent);
  box.setTextFormat(Qt::PlainText);  // board and server texts must never become markup
  return box.exec();
}

}  // namespace

void QtOperator::ShowMessage(const QString& text, const QString& caption, Icon icon) {
  RunBox(parent_, text, caption, icon == Icon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
         QMessageBox::Ok);
}

void QtOperator::ShowOwnerlessMessage(const QString& text, const QString& caption) {
  // A null parent gives the box no owner window; WA_DeleteOnClose frees it, since no pointer to it
  // is kept.
  auto* box = new QMessageBox(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, nullptr);
  box->setTextFormat(Qt::PlainText);
  box->setWindowModality(Qt::NonModal);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->show();
}

bool QtOperator::Confirm(const QString& text, const QString& caption) {
  return RunBox(parent_, text, caption, QMessageBox::NoIcon,
                QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

// exec() blocks in a nested event loop until the dialog closes, then returns its result code.
int QtOperator::RunModal(QDialog& window) { return window.exec(); }

std::optional<QString> QtOperator::ChooseSaveFile(const SaveFileRequest& request) {
  QFileDialog dialog(parent_, request.title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(request.defaultExtension);
  dialog.setNameFilter(request.filter);
  dialog.selectFile(request.proposedName);
  // The dialog itself asks before an existing file is overwritten.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

// setModal(false) clears any modality set earlier, so show() returns at once; raise and
// activateWindow bring an already open window to the front.
void QtOperator::ShowWindow(QDialog& window) {
  window.setModal(false);
  window.show();
  window.raise();
  window.activateWindow();
}

std::optional<QString> QtOperator::ChooseFolder(const QString& title) {
  QFileDialog dialog(parent_, title);
  dialog.setFileMode(QFileDialog::Directory);
  // ShowDirsOnly hides plain files, so only folders can be picked.
  dialog.setOption(QFileDialog::ShowDirsOnly);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

QStringList QtOperator::ChooseOpenFiles(const QString& title, const QString& filter) {
  QFileDialog dialog(parent_, title);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilter(filter);
  // Cancel yields an empty list, matching the interface's "none on Cancel".
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

// QMenu::exec triggers the chosen action before returning it, and returns null when the menu is
// dismissed.
QAction* QtOperator::ChooseFromMenu(QMenu& menu, const QPoint& at) { return menu.exec(at); }

bool QtOperator::SetClipboardText(const QString& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The null check turns a missing clipboard into false instead of dereferencing it.
  if (!clipboard) return false;
  clipboard->setText(text);
  return true;
}

bool QtOperator::OpenAddress(const QUrl& address) { return QDesktopServices::openUrl(address); }

bool QtOperator::RevealFile(const QString& path) { return RevealInFileManager(path); }

}  // namespace quorvane
