/*
 * Turns the network box's text into named networks for a search, sends them a paced sweep, then
 * tells the person which named networks yielded no board. Prepare must run first: it parses the
 * box, stops any earlier sweep and wait, hands the networks to the BoardList and stores them in
 * the settings file. When PacedSweep reports Finished, either nothing was sent and the person is
 * told to check the route, or answersTimer_ waits kAnswerWaitMs before SayWhatWasNotFound checks
 * which networks have no listed board.
 */
#include "boardpanel/NamedNetworkPanel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "files/WholeFile.h"

namespace quorvane {

// One message per kind of refusal; NotANetwork also offers the address the entry was probably
// meant to be. The return after the switch gives the bare entry for a value outside the enum.
QString RefusalMessage(const RefusedNetwork& refused) {
  const QString entry = QString::fromStdString(refused.entry);
  switch (refused.why) {
    case NetworkRefusal::Malformed:
      return QStringLiteral("网段“%1”的写法不对，请按 10.2.0.0/24 这样的格式填写。").arg(entry);
    case NetworkRefusal::NotANetwork:
      return QStringLiteral("网段“%1”的地址不是网段的起始地址（主机位应全为 0），是否应为 %2？")
          .arg(entry, QString::fromStdString(refused.meant));
    case NetworkRefusal::TooWide:
      return QStringLiteral("网段“%1”太大：一次最多搜索 /20（4096 个地址）的网段。").arg(entry);
    case NetworkRefusal::NotSearched:
      return QStringLiteral("网段“%1”不能搜索：回环、组播和保留地址段里没有设备。").arg(entry);
  }
  return entry;
}

NamedNetworkPanel::NamedNetworkPanel(QLineEdit& box, BoardList& boards, CommandLink& link,
                                     Operator& person, QString settingsPath,
                                     LocalBroadcasts localBroadcasts)
    : box_(box),
      boards_(boards),
      person_(person),
      settingsPath_(std::move(settingsPath)),
      localBroadcasts_(std::move(localBroadcasts)),
      sweep_(link) {
  // The settings file is read once, here; an absent or unreadable file leaves the default settings
  // and the box's text as they were.
  if (!settingsPath_.isEmpty()) {
    QFile file(settingsPath_);
    if (file.open(QIODevice::ReadOnly)) {
      settings_ = ParseSearchSettings(file.readAll().toStdString());
      box_.setText(QString::fromStdString(settings_.networks));
    }
  }
  answersTimer_.setSingleShot(true);
  connect(&answersTimer_, &QTimer::timeout, this, &NamedNetworkPanel::SayWhatWasNotFound);
  connect(&sweep_, &PacedSweep::Finished, this, [this](size_t unsent) {
    // Nothing left this machine: no board could answer, and its gateway is not the cause.
    if (unsent > 0 && unsent == swept_) {
      person_.ShowMessage(
          QStringLiteral("无法向网段 %1 发送搜索。\r\n\r\n请检查本机到该网段的路由。")
              .arg(QString::fromStdString(NetworksText(networks_))));
      return;
    }
    answersTimer_.start(kAnswerWaitMs);
  });
}

bool NamedNetworkPanel::Prepare() {
  const auto parsed = ParseNetworks(box_.text().toStdString());
  if (!parsed) {
    person_.ShowMessage(RefusalMessage(parsed.Error()));
    return false;
  }
  // Stopping the timer before replacing networks_ keeps the previous search's wait from reporting
  // silent networks out of the new list.
  sweep_.Stop();
  answersTimer_.stop();
  networks_ = *parsed;
  boards_.SetNamedNetworks(networks_);
  Remember();
  return true;
}

std::vector<std::string> NamedNetworkPanel::Broadcasts() const {
  return NetworkBroadcasts(networks_);
}

bool NamedNetworkPanel::StartSweep() {
  if (networks_.empty()) return false;
  // The local broadcasts are asked for at each sweep, so the machine's current addresses are used;
  // swept_ keeps the datagram count for the Finished check.
  Sweep sweep(networks_, false, settings_.rate, localBroadcasts_());
  swept_ = sweep.Datagrams().size();
  sweep_.Start(std::move(sweep));
  return true;
}

void NamedNetworkPanel::Remember() {
  const std::string text = NetworksText(networks_);
  // The box is rewritten with the text NetworksText gives back; the file is written only when that
  // text differs from what was last stored.
  box_.setText(QString::fromStdString(text));
  if (settingsPath_.isEmpty() || text == settings_.networks) return;
  settings_.networks = text;
  // Not remembering is no reason to stop a search: the box still holds the networks.
  if (QDir().mkpath(QFileInfo(settingsPath_).absolutePath())) {
    (void)WriteFileWhole(settingsPath_, QByteArray::fromStdString(SearchSettingsText(settings_)));
  }
}

void NamedNetworkPanel::SayWhatWasNotFound() {
  QStringList silent;
  // The indexes refer to the same networks that Prepare handed to the BoardList, so they index
  // networks_ directly.
  for (size_t n : boards_.UnheardNamedNetworks()) {
    silent << QString::fromStdString(networks_[n].Text());
  }
  if (silent.isEmpty()) return;
  person_.ShowMessage(
      QStringLiteral("在网段 %1 中没有找到设备。\r\n\r\n设备在路由器后面时，请检查设备的"
                     "网关设置：网关应为该网段路由器的地址。")
          .arg(silent.join(QStringLiteral("、"))));
}

}  // namespace quorvane
