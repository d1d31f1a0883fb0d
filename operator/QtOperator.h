/*
 * Declares the Qt-backed Operator; its only state is the window that owns its boxes and dialogs.
 */
#pragma once

#include <QPointer>
#include <QWidget>

#include "operator/Operator.h"

namespace quorvane {

// The person at the screen, through Qt's message boxes, dialogs, clipboard and desktop services.
class QtOperator : public Operator {
 public:
  // Boxes and dialogs opened before this call, or after it with null, have no owner window.
  void SetParentWindow(QWidget* window) { parent_ = window; }

  void ShowMessage(const QString& text, const QString& caption = DefaultCaption(),
                   Icon icon = Icon::None) override;
  void ShowOwnerlessMessage(const QString& text,
                            const QString& caption = DefaultCaption()) override;
  bool Confirm(const QString& text, const QString& caption) override;
  int RunModal(QDialog& window) override;
  void ShowWindow(QDialog& window) override;
  std::optional<QString> ChooseSaveFile(const SaveFileRequest& request) override;
  std::optional<QString> ChooseFolder(const QString& title) override;
  QStringList ChooseOpenFiles(const QString& title, const QString& filter) override;
  QAction* ChooseFromMenu(QMenu& menu, const QPoint& at) override;
  bool SetClipboardText(const QString& text) override;
  bool OpenAddress(const QUrl& address) override;
  bool RevealFile(const QString& path) override;

 private:
  // QPointer turns null when the window is destroyed, so later boxes open without an owner instead
  // of with a dangling parent.
  QPointer<QWidget> parent_;
};

}  // namespace quorvane
