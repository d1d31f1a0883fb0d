/*
 * Tests for the JSON form of board settings. A board's pipe-separated parameter record is decoded
 * and shown as a JSON view (JsonOfRecord). A wanted JSON object is laid over the board's decoded
 * values (Overlay) and encoded back into a record, while CheckWanted and CheckSettings refuse bad
 * input with field names or the window's messages. Further tests cover DiffSettings with passwords
 * and keys masked, backup files that pair a board description with its settings, finding repeated
 * keys in raw JSON, and naming backup folders and files.
 */
#include "settingsjson/SettingsJson.h"

#include <gtest/gtest.h>
#include <QJsonDocument>

#include "settingsjson/BoardJson.h"
#include "settingsjson/JsonKeys.h"
#include "settingsjson/SettingFields.h"
#include "settingsjson/SettingsDiff.h"
#include "settingsjson/SettingsFile.h"
#include "tests/support/Printers.h"

namespace quorvane {
namespace {

// Parses test JSON and fails the current test, without stopping it, on a syntax error. For broken
// or non-object text, QJsonDocument::object() yields an empty object, so the caller's comparison
// fails as well.
QJsonObject Json(const char* text) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
  return document.object();
}

// Each mode's record, and the view of it that files and the command line show.
struct Mapping {
  const char* record;
  const char* view;
};

// The first row shows the record order: power state, work mode, IP mode, custom-ID flag, ID, three
// comma-separated addresses, then the mode's tail. Here that tail is server, port, heartbeat and
// the two reconnect flags. As the rows show, power digit 1 is On, 0 is Off and 2 is Remember, and
// work-mode digits 1 to 5 are TcpClient, TcpServer, HttpGet, BemfaTcp and Mqtt. A dynamic-IP view
// drops the 0,0,0,0 addresses, and a view with the custom ID off drops the ID placeholder.
const Mapping kMappings[] = {
    {"parameter|1|1|1|1|A01|192,168,1,50|192,168,1,1|255,255,255,0|192.168.1.10|8080|2|1|0",
     R"({"powerOnState": "On", "workMode": "TcpClient", "ipMode": "Static",
         "customIdEnabled": true, "customId": "A01", "ipAddress": "192.168.1.50",
         "gateway": "192.168.1.1", "netmask": "255.255.255.0", "serverAddress": "192.168.1.10",
         "serverPort": "8080", "heartbeatMode": "IdAsHeartbeat", "reconnectHourly": true,
         "reconnectOnSilence": false})"},
    {"parameter|0|2|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0",
     R"({"powerOnState": "Off", "workMode": "TcpServer", "ipMode": "Dynamic",
         "customIdEnabled": false})"},
    {"parameter|2|3|0|1|\xbc\xd7\xb0\xe5|0,0,0,0|0,0,0,0|0,0,0,0",
     R"({"powerOnState": "Remember", "workMode": "HttpGet", "ipMode": "Dynamic",
         "customIdEnabled": true, "customId": "甲板"})"},
    {"parameter|0|4|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|0123456789abcdef",
     R"({"powerOnState": "Off", "workMode": "BemfaTcp", "ipMode": "Dynamic",
         "customIdEnabled": false, "bemfaKey": "0123456789abcdef"})"},
    {"parameter|0|5|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|192.168.1.5|1883|||dev01|relay/in|relay/out",
     R"({"powerOnState": "Off", "workMode": "Mqtt", "ipMode": "Dynamic",
         "customIdEnabled": false, "mqttHost": "192.168.1.5", "mqttPort": "1883",
         "mqttAccount": "", "mqttPassword": "", "mqttClientId": "dev01",
         "mqttSubscribeTopic": "relay/in", "mqttPublishTopic": "relay/out"})"},
    // Bytes that are not GBK keep their bytes.
    {"parameter|1|2|0|1|A\xff\xff|0,0,0,0|0,0,0,0|0,0,0,0",
     R"({"powerOnState": "On", "workMode": "TcpServer", "ipMode": "Dynamic",
         "customIdEnabled": true, "customId": {"gbkHex": "41ffff"}})"},
};

TEST(SettingsJson, EachModeMapsToItsFieldsAndBackToTheSameRecord) {
  for (const Mapping& m : kMappings) {
    const QJsonObject view = Json(m.view);
    // The dereference assumes DecodeParameterRecord succeeds on every row.
    EXPECT_EQ(JsonOfRecord(*DecodeParameterRecord(m.record)), view) << m.record;
    // Rows whose record holds 0xff bytes are checked in the decode direction only. The remaining
    // rows must also pass CheckWanted and the round trip.
    if (std::string_view(m.record).find('\xff') != std::string_view::npos) continue;
    EXPECT_TRUE(CheckWanted(view)) << m.view;
    // From the view alone, over nothing the board said.
    EXPECT_EQ(EncodeParameterRecord(ParametersOf(Overlay({}, view))), m.record) << m.view;
  }
}

// Decoding reports only what the record holds. Unreadable digits leave the power state, mode and
// heartbeat out rather than guessing them. A record cut short drops the tail fields instead of
// filling in defaults, and a Static record cut before its gateway and netmask still says Static
// but shows no addresses.
TEST(SettingsJson, CarriesOnlyWhatTheRecordHolds) {
  const struct {
    const char* record;
    const char* view;
  } cases[] = {
      // Unknown digits: no power state, no mode, no heartbeat.
      {"parameter|7|9|2|01|X", R"({"ipMode": "Dynamic", "customIdEnabled": false})"},
      // A TCP client record without its tail: the mode, none of its fields.
      {"parameter|1|1|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0",
       R"({"powerOnState": "On", "workMode": "TcpClient", "ipMode": "Dynamic",
           "customIdEnabled": false})"},
      // Static but cut before the addresses.
      {"parameter|1|2|1|0|ID|1,2,3,4",
       R"({"powerOnState": "On", "workMode": "TcpServer", "ipMode": "Static",
           "customIdEnabled": false})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JsonOfRecord(*DecodeParameterRecord(c.record)), Json(c.view)) << c.record;
  }
}

TEST(SettingsJson, OverlayKeepsTheBoardsOtherValuesAndTheWindowsHeartbeatDefault) {
  // The board record is Remember, TcpServer, Static, custom ID on with K7, and three addresses.
  const DecodedParameters board =
      *DecodeParameterRecord("parameter|2|2|1|1|K7|10,0,0,9|10,0,0,1|255,0,0,0");
  // Only the mode and server fields are wanted, so the power state, the IP settings and the ID
  // must survive from the board.
  const DecodedParameters merged = Overlay(
      board, Json(R"({"workMode": "TcpClient", "serverAddress": "srv", "serverPort": "9000"})"));
  EXPECT_EQ(SnapshotOf(merged)[FormField::CustomId], QStringLiteral("K7"));
  EXPECT_TRUE(CheckSettings(SnapshotOf(merged)));
  // The TcpClient tail is srv|9000 followed by heartbeat 1 and both reconnect flags at 0. The
  // board's TcpServer record held no heartbeat, so these come from the window's defaults.
  EXPECT_EQ(EncodeParameterRecord(ParametersOf(merged)),
            "parameter|2|1|1|1|K7|10,0,0,9|10,0,0,1|255,0,0,0|srv|9000|1|0|0");
}

TEST(SettingsJson, SnapshotGivesTheWindowsChecksTheirMessages) {
  // What a board on DHCP without a custom ID reports: 0.0.0.0 three times and the placeholder
  // ID, which the window's boxes show empty.
  const DecodedParameters server =
      *DecodeParameterRecord("parameter|0|2|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0");
  // Each wanted change leaves out something its mode or option needs. The rows cover Mqtt with no
  // host, BemfaTcp with no key, and the custom ID switched on but empty or absent, since the
  // placeholder ID reads as empty. They also cover Static with the gateway or all three addresses
  // missing, and a tab in the ID.
  const struct {
    const char* wanted;
    const char* message;
  } cases[] = {
      {R"({"workMode": "Mqtt"})", "请输入MQTT服务器地址！"},
      {R"({"workMode": "BemfaTcp"})", "请输入巴法云物联网平台的私钥！"},
      {R"({"customIdEnabled": true, "customId": ""})", "请输入要设置的自定义ID！"},
      {R"({"customIdEnabled": true})", "请输入要设置的自定义ID！"},
      {R"({"ipMode": "Static"})", "请完整输入静态IP相关的信息！"},
      {R"({"ipMode": "Static", "ipAddress": "10.0.0.5", "netmask": "255.0.0.0"})",
       "请完整输入静态IP相关的信息！"},
      {R"({"customId": "a\tb", "customIdEnabled": true})",
       "自定义设备ID中不能含有控制字符，请修改！"},
  };
  for (const auto& c : cases) {
    // The chain overlays onto the DHCP board and then snapshots into form fields, so that
    // CheckSettings judges exactly what the window's boxes would hold.
    const Result<void, CheckFailure> checked =
        CheckSettings(SnapshotOf(Overlay(server, Json(c.wanted))));
    ASSERT_FALSE(checked) << c.wanted;
    EXPECT_EQ(checked.Error().message, QString::fromUtf8(c.message)) << c.wanted;
  }
  const Result<void, CheckFailure> noPower =
      CheckSettings(SnapshotOf(*DecodeParameterRecord("parameter|x|2|0|0|ID")));
  ASSERT_FALSE(noPower);
  EXPECT_EQ(noPower.Error().message, QStringLiteral("请设置一种上电状态！"));
}

TEST(SettingsJson, CheckWantedNamesTheFirstBadField) {
  const struct {
    const char* wanted;
    const char* says;  // empty: accepted
  } cases[] = {
      {R"({"mqttHost": "broker", "powerOnState": "Remember", "reconnectHourly": true})", ""},
      {R"({"customId": {"gbkHex": "bcd7b0e5"}})", ""},
      {R"({"ipAddress": ""})", ""},
      {R"({"colour": "red"})", "unknown field \"colour\""},
      {R"({"workMode": 5})", "workMode: must be one of TcpClient, TcpServer, HttpGet"},
      {R"({"ipMode": "static"})", "ipMode: must be one of Dynamic, Static"},
      {R"({"heartbeatMode": "none"})", "heartbeatMode: must be one of None"},
      {R"({"reconnectHourly": "yes"})", "reconnectHourly: must be true or false"},
      {R"({"mqttHost": 12})", "mqttHost: must be a string or {\"gbkHex\""},
      {R"({"mqttHost": "a|b"})", "mqttHost: MQTT服务器地址中不能含有字符“|”，请修改！"},
      {R"({"customId": "🙂"})", "customId: 自定义设备ID中含有无法发送给设备的字符，请修改！"},
      {R"({"customId": {"gbkHex": "417c"}})", "customId: 自定义设备ID中不能含有字符“|”"},
      {R"({"customId": {"gbkHex": "41bc"}})", "customId: 自定义设备ID中含有无法发送给设备的字符"},
      {R"({"customId": {"gbkHex": "zz"}})", "customId: must be a string or"},
      {R"({"customId": "ab\u0000cd"})", "customId: 自定义设备ID中不能含有控制字符，请修改！"},
      {R"({"mqttPassword": "p\r\nw"})", "mqttPassword: MQTT密码中不能含有控制字符"},
      {R"({"bemfaKey": "k\u007f"})", "bemfaKey: 巴法云私钥中不能含有控制字符"},
      {R"({"customId": {"gbkHex": "41094142"}})", "customId: 自定义设备ID中不能含有控制字符"},
      {R"({"customId": {"gbkHex": "bc7c"}})", ""},  // "|" as a trail byte is part of a character
      // Box limits restrict typing only: a backup restores what the board held.
      {R"({"customId": "一二三四五六七八九十一二三四五六七"})", ""},
      {R"({"ipAddress": "192.168.1.010"})", "ipAddress: must be a dotted IPv4 address"},
      {R"({"serverPort": "８０"})", "serverPort: must be decimal digits only"},
      {R"({"gateway": "192.168.1"})", "gateway: must be a dotted IPv4 address"},
      // Static addresses no board can use: refused whichever board they are meant for.
      {R"({"ipMode": "Static", "ipAddress": "0.0.0.0", "gateway": "10.0.0.1",
           "netmask": "255.0.0.0"})",
       "ipAddress: 静态IP地址、网关或掩码无效，请修改！"},
      {R"({"ipMode": "Static", "ipAddress": "10.0.0.5", "gateway": "224.0.0.1",
           "netmask": "255.0.0.1"})",
       "gateway: 静态IP地址、网关或掩码无效，请修改！"},
      {R"({"ipMode": "Static", "netmask": "255.255.255.255"})",
       "netmask: 静态IP地址、网关或掩码无效，请修改！"},
      {R"({"ipMode": "Static", "ipAddress": "10.0.0.5", "gateway": "0.0.0.0",
           "netmask": "255.255.255.0"})",
       ""},
      // Without the mode the board's own decides: the write checks judge the merged record.
      {R"({"ipAddress": "0.0.0.0"})", ""},
  };
  for (const auto& c : cases) {
    const Result<void, QString> checked = CheckWanted(Json(c.wanted));
    if (*c.says == '\0') {
      // gtest evaluates a streamed message only when the assertion fails, so Error() is read only
      // when checked actually holds an error.
      EXPECT_TRUE(checked) << c.wanted << ": " << checked.Error().toStdString();
    } else {
      ASSERT_FALSE(checked) << c.wanted;
      // Matching by prefix lets a row give just the start of a longer message, such as the
      // beginning of the list of allowed modes.
      EXPECT_TRUE(checked.Error().startsWith(QString::fromUtf8(c.says)))
          << checked.Error().toStdString();
    }
  }
}

// When the wanted object names a work mode or IP mode, fields that mode cannot carry are returned.
// Dynamic IP carries no address, a disabled custom ID carries no ID, and HttpGet carries neither
// serverAddress nor heartbeatMode. With no mode named, nothing is listed, because each board's own
// mode decides.
TEST(SettingsJson, FieldsTheNamedModeDoesNotCarryAreFound) {
  struct Case {
    const char* wanted;
    QStringList refused;
  } cases[] = {
      {R"({"workMode": "TcpServer", "mqttHost": "x", "powerOnState": "On"})",
       {QStringLiteral("mqttHost")}},
      {R"({"workMode": "Mqtt", "mqttHost": "x", "mqttPort": "1883"})", {}},
      {R"({"workMode": "TcpClient", "ipMode": "Dynamic", "ipAddress": "10.0.0.5"})",
       {QStringLiteral("ipAddress")}},
      {R"({"workMode": "BemfaTcp", "customIdEnabled": false, "customId": "a", "bemfaKey": "k"})",
       {QStringLiteral("customId")}},
      {R"({"workMode": "HttpGet", "serverAddress": "h", "heartbeatMode": "None"})",
       {QStringLiteral("serverAddress"), QStringLiteral("heartbeatMode")}},
      {R"({"mqttHost": "x"})", {}},  // the board's mode decides: checked board by board
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wanted);
    EXPECT_EQ(FieldsNoBoardWouldCarry(Json(c.wanted)), c.refused);
  }
  // Board by board: what the written settings lack.
  EXPECT_EQ(UncarriedFields(Json(R"({"mqttHost": "x", "ipMode": "Dynamic"})"),
                            Json(R"({"workMode": "TcpServer", "ipMode": "Dynamic"})")),
            QStringList{QStringLiteral("mqttHost")});
}

// Each FieldChange holds the field, its before and after values and a secret flag. A field that
// one side lacks is an undefined QJsonValue, which ShowValue prints as "(not carried)". Strings
// are shown in JSON quotes.
TEST(SettingsDiff, ListsChangedFieldsInRecordOrder) {
  const QJsonObject board = Json(R"({"powerOnState": "Off", "workMode": "TcpServer",
                                     "ipMode": "Dynamic", "customIdEnabled": false})");
  const QJsonObject written = Json(R"({"powerOnState": "Off", "workMode": "Mqtt",
                                       "ipMode": "Dynamic", "customIdEnabled": false,
                                       "mqttHost": "h"})");
  EXPECT_TRUE(DiffSettings(board, board).empty());
  const std::vector<FieldChange> changes = DiffSettings(board, written);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].field, QStringLiteral("workMode"));
  EXPECT_EQ(changes[0].before, QJsonValue(QStringLiteral("TcpServer")));
  EXPECT_EQ(changes[1].field, QStringLiteral("mqttHost"));
  EXPECT_TRUE(changes[1].before.isUndefined());
  EXPECT_EQ(ShowValue(changes[1].before), QStringLiteral("(not carried)"));
  EXPECT_EQ(ShowValue(changes[1].after), QStringLiteral("\"h\""));
  EXPECT_FALSE(changes[1].secret);
  // Back the other way, the host is no longer carried.
  EXPECT_TRUE(DiffSettings(written, board)[1].after.isUndefined());

  const QJsonObject bemfa = Json(R"({"workMode": "BemfaTcp", "bemfaKey": "k"})");

  // HoldsAll passes when the first object holds every key of the second with an equal value,
  // whatever the key order. A value differing only in case fails, as does a key the first object
  // lacks.
  EXPECT_TRUE(HoldsAll(bemfa, Json(R"({"bemfaKey": "k", "workMode": "BemfaTcp"})")));
  EXPECT_FALSE(HoldsAll(bemfa, Json(R"({"bemfaKey": "K"})")));
  EXPECT_FALSE(HoldsAll(board, Json(R"({"bemfaKey": "k"})")));
}

// A password or key that changes is listed, but its values never leave the diff: both sides
// read "********", whether a side holds a value or does not carry the field.
TEST(SettingsDiff, HidesTheValuesOfPasswordsAndKeys) {
  struct Case {
    const char* before;
    const char* after;
    const char* field;
  };
  const Case cases[] = {
      {R"({"mqttPassword": "old-secret"})", R"({"mqttPassword": "new-secret"})", "mqttPassword"},
      {R"({})", R"({"mqttPassword": "new-secret"})", "mqttPassword"},
      {R"({"mqttPassword": "old-secret"})", R"({})", "mqttPassword"},
      {R"({"bemfaKey": "old-secret"})", R"({"bemfaKey": "new-secret"})", "bemfaKey"},
      {R"({})", R"({"bemfaKey": "new-secret"})", "bemfaKey"},
  };
  const QJsonValue hidden(QStringLiteral("********"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
    const std::vector<FieldChange> changes = DiffSettings(Json(c.before), Json(c.after));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].field, QString::fromUtf8(c.field));
    EXPECT_TRUE(changes[0].secret);
    EXPECT_EQ(changes[0].before, hidden);
    EXPECT_EQ(changes[0].after, hidden);
  }
  // Secrets are compared by their real values, so equal passwords give no change, even though any
  // change would show the same mask on both sides.
  EXPECT_TRUE(DiffSettings(Json(R"({"mqttPassword": "same"})"), Json(R"({"mqttPassword": "same"})"))
                  .empty());
  // Any field named as a password or key is secret, a WiFi password should one be added.
  for (const SettingField& field : kSettingFields) {
    // Lowercasing lets mqttPassword match "password", and bemfaKey ends with "key".
    const QString key = QString::fromUtf8(field.key).toLower();
    EXPECT_EQ(field.secret, key.contains(QStringLiteral("password")) || key.endsWith(u"key"))
        << field.key;
  }
}

TEST(SettingsFile, ABackupFileIsASettingsFile) {
  const QJsonObject settings = JsonOfRecord(*DecodeParameterRecord(kMappings[0].record));
  const ListedBoard board{{"A01", "10.0.0.7", "2.3", true}, "eth0"};
  // SettingsFileText joins BoardJson and the settings. ParseSettingsFile must then give back the
  // same settings, the address, and the raw GBK bytes of the ID.
  const SettingsResult parsed = ParseSettingsFile(SettingsFileText(BoardJson(board), settings));
  ASSERT_TRUE(parsed) << parsed.Error().toStdString();
  EXPECT_EQ(parsed->settings, settings);
  EXPECT_EQ(parsed->address, "10.0.0.7");
  EXPECT_EQ(parsed->idGbk, "A01");
  // An ID that is no GBK text comes back as the same bytes.
  const ListedBoard odd{{"\xff\x01", "10.0.0.8", "2.3", false}, "eth0"};
  EXPECT_EQ(ParseSettingsFile(SettingsFileText(BoardJson(odd), settings))->idGbk, "\xff\x01");

  const struct {
    const char* text;
    const char* says;
  } refused[] = {
      {"[1]", "not a JSON object"},
      {R"({"board": {}})", "no \"settings\" object"},
      {R"({"settings": {}, "board": []})", "\"board\" is not an object"},
      {R"({"settings": {}, "board": {"address": "255.255.255.255"}})", "board.address is not"},
      {R"({"settings": {"workMode": "Tcp"}})", "in \"settings\": workMode: must be one of"},
      {R"({"settings": {}, "board": {"address": "127.000.000.010"}})", "board.address is not"},
      // A field named twice: which one was meant cannot be known.
      {R"({"settings": {"workMode": "Mqtt", "workMode": "TcpServer"}})",
       "the field \"workMode\" is named twice"},
      {R"({"settings": {"mqttHost": "a", "mqtt\u0048ost": "b"}})", "the field \"mqttHost\""},
      {R"({"settings": {}, "settings": {"customId": "x"}})", "the field \"settings\""},
      {R"({"board": {"id": "a", "id": "b"}, "settings": {}})", "the field \"id\""},
      {R"({"settings": {}, "board": {"id": 7}})", "board.id is not the ID of a board"},
      {R"({"settings": {}, "board": {"id": {"gbkHex": "f"}}})", "board.id is not the ID"},
      {R"({"settings": {}, "board": {"id": "0123456789012345678901234567890123456789012345678901234567890123456789"}})",
       "board.id is not the ID"},
  };
  for (const auto& r : refused) {
    // The parser takes raw bytes rather than a parsed object, so repeated keys can be looked for
    // in the text itself.
    const SettingsResult result = ParseSettingsFile(QByteArray(r.text));
    ASSERT_FALSE(result) << r.text;
    EXPECT_TRUE(result.Error().startsWith(QString::fromUtf8(r.says)))
        << result.Error().toStdString();
  }
}

TEST(FirstRepeatedKey, LooksAtEachObjectOnItsOwn) {
  const struct {
    const char* json;
    std::optional<QString> repeated;
  } cases[] = {
      {R"({"a": 1, "b": {"a": 2}, "c": [{"a": 3}, {"a": 4}]})", std::nullopt},
      {R"({"a": "a", "b": ["a", "a"]})", std::nullopt},  // values and array items are no keys
      {R"({"k\"": 1, "k": 2})", std::nullopt},           // an escaped quote belongs to the key
      {R"({"x": {"y": 1, "y": 2}})", QStringLiteral("y")},
      {R"([{"a": 1}, {"b": 1, "b": 2}])", QStringLiteral("b")},
      {R"({"\u4e2d": 1, "中": 2})", QStringLiteral("中")},
      {R"({"\ud83d\ude00": 1, "😀": 2})", QStringLiteral("😀")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstRepeatedKey(QByteArray(c.json)), c.repeated) << c.json;
  }
}

TEST(SettingsFile, BackupFolderNamesComeFromTheClock) {
  // The clock value holds year, month, day, hour, minute, second and milliseconds. The year is
  // zero-padded to four digits, and the milliseconds are dropped.
  EXPECT_EQ(BackupFolderName({2026, 1, 2, 3, 4, 5, 678}),
            QStringLiteral("quorvane-backup-20260102-030405"));
  EXPECT_EQ(BackupFolderName({999, 12, 31, 23, 59, 59, 0}),
            QStringLiteral("quorvane-backup-09991231-235959"));
  // RFC 3339, with the clock's offset from UTC.
  EXPECT_EQ(LocalTimeText({2038, 1, 19, 3, 14, 8, 0, 0}),
            QStringLiteral("2038-01-19T03:14:08+00:00"));
  // The eighth value is the offset in seconds, so 5 * 3600 + 30 * 60 = 19800 gives +05:30, and its
  // negative gives -03:30.
  EXPECT_EQ(LocalTimeText({2026, 12, 12, 21, 5, 0, 0, 5 * 3600 + 30 * 60}),
            QStringLiteral("2026-12-12T21:05:00+05:30"));
  EXPECT_EQ(LocalTimeText({2026, 12, 12, 21, 5, 0, 0, -(3 * 3600 + 30 * 60)}),
            QStringLiteral("2026-12-12T21:05:00-03:30"));
}

TEST(SettingsFile, BackupNamesComeFromTheIdAndNeverCollide) {
  // taken is shared across calls, and the loop never inserts into it, so BackupFileName must
  // record each name it hands out. That is why the second Board1 gets its address appended.
  std::set<QString> taken;
  const struct {
    const char* id;
    const char* address;
    const char* name;
  } cases[] = {
      {"Board1", "10.0.0.2", "Board1.json"},
      {"Board1", "10.0.0.3", "Board1-10.0.0.3.json"},
      {"甲板", "10.0.0.4", "甲板.json"},
      {"a/b:c", "10.0.0.5", "a_b_c.json"},
      {"", "10.0.0.6", "_.json"},
      {"..", "10.0.0.7", "_...json"},
      {"index", "10.0.0.8", "index-10.0.0.8.json"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BackupFileName(QString::fromUtf8(c.id), QString::fromUtf8(c.address), taken),
              QString::fromUtf8(c.name));
  }
}

}  // namespace
}  // namespace quorvane
