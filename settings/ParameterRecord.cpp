/*
 * Converts between settings and the '|'-separated parameter record. The record has a head of nine
 * pieces: the word, the power and mode digits, two flags, the custom ID and three addresses. A
 * tail that depends on the mode follows, and PieceCount gives each mode's length. Encoding refuses
 * values the board would not read back as one piece. Decoding accepts short records and marks
 * which parts were present. ParametersOf fills the choices a decoded record left open.
 */
#include "settings/ParameterRecord.h"

#include "link/SplitText.h"
#include "text/ValueFault.h"

namespace quorvane {

namespace {

// The prefix includes the '|', so the bare word without a following piece is refused.
constexpr std::string_view kPrefix = "parameter|";
constexpr std::string_view kDynamicAddress = "0,0,0,0";

// Only meaningful for 0 to 9; every enumeration value is a single digit.
std::string Digit(int value) { return std::string(1, static_cast<char>('0' + value)); }
std::string Flag(bool value) { return value ? "1" : "0"; }

// The value of a single-digit piece within [low, high], or nothing.
std::optional<int> DigitIn(const std::string& piece, int low, int high) {
  // "3" with range 0..2 and a two-character piece "12" both give nothing.
  if (piece.size() != 1 || piece[0] < '0' + low || piece[0] > '0' + high) return std::nullopt;
  return piece[0] - '0';
}

template <class Enum>
std::optional<Enum> EnumIn(const std::string& piece, int low, int high) {
  auto digit = DigitIn(piece, low, high);
  if (!digit) return std::nullopt;
  // The cast only happens after the range check, so the caller's range must hold only declared
  // values.
  return static_cast<Enum>(*digit);
}

}  // namespace

// Nine head pieces plus the tail: the TCP client tail adds 5 (14), Bemfa adds 1 (10), MQTT adds 7
// (16), and server and HTTP GET add none.
int PieceCount(WorkMode mode) {
  switch (mode) {
    case WorkMode::TcpClient: return 14;
    case WorkMode::BemfaTcp: return 10;
    case WorkMode::Mqtt: return 16;
    case WorkMode::TcpServer:
    case WorkMode::HttpGet: return 9;
  }
  return 9;
}

bool TravelsAsOnePiece(std::string_view piece) { return !FaultOfPiece(piece); }

Result<std::string, RecordRefusal> EncodeParameterRecord(const DeviceParameters& p) {
  const bool isStatic = p.ipMode == IpMode::Static;
  // A dynamic record sends "0,0,0,0" for all three addresses whatever they hold, and a disabled
  // custom ID sends "ID".
  std::vector<std::string> pieces = {
      "parameter",
      Digit(static_cast<int>(p.powerOnState)),
      Digit(static_cast<int>(p.workMode)),
      Flag(isStatic),
      Flag(p.customIdEnabled),
      p.customIdEnabled ? p.customId : "ID",
      isStatic ? ToWireAddress(p.ipAddress) : std::string(kDynamicAddress),
      isStatic ? ToWireAddress(p.gateway) : std::string(kDynamicAddress),
      isStatic ? ToWireAddress(p.netmask) : std::string(kDynamicAddress),
  };
  switch (p.workMode) {
    case WorkMode::TcpClient:
      pieces.insert(pieces.end(),
                    {p.serverAddress, p.serverPort, Digit(static_cast<int>(p.heartbeatMode)),
                     Flag(p.reconnectHourly), Flag(p.reconnectOnSilence)});
      break;
    case WorkMode::BemfaTcp: pieces.push_back(p.bemfaKey); break;
    case WorkMode::Mqtt:
      pieces.insert(pieces.end(), {p.mqttHost, p.mqttPort, p.mqttAccount, p.mqttPassword,
                                   p.mqttClientId, p.mqttSubscribeTopic, p.mqttPublishTopic});
      break;
    case WorkMode::TcpServer:
    case WorkMode::HttpGet: break;
  }
  // An empty last piece leaves nothing after the last "|", and the board counts one piece less.
  if (pieces.back().empty()) return Failed(RecordRefusal::EmptyLastValue);
  std::string record;
  for (const std::string& piece : pieces) {
    // Each piece is checked, including the leading word; the first refusal discards the partly
    // built record.
    if (!TravelsAsOnePiece(piece)) return Failed(RecordRefusal::UnsendableValue);
    if (!record.empty()) record += '|';
    record += piece;
  }
  return record;
}

std::optional<DecodedParameters> DecodeParameterRecord(std::string_view text) {
  if (!text.starts_with(kPrefix)) return std::nullopt;
  const std::vector<std::string> pieces = SplitText(text, '|');
  // Six pieces cover the head up to the custom ID, so piece(2) to piece(6) are always in range.
  if (pieces.size() < 6) return std::nullopt;
  // Pieces are numbered from 1 on the wire.
  auto piece = [&](size_t number) -> const std::string& { return pieces[number - 1]; };

  DecodedParameters d;
  d.powerOnState = EnumIn<PowerOnState>(piece(2), 0, 2);
  d.workMode = EnumIn<WorkMode>(piece(3), 1, 5);
  // Any text other than "1" reads as dynamic, or disabled, rather than absent as the digits are.
  d.ipMode = piece(4) == "1" ? IpMode::Static : IpMode::Dynamic;
  d.customIdEnabled = piece(5) == "1";
  d.customId = piece(6);

  // A record of 6 to 8 pieces leaves the addresses empty and addressesPresent false.
  if (pieces.size() >= 9) {
    d.addressesPresent = true;
    d.ipAddress = FromWireAddress(piece(7));
    d.gateway = FromWireAddress(piece(8));
    d.netmask = FromWireAddress(piece(9));
  }

  // The tail is read only when the record reaches the full count for its mode: a 15-piece MQTT
  // record gives no MQTT fields. Pieces beyond the count are ignored.
  if (!d.workMode || pieces.size() < static_cast<size_t>(PieceCount(*d.workMode))) return d;
  switch (*d.workMode) {
    case WorkMode::TcpClient:
      d.modeFieldsPresent = true;
      d.serverAddress = piece(10);
      d.serverPort = piece(11);
      d.heartbeatMode = EnumIn<HeartbeatMode>(piece(12), 0, 2);
      d.reconnectHourly = piece(13) == "1";
      d.reconnectOnSilence = piece(14) == "1";
      break;
    case WorkMode::BemfaTcp:
      d.modeFieldsPresent = true;
      d.bemfaKey = piece(10);
      break;
    case WorkMode::Mqtt:
      d.modeFieldsPresent = true;
      d.mqttHost = piece(10);
      d.mqttPort = piece(11);
      d.mqttAccount = piece(12);
      d.mqttPassword = piece(13);
      d.mqttClientId = piece(14);
      d.mqttSubscribeTopic = piece(15);
      d.mqttPublishTopic = piece(16);
      break;
    case WorkMode::TcpServer:
    case WorkMode::HttpGet: break;
  }
  return d;
}

DeviceParameters ParametersOf(const DecodedParameters& p) {
  DeviceParameters out;
  // The copy takes every text, including tail texts the record did not carry, which stay empty.
  static_cast<ParameterTexts&>(out) = p;
  out.powerOnState = p.powerOnState.value_or(PowerOnState::Off);
  out.workMode = p.workMode.value_or(WorkMode::TcpServer);
  out.ipMode = p.ipMode;
  out.customIdEnabled = p.customIdEnabled;
  out.heartbeatMode = p.heartbeatMode.value_or(HeartbeatMode::Heartbeat);
  out.reconnectHourly = p.reconnectHourly;
  out.reconnectOnSilence = p.reconnectOnSilence;
  return out;
}

std::string ReplaceTextPairs(std::string text,
                             const std::vector<std::pair<std::string, std::string>>& pairs) {
  for (const auto& [find, replacement] : pairs) {
    // An empty find text would match at every position without advancing, so it is skipped.
    if (find.empty()) continue;
    std::string out;
    size_t from = 0;
    // Matches are replaced left to right without overlap: "aaa" with "aa" to "b" gives "ba".
    for (size_t at; (at = text.find(find, from)) != std::string::npos; from = at + find.size()) {
      out.append(text, from, at - from);
      out += replacement;
    }
    out.append(text, from, std::string::npos);
    // Each pair works on the result of the pairs before it.
    text = std::move(out);
  }
  return text;
}

std::string ToWireAddress(const std::string& dotted) {
  // No check that the text is an address: every '.' becomes ',' whatever the text.
  return ReplaceTextPairs(dotted, {{".", ","}});
}

std::string FromWireAddress(const std::string& wire) {
  return ReplaceTextPairs(wire, {{",", "."}});
}

}  // namespace quorvane
