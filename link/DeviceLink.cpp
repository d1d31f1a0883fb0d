#include "link/DeviceLink.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QNetworkProxy>

#include <algorithm>
#include <cstdio>

#include "link/Ipv4Text.h"
#include "link/ReceiveBuffer.h"

namespace quorvane {

namespace {

QString DottedText(quint32 address) {
  char text[16];
  const int length = std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24,
                                   (address >> 16) & 0xFF, (address >> 8) & 0xFF, address & 0xFF);
  return QString::fromLatin1(text, length);
}

}  // namespace

DeviceLink::DeviceLink(quint16 localPort, quint16 devicePort, QHostAddress broadcastAddress,
                       QObject* parent)
    : QObject(parent), devicePort_(devicePort), broadcastAddress_(std::move(broadcastAddress)) {
  // Boards are reached directly on the LAN, never through a proxy: no system proxy lookup (and
  // no proxy resolver thread) before the window shows.
  socket_.setProxy(QNetworkProxy::NoProxy);
  // Exclusive: a second program on the same port must fail to bind, not share our replies.
  bound_ = socket_.bind(QHostAddress::AnyIPv4, localPort, QUdpSocket::DontShareAddress);
  if (!bound_) {
    socket_.close();
    return;
  }
  receiveBufferBytes_ = RaiseReceiveBuffer(socket_.socketDescriptor());
  if (DatagramBatch::Supported()) {
    wait_ = std::make_unique<SocketWait>(socket_.socketDescriptor());
    if (wait_->Valid()) {
      // Qt's own watch of the socket is left unanswered: after one notice it stops watching.
      reader_ = std::thread([this] { ReadArrivals(); });
      return;
    }
    wait_.reset();
  }
  connect(&socket_, &QUdpSocket::readyRead, this, &DeviceLink::OnReadyRead);
}

DeviceLink::~DeviceLink() {
  if (!reader_.joinable()) return;
  {
    std::lock_guard lock(arrivalsLock_);
    stopping_ = true;
  }
  room_.notify_all();
  wait_->Stop();
  reader_.join();
}

void DeviceLink::ReadArrivals() {
  const qintptr socket = socket_.socketDescriptor();
  while (wait_->WaitReadable()) {
    std::unique_lock lock(arrivalsLock_);
    room_.wait(lock, [this] { return stopping_ || incoming_.size() < kMaxQueued; });
    if (stopping_) return;
    const int read = ReadBatchInto(incoming_, socket, kMaxQueued - incoming_.size());
    lock.unlock();
    if (read > 0 && !told_.exchange(true)) {
      QMetaObject::invokeMethod(this, &DeviceLink::Turn, Qt::QueuedConnection);
    }
  }
}

void DeviceLink::TakeArrivals(bool readNow) {
  std::lock_guard lock(arrivalsLock_);
  told_ = false;  // what comes after this is told again
  if (readNow) ReadBatchInto(incoming_, socket_.socketDescriptor(), kMaxQueued - incoming_.size());
  while (!incoming_.empty() && queue_.size() < kMaxQueued) {
    queue_.push_back(std::move(incoming_.front()));
    incoming_.pop_front();
  }
  room_.notify_one();
}

int DeviceLink::ReadBatchInto(std::deque<Received>& into, qintptr socket, size_t room) {
  return batch_.Read(socket, static_cast<int>(room), [&into](const BatchedDatagram& d) {
    // An empty datagram is no board's answer.
    if (d.size == 0) return;
    into.push_back({QByteArray(d.data, static_cast<qsizetype>(d.size)), DottedText(d.sender),
                    d.interfaceIndex});
  });
}

bool DeviceLink::ArrivalsWaiting() {
  if (!reader_.joinable()) return bound_ && socket_.hasPendingDatagrams();
  std::lock_guard lock(arrivalsLock_);
  return !incoming_.empty();
}

quint16 DeviceLink::LocalPort() const { return bound_ ? socket_.localPort() : 0; }

bool DeviceLink::SendCommand(const std::string& text, const std::string& ip) {
  // A command goes to one board: an address that reaches many (or none) is refused, whatever
  // a search answer claimed.
  if (!IsSingleHostAddress(ip)) return false;
  const QHostAddress address(QString::fromStdString(ip));
  if (IsLocalBroadcast(address)) return false;
  return SendTo(text, address);
}

bool DeviceLink::IsLocalBroadcast(const QHostAddress& address) {
  for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
    for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
      if (!entry.broadcast().isNull() && entry.broadcast() == address) return true;
    }
  }
  return false;
}

bool DeviceLink::BroadcastCommand(const std::string& text) {
  return SendTo(text, broadcastAddress_);
}

bool DeviceLink::BroadcastCommandTo(const std::string& text, const std::string& dotted) {
  if (!IsDottedIpv4(dotted)) return false;
  const QHostAddress broadcast(QString::fromStdString(dotted));
  const bool limited = broadcast == QHostAddress(QHostAddress::Broadcast);
  if (!limited && !IsLocalBroadcast(broadcast)) return false;
  return SendTo(text, broadcast);
}

bool DeviceLink::BroadcastToNetwork(const std::string& text, const NamedNetwork& network) {
  // A parsed network is no wider than a /20 and holds boards: its broadcast reaches that
  // network only, where a router forwards it at all.
  if (!network.HasBroadcast()) return false;
  return SendTo(text, QHostAddress(network.Broadcast()));
}

bool DeviceLink::SendToNetworkHost(const std::string& text, const NamedNetwork& network,
                                   std::uint32_t host) {
  if (!network.IsHost(host)) return false;
  return SendTo(text, QHostAddress(host));
}

bool DeviceLink::SendTo(const std::string& text, const QHostAddress& address) {
  if (!bound_ || address.isNull()) return false;
  if (static_cast<qint64>(text.size()) > kMaxDatagram) return false;
  qint64 sent =
      socket_.writeDatagram(text.data(), static_cast<qint64>(text.size()), address, devicePort_);
  return sent == static_cast<qint64>(text.size());
}

void DeviceLink::OnReadyRead() {
  // Read here, as the socket expects of its handler, as much as the queue takes: reading is
  // cheap, and what stays in the socket may be lost to a full buffer. Hand on after it returns.
  if (Read(static_cast<int>(kMaxQueued)) == 0) {
    // A turn may have read what this notice was about. A notice in which nothing is read leaves
    // the socket believing a datagram is still unread, and the next notice then switches its
    // reading off for good: an attempt to read, even of nothing, tells it otherwise.
    Queue(socket_.receiveDatagram(kMaxDatagram));
  }
  ScheduleTurn();
}

void DeviceLink::ScheduleTurn() {
  if (turnScheduled_) return;
  turnScheduled_ = true;
  QMetaObject::invokeMethod(this, &DeviceLink::Turn, Qt::QueuedConnection);
}

void DeviceLink::Turn() {
  turnScheduled_ = false;
  // Whatever a burst left in the socket is read now, without waiting for the socket's notifier
  // to fire again; a turn hands on at most kDatagramsPerTurn, the window's own events between.
  if (reader_.joinable()) {
    TakeArrivals(false);
  } else if (socket_.hasPendingDatagrams()) {
    Read(static_cast<int>(kMaxQueued));
  }
  HandQueued(kDatagramsPerTurn);
  if (!queue_.empty() || ArrivalsWaiting()) ScheduleTurn();
}

void DeviceLink::ReceivePending() {
  HandQueued(kMaxQueued);
  if (reader_.joinable()) {
    for (;;) {
      TakeArrivals(true);
      if (queue_.empty()) return;
      HandQueued(kMaxQueued);
    }
  }
  while (Read(kDatagramsPerTurn) > 0) HandQueued(kMaxQueued);
}

int DeviceLink::Read(int limit) {
  // Bounded: what does not fit waits in the socket until the queue has been handed on.
  const int room = static_cast<int>(std::min<size_t>(
      static_cast<size_t>(limit), kMaxQueued - std::min(kMaxQueued, queue_.size())));
  const int batched = ReadBatchInto(queue_, socket_.socketDescriptor(), static_cast<size_t>(room));
  if (batched >= 0) {
    // The socket is read past Qt, which stops watching it until a read of its own: once the
    // socket is empty, one such read lets it watch again (and takes whatever came meanwhile).
    int read = batched;
    if (batched < room || !socket_.hasPendingDatagrams()) {
      if (Queue(socket_.receiveDatagram(kMaxDatagram))) ++read;
    }
    return read;
  }
  int read = 0;
  while (read < limit && queue_.size() < kMaxQueued && socket_.hasPendingDatagrams()) {
    ++read;
    // A receive error drops that datagram rather than spinning on it.
    if (!Queue(socket_.receiveDatagram(kMaxDatagram))) break;
  }
  return read;
}

bool DeviceLink::Queue(const QNetworkDatagram& datagram) {
  if (!datagram.isValid()) return false;
  if (!datagram.data().isEmpty()) {
    const QHostAddress sender(datagram.senderAddress().toIPv4Address());
    queue_.push_back(
        {datagram.data(), sender.toString(), static_cast<int>(datagram.interfaceIndex())});
  }
  return true;
}

void DeviceLink::HandQueued(size_t most) {
  if (queue_.empty()) return;
  emit BatchStarted();
  for (size_t handed = 0; handed < most && !queue_.empty(); ++handed) {
    Received next = std::move(queue_.front());
    queue_.pop_front();
    emit DatagramReceived(next.bytes, next.sender, next.interfaceIndex);
    // A burst goes on arriving while its first answers are handled: reading it off the socket
    // now and then keeps a small receive buffer from overflowing meanwhile.
    if (handed % kDatagramsBetweenReads == kDatagramsBetweenReads - 1 && bound_) {
      if (reader_.joinable()) {
        TakeArrivals(false);
      } else {
        Read(static_cast<int>(kMaxQueued));
      }
    }
  }
  emit BatchEnded(!queue_.empty() || ArrivalsWaiting());
}

}  // namespace quorvane
