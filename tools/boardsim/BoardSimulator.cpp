/*
 * Simulates boards on loopback addresses behind one UDP socket. Each datagram is logged, then
 * handed either to the board at its destination address or to every board a broadcast reaches, and
 * Handle answers it or changes that board's state according to the command text. Answers go out at
 * once, after a per-board delay, or through a paced queue that a zero-interval timer drains. An
 * optional HTTP server answers boards in HTTP GET mode, and a mutex guards its request log. One
 * elapsed clock drives both restart deafness and pacing.
 */
#include "tools/boardsim/BoardSimulator.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <cstring>

#include <utility>

#include "link/SplitText.h"
#include "tools/boardsim/SendFrom.h"

namespace quorvane {

BoardSimulator::~BoardSimulator() {
  // Its thread calls back into this object: it ends first.
  http_.reset();
}

// Listens for every board whose record's third piece is "3". It keeps going when one address fails
// and then reports false. The callback runs on the server's thread, so it touches only the locked
// log and the signal.
bool BoardSimulator::StartHttp(quint16 port) {
  bool all = true;
  auto http = std::make_unique<HttpBoards>();
  for (const SimulatedBoard& board : boards_) {
    const std::vector<std::string> pieces = SplitText(board.record, '|');
    if (pieces.size() < 3 || pieces[2] != "3") continue;  // only boards in HTTP GET mode
    if (!http->Listen(board.ip, port)) all = false;
  }
  http->Start([this](const std::string& ip, const std::string& method,
                     const std::string& target) -> std::optional<std::string> {
    // Only the root path is answered, whatever the query carries; the answer puts the query's
    // command value between "command " and " ok".
    if (target.substr(0, target.find('?')) != "/") return std::nullopt;
    const std::string line = ip + " " + method + " " + target;
    {
      std::lock_guard lock(httpMutex_);
      httpRequests_.push_back(line);
    }
    emit HttpRequestLogged(QString::fromStdString(line));
    return "command " + QueryValue(target, "command") + " ok";
  });
  http_ = std::move(http);
  return all;
}

std::vector<std::string> BoardSimulator::HttpRequests() const {
  std::lock_guard lock(httpMutex_);
  return httpRequests_;
}

BoardSimulator::BoardSimulator(QObject* parent) : QObject(parent) {
  // A zero interval makes the pace timer fire on each pass of the event loop while answers wait.
  paceTimer_.setInterval(0);
  connect(&paceTimer_, &QTimer::timeout, this, &BoardSimulator::SendPaced);
  clock_.start();
  connect(&socket_, &QUdpSocket::readyRead, this, &BoardSimulator::OnReadyRead);
}

void BoardSimulator::AddBoard(SimulatedBoard board) {
  // The index is taken before push_back, so it is the new board's place. A second board at the
  // same address takes over the lookup.
  byAddress_[QHostAddress(QString::fromStdString(board.ip)).toIPv4Address()] = boards_.size();
  boards_.push_back(std::move(board));
}

void BoardSimulator::ReserveBoards(size_t count) {
  boards_.reserve(count);
  byAddress_.reserve(count);
}

std::string BoardAddress(size_t index) {
  // 127.0.0.2 onward, passing over every x.x.x.255: each /24 holds 255 boards, .0 to .254, so
  // the address follows from the index at once (a walk would make a start quadratic).
  const size_t place = index + 2;
  // Index 0 gives place 2, which is 127.0.0.2. Index 252 gives 127.0.0.254. Index 253 gives place
  // 255, which is 1*256 + 0, so 127.0.1.0.
  const auto address = static_cast<quint32>((127u << 24) + place / 255 * 256 + place % 255);
  return QHostAddress(address).toString().toStdString();
}

bool BoardSimulator::Start(quint16 port) {
  // One socket on every IPv4 address receives for all boards; binding fails when another socket
  // holds the port.
  return socket_.bind(QHostAddress::AnyIPv4, port, QUdpSocket::DontShareAddress);
}

const SimulatedBoard* BoardSimulator::Board(const std::string& ip) const {
  auto found = byAddress_.find(QHostAddress(QString::fromStdString(ip)).toIPv4Address());
  return found == byAddress_.end() ? nullptr : &boards_[found->second];
}

SimulatedBoard* BoardSimulator::Board(const std::string& ip) {
  return const_cast<SimulatedBoard*>(std::as_const(*this).Board(ip));
}

bool BoardSimulator::IsRestarting(const std::string& ip) const {
  const SimulatedBoard* board = Board(ip);
  return board && clock_.elapsed() < board->restartingUntilMs;
}

bool BoardSimulator::SetRecord(const std::string& ip, const std::string& record) {
  SimulatedBoard* board = Board(ip);
  if (board) board->record = record;
  return board != nullptr;
}

// For example "IP,<id>,<ip>,<version>,0"; a board that claims another address reports that address
// instead of its own.
std::string BoardSimulator::SearchAnswerOf(const SimulatedBoard& board) {
  return "IP," + board.id + "," + (board.claims.empty() ? board.ip : board.claims) + "," +
         board.version + "," + (board.prohibited ? "1" : "0");
}

void BoardSimulator::OnReadyRead() {
  while (socket_.hasPendingDatagrams()) {
    QNetworkDatagram datagram = socket_.receiveDatagram(kMaxUdpPayload);
    if (!datagram.isValid()) break;
    // Every datagram is logged, even one meant for no board. One sent to a board's own address
    // goes to that board alone, and any other is treated as a broadcast.
    ReceivedDatagram logged{datagram.senderAddress(), static_cast<quint16>(datagram.senderPort()),
                            datagram.destinationAddress(), datagram.data()};
    received_.push_back(logged);
    emit DatagramLogged(logged);

    const QHostAddress to = datagram.destinationAddress();
    const auto peerPort = static_cast<quint16>(datagram.senderPort());
    if (auto found = byAddress_.find(to.toIPv4Address()); found != byAddress_.end()) {
      Handle(boards_[found->second], datagram.data(), datagram.senderAddress(), peerPort);
    } else {
      for (SimulatedBoard* board : BoardsOnLink(datagram.interfaceIndex(), to)) {
        Handle(*board, datagram.data(), datagram.senderAddress(), peerPort);
      }
    }
  }
}

std::vector<SimulatedBoard*> BoardSimulator::BoardsOnLink(int interfaceIndex,
                                                          const QHostAddress& destination) {
  std::vector<SimulatedBoard*> reached;
  const QNetworkInterface arrival = QNetworkInterface::interfaceFromIndex(interfaceIndex);
  const bool limited = destination == QHostAddress(QHostAddress::Broadcast);
  if (limited && (!arrival.isValid() || arrival.flags().testFlag(QNetworkInterface::IsLoopBack))) {
    for (SimulatedBoard& board : boards_) reached.push_back(&board);
    return reached;
  }
  if (!arrival.isValid()) return reached;
  std::vector<QNetworkAddressEntry> subnets;
  for (const QNetworkAddressEntry& entry : arrival.addressEntries()) {
    if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
    if (limited || entry.broadcast() == destination) subnets.push_back(entry);
  }
  for (SimulatedBoard& board : boards_) {
    const QHostAddress address(QString::fromStdString(board.ip));
    for (const QNetworkAddressEntry& entry : subnets) {
      if (address.isInSubnet(entry.ip(), entry.prefixLength())) {
        reached.push_back(&board);
        break;
      }
    }
  }
  return reached;
}

void BoardSimulator::Handle(SimulatedBoard& board, const QByteArray& bytes,
                            const QHostAddress& peer, quint16 peerPort) {
  if (clock_.elapsed() < board.restartingUntilMs) return;  // still restarting: deaf
  const std::string text = bytes.toStdString();
  // A delayed answer captures copies of the text, the peer and the board's address, not the board
  // itself.
  auto reply = [&](const std::string& answer) {
    if (board.answerDelayMs <= 0) return Reply(answer, peer, peerPort, board.ip);
    QTimer::singleShot(board.answerDelayMs, this, [this, answer, peer, peerPort, ip = board.ip] {
      Reply(answer, peer, peerPort, ip);
    });
  };
  if (text == "ss") {
    reply(SearchAnswerOf(board));
  } else if (text == "read") {
    if (!board.answersRead) return;
    // Without a delay or pacing, the record and the extra answer leave in one call, back to back;
    // otherwise they are timed or queued as two answers.
    if (board.alsoAnswers.empty() || board.answerDelayMs > 0 || paceMicros_ > 0) {
      reply(board.record);
      if (!board.alsoAnswers.empty()) reply(board.alsoAnswers);
    } else {
      SendAllNow({board.record, board.alsoAnswers}, peer, peerPort, board.ip);
    }
  } else if (text.starts_with("parameter|")) {
    (board.keepsOldRecord ? board.storedRecord : board.record) = text;
    // The whole command text was stored as the record, or as the stored record when keepsOldRecord
    // is set, and the board then goes deaf for a restart.
    Restart(board);
  } else if (text == "rest") {
    Restart(board);
  } else if (text == "OTA") {
    ++board.upgrades;
  } else if (text == "qh") {
    reply(board.keysLocked ? "sdok" : "ksok");
  } else if (text == "sd" || text == "ks") {
    board.keysLocked = text == "sd";
  } else if (text == "appz=?") {
    reply(board.configModeOn ? "appz=1" : "appz=0");
  } else if (text == "appz=0" || text == "appz=1") {
    board.configModeOn = text == "appz=1";
    reply("appz_ok");
  } else if (text.starts_with("password=")) {
    reply(text.substr(9) == board.password ? "password=1" : "password=0");
  } else if (text == "prohibit=0" || text == "prohibit=1") {
    board.prohibited = text == "prohibit=1";
  } else if (text.starts_with("szpassword=")) {
    board.password = text.substr(11);
  } else if (text.starts_with("wifi=")) {
    // The text after "wifi=" splits at "|" into a name and a password; a missing field stays
    // empty.
    const std::vector<std::string> fields = SplitText(text.substr(5), '|');
    board.wifiSsid = fields.size() > 0 ? fields[0] : std::string();
    board.wifiPassword = fields.size() > 1 ? fields[1] : std::string();
    reply("wifi_ok");
  }
}

void BoardSimulator::Restart(SimulatedBoard& board) {
  // The board ignores every datagram until the clock passes this mark.
  board.restartingUntilMs = clock_.elapsed() + restartMs_;
}

void BoardSimulator::Reply(const std::string& text, const QHostAddress& peer, quint16 peerPort,
                           const std::string& from) {
  if (paceMicros_ > 0) {
    paced_.push_back({text, peer, peerPort, from});
    if (!paceTimer_.isActive()) paceTimer_.start();
    return;
  }
  SendNow(text, peer, peerPort, from);
}

void BoardSimulator::SendPaced() {
  // One answer every paceMicros_, as far as the clock has come.
  const qint64 now = clock_.nsecsElapsed() / 1000;
  // When the schedule is more than one pace behind, it restarts at now, so answers that waited
  // while idle do not burst. With paceMicros_ 1000, next 5000 and now 9000, next becomes 9000: one
  // answer goes out, and next is then 10000.
  if (nextPacedMicros_ < now - paceMicros_) nextPacedMicros_ = now;
  while (!paced_.empty() && nextPacedMicros_ <= now) {
    const PacedAnswer answer = std::move(paced_.front());
    paced_.pop_front();
    SendNow(answer.text, answer.peer, answer.peerPort, answer.from);
    nextPacedMicros_ += paceMicros_;
  }
  // The timer stops once the queue is empty, and Reply starts it again.
  if (paced_.empty()) paceTimer_.stop();
}

void BoardSimulator::SendNow(const std::string& text, const QHostAddress& peer, quint16 peerPort,
                             const std::string& from) {
  SendAllNow({text}, peer, peerPort, from);
}

void BoardSimulator::SendAllNow(const std::vector<std::string>& texts, const QHostAddress& peer,
                                quint16 peerPort, const std::string& from) {
  // A broadcast from an unconfigured source arrives from 0.0.0.0; answer on loopback then.
  const QHostAddress to =
      peer == QHostAddress(QHostAddress::AnyIPv4) ? QHostAddress(QHostAddress::LocalHost) : peer;
  // From the board's own address, as a real board answers.
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  SendAllFrom(static_cast<int>(socket_.socketDescriptor()),
              QHostAddress(QString::fromStdString(from)).toIPv4Address(), views, to.toIPv4Address(),
              peerPort);
}

bool BoardSimulator::SendForgedAs(const std::string& from, const std::string& bytes,
                                  quint16 toPort) {
  // The datagram is sent from the board port at the given address to toPort on the local host.
  return SendForged(QHostAddress(QString::fromStdString(from)).toIPv4Address(), kBoardPort, bytes,
                    QHostAddress(QHostAddress::LocalHost).toIPv4Address(), toPort);
}

std::string DefaultRecordFor(int workModeDigit, const std::string& customId) {
  const std::string base = "parameter|2|" + std::to_string(workModeDigit) + "|0|" +
                           (customId.empty() ? "0|ID" : "1|" + customId) +
                           "|0,0,0,0|0,0,0,0|0,0,0,0";
  switch (workModeDigit) {
    case 1: return base + "|192.168.1.10|8080|1|0|0";
    case 4: return base + "|0123456789abcdef0123456789abcdef";
    case 5: return base + "|broker.local|1883|user|secret|board01|relay/in|relay/out";
    default: return base;
  }
}

}  // namespace quorvane
