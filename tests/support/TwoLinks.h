#pragma once

// Boards on two networks: the simulator runs in a namespace of its own, joined to the test's
// private namespace by two veth pairs. The tool side has 10.77.1.1/24 on qa1 and 10.77.2.1/24
// on qa2; the boards live at 10.77.1.x behind qb1 and 10.77.2.x behind qb2. A limited broadcast
// from the tool stays on its loopback default route, so only the per-interface search reaches
// the boards, as on a PC with two adapters.
#include "tests/support/SimulatorNamespace.h"

namespace quorvane::testing {

// One simulated board: its link (1 or 2), its last address byte and simulator options.
struct LinkBoard {
  int link;
  int host;
  QStringList options;

  QString Address() const { return QStringLiteral("10.77.%1.%2").arg(link).arg(host); }
};

class TwoLinks : public SimulatorNamespace {
 public:
  void Start(const std::vector<LinkBoard>& boards, const QStringList& simulatorOptions = {}) {
    QStringList args = simulatorOptions;
    for (const LinkBoard& board : boards) {
      args << QStringLiteral("--board") << board.Address() << board.options;
    }
    ASSERT_NO_FATAL_FAILURE(StartSimulator(args));
    for (int link : {1, 2}) {
      const QString near = QStringLiteral("qa%1").arg(link);
      const QString far = QStringLiteral("qb%1").arg(link);
      Run(QStringLiteral("ip"),
          {QStringLiteral("link"), QStringLiteral("add"), near, QStringLiteral("type"),
           QStringLiteral("veth"), QStringLiteral("peer"), QStringLiteral("name"), far,
           QStringLiteral("netns"), SimulatorPid()});
      Run(QStringLiteral("ip"),
          {QStringLiteral("addr"), QStringLiteral("add"), QStringLiteral("10.77.%1.1/24").arg(link),
           QStringLiteral("dev"), near});
      Run(QStringLiteral("ip"),
          {QStringLiteral("link"), QStringLiteral("set"), near, QStringLiteral("up")});
      for (const LinkBoard& board : boards) {
        if (board.link != link) continue;
        InSimulator({QStringLiteral("ip"), QStringLiteral("addr"), QStringLiteral("add"),
                     board.Address() + QStringLiteral("/24"), QStringLiteral("dev"), far});
      }
      InSimulator({QStringLiteral("ip"), QStringLiteral("link"), QStringLiteral("set"), far,
                   QStringLiteral("up")});
    }
  }
};

}  // namespace quorvane::testing
