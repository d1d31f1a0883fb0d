/*
 * Checks the "|"-separated parameter record that carries a board's settings. EncodeParameterRecord
 * writes "parameter", numeric codes for power, work mode, address mode and the custom ID flag, the
 * custom ID or "ID", and three addresses with "," in place of "."; after these comes a tail whose
 * pieces depend on the work mode. It refuses any value that would split, merge or drop a piece.
 * DecodeParameterRecord reads such text back and leaves absent what it cannot read. PieceCount
 * gives each mode's piece count, which SplitText confirms.
 */
#include "settings/ParameterRecord.h"

#include <gtest/gtest.h>

#include "link/SplitText.h"

namespace quorvane {
namespace {

// A TCP client with a static address and a custom ID. Its record ends in a five-piece tail: server
// address, port, heartbeat and two reconnect flags, 14 pieces in all.
DeviceParameters TcpClientStaticWithCustomId() {
  DeviceParameters p;
  p.powerOnState = PowerOnState::On;
  p.workMode = WorkMode::TcpClient;
  p.ipMode = IpMode::Static;
  p.customIdEnabled = true;
  p.customId = "A01";
  p.ipAddress = "192.168.1.50";
  p.gateway = "192.168.1.1";
  p.netmask = "255.255.255.0";
  p.serverAddress = "192.168.1.10";
  p.serverPort = "8080";
  p.heartbeatMode = HeartbeatMode::Heartbeat;
  return p;
}

// customId and ipAddress are set only to show that they are not carried: with the custom ID off
// and a dynamic address, the record holds "ID" and 0,0,0,0.
DeviceParameters HttpGetDynamic() {
  DeviceParameters p;
  p.powerOnState = PowerOnState::Remember;
  p.workMode = WorkMode::HttpGet;
  p.customId = "ignored when not enabled";
  p.ipAddress = "10.9.9.9";  // ignored when dynamic
  return p;
}

// Account and password are left empty and become the two empty pieces between 1883 and dev01.
DeviceParameters MqttWithoutAccount() {
  DeviceParameters p;
  p.powerOnState = PowerOnState::Off;
  p.workMode = WorkMode::Mqtt;
  p.mqttHost = "192.168.1.5";
  p.mqttPort = "1883";
  p.mqttClientId = "dev01";
  p.mqttSubscribeTopic = "relay/in";
  p.mqttPublishTopic = "relay/out";
  return p;
}

TEST(EncodeParameterRecord, RefusesValuesThatWouldNotTravelAsOnePiece) {
  struct Case {
    const char* name;
    std::string value;
    bool travels;
  } cases[] = {
      {"plain", "relay/in", true},
      {"a bar", "a|b", false},
      {"a lone lead byte at the end", "ab\x81", false},
      {"a double-byte character whose trail byte is 0x7C", "\xB0|x", true},
      {"GBK text", "\xD3\xC3\xBB\xA7", true},
      {"empty", "", true},
      {"a NUL, where the board stops reading", std::string("ab\0cd", 5), false},
      {"a line break", "a\r\nb", false},
      {"a tab", "a\tb", false},
      {"DEL", "a\x7f", false},
      {"an escape", "\x1b[2J", false},
      {"a trail byte below 0x80 is no control", "\x81\x40", true},
  };
  // Each value goes through TravelsAsOnePiece and is also encoded as mqttAccount, a middle piece,
  // so the two must agree. A "|" byte, a lead byte with no trail, NUL, line breaks, tab, DEL and
  // escape are refused, but 0x7C or a byte below 0x80 as the trail of a two-byte character is
  // allowed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TravelsAsOnePiece(c.value), c.travels);
    DeviceParameters p = MqttWithoutAccount();
    p.mqttAccount = c.value;  // a piece in the middle of the record
    EXPECT_EQ(EncodeParameterRecord(p).HasValue(), c.travels);
  }
  // Found by fuzzing: an empty last value left the record one piece short on the way back.
  DeviceParameters emptyLast = MqttWithoutAccount();
  // The publish topic is the record's last piece. When it is empty, decoding finds one piece fewer
  // (see the MQTT case among the short records below), so encoding refuses it.
  emptyLast.mqttPublishTopic.clear();
  EXPECT_FALSE(EncodeParameterRecord(emptyLast));
  // A netmask that is half a GBK character (as a short record leaves it) is not encoded: it
  // would come out as a record of 13 pieces instead of 14.
  auto decoded = DecodeParameterRecord("parameter|0|1|1|0|ID|1,1,1,1|1,1,1,1|1\x81");
  ASSERT_TRUE(decoded);
  DeviceParameters p;
  p.workMode = WorkMode::TcpClient;
  p.ipMode = IpMode::Static;
  p.ipAddress = decoded->ipAddress;
  p.gateway = decoded->gateway;
  // As a TCP client's netmask, a lone lead byte would pair with the "|" after it as one two-byte
  // character, so two pieces would read back as one.
  p.netmask = "1\x81";
  EXPECT_FALSE(EncodeParameterRecord(p));
}

TEST(EncodeParameterRecord, WorkedExamplesByteForByte) {
  // Power On is 1, TcpClient 1, Static 1 and the custom ID flag 1, followed by the ID and the
  // addresses with commas, then the server and port, heartbeat 1 and both reconnect flags 0.
  EXPECT_EQ(EncodeParameterRecord(TcpClientStaticWithCustomId()),
            "parameter|1|1|1|1|A01|192,168,1,50|192,168,1,1|255,255,255,0|192.168.1.10|8080|1|0|0");
  // Remember is 2 and HttpGet 3. The disabled custom ID is written as ID and the dynamic addresses
  // as 0,0,0,0, and nothing follows the netmask.
  EXPECT_EQ(EncodeParameterRecord(HttpGetDynamic()),
            "parameter|2|3|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0");
  EXPECT_EQ(
      EncodeParameterRecord(MqttWithoutAccount()),
      "parameter|0|5|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|192.168.1.5|1883|||dev01|relay/in|relay/out");
}

TEST(DecodeParameterRecord, WorkedExamplesGiveTheirValues) {
  auto tcp = DecodeParameterRecord(
      "parameter|1|1|1|1|A01|192,168,1,50|192,168,1,1|255,255,255,0|192.168.1.10|8080|1|0|0");
  ASSERT_TRUE(tcp);
  EXPECT_EQ(tcp->powerOnState, PowerOnState::On);
  EXPECT_EQ(tcp->workMode, WorkMode::TcpClient);
  EXPECT_EQ(tcp->ipMode, IpMode::Static);
  EXPECT_TRUE(tcp->customIdEnabled);
  EXPECT_EQ(tcp->customId, "A01");
  EXPECT_TRUE(tcp->addressesPresent);
  EXPECT_EQ(tcp->ipAddress, "192.168.1.50");
  EXPECT_EQ(tcp->gateway, "192.168.1.1");
  EXPECT_EQ(tcp->netmask, "255.255.255.0");
  EXPECT_TRUE(tcp->modeFieldsPresent);
  EXPECT_EQ(tcp->serverAddress, "192.168.1.10");
  EXPECT_EQ(tcp->serverPort, "8080");
  EXPECT_EQ(tcp->heartbeatMode, HeartbeatMode::Heartbeat);
  EXPECT_FALSE(tcp->reconnectHourly);
  EXPECT_FALSE(tcp->reconnectOnSilence);

  // The addresses still count as present under a dynamic address mode. modeFieldsPresent is false
  // because HTTP GET has no tail.
  auto http = DecodeParameterRecord("parameter|2|3|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0");
  ASSERT_TRUE(http);
  EXPECT_EQ(http->powerOnState, PowerOnState::Remember);
  EXPECT_EQ(http->workMode, WorkMode::HttpGet);
  EXPECT_EQ(http->ipMode, IpMode::Dynamic);
  EXPECT_FALSE(http->customIdEnabled);
  EXPECT_EQ(http->customId, "ID");
  EXPECT_FALSE(http->modeFieldsPresent);

  auto mqtt = DecodeParameterRecord(
      "parameter|0|5|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|192.168.1.5|1883|||dev01|relay/in|relay/out");
  ASSERT_TRUE(mqtt);
  EXPECT_TRUE(mqtt->modeFieldsPresent);
  EXPECT_EQ(mqtt->mqttHost, "192.168.1.5");
  EXPECT_EQ(mqtt->mqttPort, "1883");
  EXPECT_EQ(mqtt->mqttAccount, "");
  EXPECT_EQ(mqtt->mqttPassword, "");
  EXPECT_EQ(mqtt->mqttClientId, "dev01");
  EXPECT_EQ(mqtt->mqttSubscribeTopic, "relay/in");
  EXPECT_EQ(mqtt->mqttPublishTopic, "relay/out");
}

// Each mode is encoded, its piece count is matched against PieceCount, and the record is decoded
// and compared. Values the record does not carry come back as ID or 0.0.0.0.
TEST(ParameterRecord, EveryWorkModeSurvivesARoundTrip) {
  DeviceParameters bemfa = TcpClientStaticWithCustomId();
  bemfa.workMode = WorkMode::BemfaTcp;
  bemfa.bemfaKey = "0123456789abcdef";
  DeviceParameters server = HttpGetDynamic();
  server.workMode = WorkMode::TcpServer;
  DeviceParameters tcp = TcpClientStaticWithCustomId();
  tcp.heartbeatMode = HeartbeatMode::IdAsHeartbeat;
  tcp.reconnectHourly = true;
  tcp.reconnectOnSilence = true;
  DeviceParameters mqtt = MqttWithoutAccount();
  mqtt.mqttAccount = "\xD3\xC3\xBB\xA7";  // GBK text travels as its bytes
  mqtt.mqttPassword = "p w";

  struct Case {
    const char* name;
    DeviceParameters parameters;
    size_t pieces;
  } cases[] = {
      {"TCP client", tcp, 14}, {"TCP server", server, 9}, {"HTTP GET", HttpGetDynamic(), 9},
      {"Bemfa", bemfa, 10},    {"MQTT", mqtt, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DeviceParameters& p = c.parameters;
    const auto encoded = EncodeParameterRecord(p);
    ASSERT_TRUE(encoded);
    const std::string& record = *encoded;
    EXPECT_EQ(SplitText(record, '|').size(), c.pieces);
    EXPECT_EQ(static_cast<size_t>(PieceCount(p.workMode)), c.pieces);
    auto d = DecodeParameterRecord(record);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->powerOnState, p.powerOnState);
    EXPECT_EQ(d->workMode, p.workMode);
    EXPECT_EQ(d->ipMode, p.ipMode);
    EXPECT_EQ(d->customIdEnabled, p.customIdEnabled);
    EXPECT_EQ(d->customId, p.customIdEnabled ? p.customId : "ID");
    EXPECT_TRUE(d->addressesPresent);
    EXPECT_EQ(d->ipAddress, p.ipMode == IpMode::Static ? p.ipAddress : "0.0.0.0");
    EXPECT_EQ(d->netmask, p.ipMode == IpMode::Static ? p.netmask : "0.0.0.0");
    // Nine is the shared head: "parameter", four codes, the ID and three addresses. Only modes
    // with a longer record have a tail.
    const bool hasTail = c.pieces > 9;
    EXPECT_EQ(d->modeFieldsPresent, hasTail);
    if (p.workMode == WorkMode::TcpClient) {
      EXPECT_EQ(d->serverAddress, p.serverAddress);
      EXPECT_EQ(d->serverPort, p.serverPort);
      EXPECT_EQ(d->heartbeatMode, p.heartbeatMode);
      EXPECT_EQ(d->reconnectHourly, p.reconnectHourly);
      EXPECT_EQ(d->reconnectOnSilence, p.reconnectOnSilence);
    }
    if (p.workMode == WorkMode::BemfaTcp) {
      EXPECT_EQ(d->bemfaKey, p.bemfaKey);
    }
    if (p.workMode == WorkMode::Mqtt) {
      EXPECT_EQ(d->mqttAccount, p.mqttAccount);
      EXPECT_EQ(d->mqttPassword, p.mqttPassword);
      EXPECT_EQ(d->mqttPublishTopic, p.mqttPublishTopic);
    }
  }
}

TEST(DecodeParameterRecord, RefusesWhatIsNotARecord) {
  // The first piece must be exactly "parameter" in that letter case, and fewer than six pieces is
  // no record: "parameter|1|2|0|0" has five.
  for (const char* text :
       {"", "parameter", "parameter|", "parameter|1|2|0|0",
        "Parameter|1|2|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0", "xparameter|1|2|0|0|ID"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(DecodeParameterRecord(text).has_value());
  }
}

TEST(DecodeParameterRecord, UnknownDigitsAndShortRecordsLeaveValuesAbsent) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<PowerOnState> power;
    std::optional<WorkMode> mode;
    IpMode ipMode;
    bool customIdEnabled;
    bool addressesPresent;
    bool modeFieldsPresent;
  } cases[] = {
      {"six pieces", "parameter|1|2|1|1|A", PowerOnState::On, WorkMode::TcpServer, IpMode::Static,
       true, false, false},
      {"eight pieces", "parameter|1|2|0|0|ID|1,2,3,4|1,2,3,1", PowerOnState::On,
       WorkMode::TcpServer, IpMode::Dynamic, false, false, false},
      {"power 3", "parameter|3|2|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0", std::nullopt, WorkMode::TcpServer,
       IpMode::Dynamic, false, true, false},
      {"mode 0", "parameter|0|0|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0", PowerOnState::Off, std::nullopt,
       IpMode::Dynamic, false, true, false},
      {"mode 6", "parameter|0|6|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0", PowerOnState::Off, std::nullopt,
       IpMode::Dynamic, false, true, false},
      {"ip mode 2 is dynamic", "parameter|0|2|2|0|ID|0,0,0,0|0,0,0,0|0,0,0,0", PowerOnState::Off,
       WorkMode::TcpServer, IpMode::Dynamic, false, true, false},
      {"custom flag 01 is off", "parameter|0|2|0|01|X|0,0,0,0|0,0,0,0|0,0,0,0", PowerOnState::Off,
       WorkMode::TcpServer, IpMode::Dynamic, false, true, false},
      {"TCP client without tail", "parameter|0|1|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0", PowerOnState::Off,
       WorkMode::TcpClient, IpMode::Dynamic, false, true, false},
      {"MQTT with empty publish topic loses the last piece",
       "parameter|0|5|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|h|1883|a|p|c|sub|", PowerOnState::Off,
       WorkMode::Mqtt, IpMode::Dynamic, false, true, false},
      {"longer record accepted", "parameter|0|4|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|key|extra|more",
       PowerOnState::Off, WorkMode::BemfaTcp, IpMode::Dynamic, false, true, true},
  };
  // A code outside the known ones leaves that value nullopt rather than refusing the record. The
  // address mode and the custom flag count as on only for exactly "1", so "2" and "01" read as
  // off. The addresses need all nine head pieces, the tail needs PieceCount's full count, and
  // extra pieces are ignored.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = DecodeParameterRecord(c.text);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->powerOnState, c.power);
    EXPECT_EQ(d->workMode, c.mode);
    EXPECT_EQ(d->ipMode, c.ipMode);
    EXPECT_EQ(d->customIdEnabled, c.customIdEnabled);
    EXPECT_EQ(d->addressesPresent, c.addressesPresent);
    EXPECT_EQ(d->modeFieldsPresent, c.modeFieldsPresent);
    // Without all three address pieces, the address fields stay empty rather than 0.0.0.0.
    if (!c.addressesPresent) {
      EXPECT_EQ(d->ipAddress, "");
    }
  }
}

TEST(DecodeParameterRecord, KeepsPiecesWhole) {
  // Heartbeat 9 is unknown; a GBK character whose trail byte is 0x7C stays in its piece.
  auto d = DecodeParameterRecord(
      "parameter|0|1|0|1|\x81\x7C"
      "A|0,0,0,0|0,0,0,0|0,0,0,0|srv|80|9|1|0");
  // Pieces are split by character, not by byte, so srv, heartbeat 9 (unknown), reconnectHourly 1
  // and the rest of the tail stay in their places.
  ASSERT_TRUE(d);
  EXPECT_EQ(d->customId,
            "\x81\x7C"
            "A");
  EXPECT_TRUE(d->modeFieldsPresent);
  EXPECT_EQ(d->serverAddress, "srv");
  EXPECT_FALSE(d->heartbeatMode.has_value());
  EXPECT_TRUE(d->reconnectHourly);

  // An empty middle piece is a value of its own: the custom ID is empty, and the addresses after
  // it still line up.
  auto withEmptyMiddle = DecodeParameterRecord("parameter|0|2|0|1||0,0,0,0|0,0,0,0|0,0,0,0");
  ASSERT_TRUE(withEmptyMiddle);
  EXPECT_TRUE(withEmptyMiddle->customIdEnabled);
  EXPECT_EQ(withEmptyMiddle->customId, "");
  EXPECT_TRUE(withEmptyMiddle->addressesPresent);
}

TEST(ReplaceTextPairs, ReplacesEachPairInTurn) {
  // ReplaceTextPairs applies each pair over the whole text in turn, so the second pair also
  // rewrites the commas made by the first. It skips a pair whose search text is empty and replaces
  // from left to right without overlap: "aaa" with aa to b gives "ba".
  EXPECT_EQ(ToWireAddress("10.0.0.1"), "10,0,0,1");
  EXPECT_EQ(FromWireAddress("10,0,0,1"), "10.0.0.1");
  EXPECT_EQ(ToWireAddress(""), "");
  EXPECT_EQ(ReplaceTextPairs("a.b", {{"", "x"}}), "a.b");
  EXPECT_EQ(ReplaceTextPairs("a.b,c", {{".", ","}, {",", ";"}}), "a;b;c");
  EXPECT_EQ(ReplaceTextPairs("aaa", {{"aa", "b"}}), "ba");
}

}  // namespace
}  // namespace quorvane
