#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QObject>
#include <QUdpSocket>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "constants/Board.h"
#include "link/CommandLink.h"
#include "link/DatagramBatch.h"
#include "link/SocketWait.h"

namespace quorvane {

// The tool's one UDP endpoint: every command leaves from localPort, every reply arrives there.
class DeviceLink : public QObject, public CommandLink {
  Q_OBJECT
 public:
  static constexpr quint16 kLocalPort = kToolPort;
  static constexpr quint16 kDevicePort = kBoardPort;
  static constexpr qint64 kMaxDatagram = kMaxUdpPayload;
  // A turn hands at most this many datagrams on; the window repaints and takes clicks between
  // turns however long a flood lasts.
  static constexpr int kDatagramsPerTurn = 256;
  static constexpr size_t kMaxQueued = 16 * kDatagramsPerTurn;
  static constexpr size_t kDatagramsBetweenReads = 64;

  explicit DeviceLink(quint16 localPort = kLocalPort, quint16 devicePort = kDevicePort,
                      QHostAddress broadcastAddress = QHostAddress(QHostAddress::Broadcast),
                      QObject* parent = nullptr);
  ~DeviceLink() override;

  // False when the local port could not be bound: then nothing is ever sent or received.
  bool IsBound() const { return bound_; }
  quint16 LocalPort() const;
  // What the socket's receive buffer holds, in bytes: raised at start for large fleets.
  int ReceiveBufferBytes() const { return receiveBufferBytes_; }
  void SetDevicePort(quint16 port) { devicePort_ = port; }
  quint16 DevicePort() const { return devicePort_; }

  // Only a dotted IPv4 address of one host is accepted: not 0.0.0.0/8, multicast, reserved,
  // 255.255.255.255 or the broadcast address of a local interface. Nothing is resolved, so
  // nothing can block.
  bool SendCommand(const std::string& text, const std::string& ip) override;
  bool BroadcastCommand(const std::string& text) override;
  // The search on one network: to 255.255.255.255 or to the broadcast address of a local
  // interface, nothing else.
  bool BroadcastCommandTo(const std::string& text, const std::string& broadcast) override;
  bool BroadcastToNetwork(const std::string& text, const NamedNetwork& network) override;
  bool SendToNetworkHost(const std::string& text, const NamedNetwork& network,
                         std::uint32_t host) override;
  // Hands every datagram already waiting in the socket to the listeners now, rather than when
  // the event loop next runs: a question asked after this cannot take them for its answer.
  void ReceivePending();

 signals:
  // Once per received datagram of one byte or more, with its bytes, the dotted IPv4 address it
  // came from and the index of the interface it arrived on (0 when unknown). Raised after the
  // socket's read handler has returned, never inside it: a listener may open a box, and the
  // socket goes on reading while it is open.
  void DatagramReceived(const QByteArray& bytes, const QString& sender, int interfaceIndex);
  // Around each run of DatagramReceived: a listener may show a burst's effects together.
  // moreWaiting: the socket holds more, which the next turn hands on.
  void BatchStarted();
  void BatchEnded(bool moreWaiting);

 private:
  bool SendTo(const std::string& text, const QHostAddress& address);
  static bool IsLocalBroadcast(const QHostAddress& address);
  void OnReadyRead();
  // The reader thread: waits on the socket and reads what arrives into incoming_ at once.
  void ReadArrivals();
  // Moves what the reader thread read into the queue, as far as it takes; with readNow, reads
  // what waits in the socket first.
  void TakeArrivals(bool readNow);
  bool ArrivalsWaiting();
  void ScheduleTurn();
  void Turn();
  // Reads at most limit waiting datagrams into the queue; how many it tried.
  int Read(int limit);
  // Queues a received datagram of one byte or more; false for a failed receive.
  bool Queue(const QNetworkDatagram& datagram);
  // Hands at most this many queued datagrams on, oldest first. A listener's box may start
  // another turn meanwhile; that one goes on with the same queue.
  void HandQueued(size_t most);

  struct Received {
    QByteArray bytes;
    QString sender;
    int interfaceIndex;
  };
  // One batched read of the socket into a queue (the reader's or the window's), at most room
  // datagrams; what DatagramBatch::Read returns.
  int ReadBatchInto(std::deque<Received>& into, qintptr socket, size_t room);

  QUdpSocket socket_;
  bool bound_ = false;
  int receiveBufferBytes_ = 0;
  quint16 devicePort_;
  QHostAddress broadcastAddress_;
  DatagramBatch batch_;
  std::deque<Received> queue_;
  bool turnScheduled_ = false;

  // Where the system allows, a thread of the link's own waits on the socket and takes each
  // burst off it as it comes, whatever the window's thread is busy with: a small receive buffer
  // then loses no more than a bare reader does. The window's thread hands the answers on.
  std::unique_ptr<SocketWait> wait_;
  std::thread reader_;
  std::mutex arrivalsLock_;  // guards incoming_, batch_ and stopping_
  std::condition_variable room_;
  std::deque<Received> incoming_;
  bool stopping_ = false;
  std::atomic<bool> told_ = false;  // a turn is on its way for what came
};

}  // namespace quorvane
