/*
 * Checks CheckSettings, which takes a snapshot of the settings form and returns success or the
 * first problem found. A problem has a message and, for a problem with one field, the field to
 * focus. The order is fixed: selected row, power state, custom ID, address mode, filled static
 * boxes, usable static values, work mode, then that mode's required boxes. Values in fields the
 * record will carry are also refused when they hold "|", control characters or characters GBK
 * cannot encode, or when the record would not fit one datagram.
 */
#include "settings/SettingsChecks.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/Printers.h"

namespace quorvane {
namespace {

// A form that passes: a row and a power state chosen, a dynamic address, and MQTT with every
// required box filled, leaving account and password empty.
SettingsSnapshot ValidMqttForm() {
  SettingsSnapshot f;
  f.rowSelected = true;
  f.powerChosen = true;
  f.dynamicIp = true;
  f.workMode = WorkMode::Mqtt;
  f[FormField::MqttHost] = QStringLiteral("broker");
  f[FormField::MqttPort] = QStringLiteral("1883");
  f[FormField::MqttClientId] = QStringLiteral("dev01");
  f[FormField::MqttSubscribeTopic] = QStringLiteral("in");
  f[FormField::MqttPublishTopic] = QStringLiteral("out");
  return f;
}

// The MQTT form switched to these static addresses.
std::function<void(SettingsSnapshot&)> Static(const char* ip, const char* gateway,
                                              const char* mask) {
  // Sets both address flags, since dynamicIp and staticIp are read separately, and a case with
  // both false has no address mode.
  return [=](SettingsSnapshot& f) {
    f.dynamicIp = false;
    f.staticIp = true;
    f[FormField::IpAddress] = QString::fromUtf8(ip);
    f[FormField::Gateway] = QString::fromUtf8(gateway);
    f[FormField::Netmask] = QString::fromUtf8(mask);
  };
}

SettingsSnapshot AfterSearch() {
  SettingsSnapshot f;  // nothing chosen: a search clears power, address and mode choices
  f.rowSelected = true;
  return f;
}

TEST(CheckSettings, FirstProblemInTheFixedOrder) {
  using Change = std::function<void(SettingsSnapshot&)>;
  struct Case {
    const char* name;
    std::function<SettingsSnapshot()> start;
    Change change;
    const char* message;  // nullptr: the write may go ahead
    std::optional<FormField> focus;
  } cases[] = {
      {"valid MQTT form", ValidMqttForm, [](auto&) {}, nullptr, std::nullopt},
      {"no row selected wins over everything", AfterSearch,
       [](auto& f) {
         // The custom ID is enabled and empty as well, yet the row message still comes first.
         f.rowSelected = false;
         f.customIdEnabled = true;
       },
       "没有选择设备！请先在列表里面选择被设置设备！", std::nullopt},
      {"after a search the power message comes first", AfterSearch, [](auto&) {},
       "请设置一种上电状态！", std::nullopt},
      {"custom ID checked but empty", ValidMqttForm,
       [](auto& f) {
         // Clearing dynamicIp also leaves no address mode, but the custom ID message comes first.
         f.customIdEnabled = true;
         f.dynamicIp = false;
       },
       "请输入要设置的自定义ID！", std::nullopt},
      {"custom ID of blanks passes", ValidMqttForm,
       [](auto& f) {
         // The custom ID only has to be non-empty; blanks are not trimmed away.
         f.customIdEnabled = true;
         f[FormField::CustomId] = QStringLiteral("  ");
       },
       nullptr, std::nullopt},
      {"no IP mode", ValidMqttForm,
       [](auto& f) {
         // The work mode is cleared too, to show the address-mode message is told before the
         // work-mode one.
         f.dynamicIp = false;
         f.workMode.reset();
       },
       "请选择一种获取IP的方式！", std::nullopt},
      {"static with gateway blank", ValidMqttForm,
       [](auto& f) {
         // The gateway stays blank from ValidMqttForm, so the static boxes are incomplete.
         f.dynamicIp = false;
         f.staticIp = true;
         f[FormField::IpAddress] = QStringLiteral("10.0.0.5");
         f[FormField::Netmask] = QStringLiteral("255.255.255.0");
       },
       "请完整输入静态IP相关的信息！", std::nullopt},
      {"static address 0.0.0.0", ValidMqttForm, Static("0.0.0.0", "10.0.0.1", "255.0.0.0"),
       "静态IP地址、网关或掩码无效，请修改！", FormField::IpAddress},
      {"static address on loopback", ValidMqttForm,
       Static("127.0.0.5", "10.0.0.1", "255.255.255.0"), "静态IP地址、网关或掩码无效，请修改！",
       FormField::IpAddress},
      {"static multicast address before a bad gateway", ValidMqttForm,
       Static("224.0.0.1", "255.255.255.255", "255.255.255.0"),
       "静态IP地址、网关或掩码无效，请修改！", FormField::IpAddress},
      {"gateway 255.255.255.255 before a bad mask", ValidMqttForm,
       Static("10.0.0.5", "255.255.255.255", "0.0.0.0"), "静态IP地址、网关或掩码无效，请修改！",
       FormField::Gateway},
      {"mask with a hole", ValidMqttForm, Static("10.0.0.5", "10.0.0.1", "255.0.255.0"),
       "静态IP地址、网关或掩码无效，请修改！", FormField::Netmask},
      {"mask of all ones", ValidMqttForm, Static("10.0.0.5", "10.0.0.1", "255.255.255.255"),
       "静态IP地址、网关或掩码无效，请修改！", FormField::Netmask},
      {"no router (gateway 0.0.0.0) is allowed", ValidMqttForm,
       Static("10.0.0.5", "0.0.0.0", "255.255.255.0"), nullptr, std::nullopt},
      {"a blank box is told before an unusable one", ValidMqttForm,
       Static("0.0.0.0", "", "255.255.255.0"), "请完整输入静态IP相关的信息！", std::nullopt},
      {"an unusable address is told before the missing work mode", ValidMqttForm,
       [](auto& f) {
         Static("255.255.255.255", "10.0.0.1", "255.0.0.0")(f);
         f.workMode.reset();
       },
       "静态IP地址、网关或掩码无效，请修改！", FormField::IpAddress},
      {"dynamic passes with 0.0.0.0 in the boxes", ValidMqttForm,
       [](auto& f) {
         f[FormField::IpAddress] = f[FormField::Gateway] = f[FormField::Netmask] =
             QStringLiteral("0.0.0.0");
       },
       nullptr, std::nullopt},
      {"dynamic ignores blank address boxes", ValidMqttForm,
       [](auto& f) { f[FormField::Gateway].clear(); }, nullptr, std::nullopt},
      {"no work mode", ValidMqttForm, [](auto& f) { f.workMode.reset(); }, "请选择一种工作模式！",
       std::nullopt},
      {"TCP client without address", ValidMqttForm,
       [](auto& f) { f.workMode = WorkMode::TcpClient; }, "请输入TCP服务器地址！",
       FormField::ServerAddress},
      {"TCP client without port", ValidMqttForm,
       [](auto& f) {
         f.workMode = WorkMode::TcpClient;
         // The address is filled so that the port is the first gap.
         f[FormField::ServerAddress] = QStringLiteral("s");
       },
       "请输入TCP服务器端口！", FormField::ServerPort},
      {"Bemfa without key", ValidMqttForm, [](auto& f) { f.workMode = WorkMode::BemfaTcp; },
       "请输入巴法云物联网平台的私钥！", FormField::BemfaKey},
      {"TCP server needs nothing more", AfterSearch,
       [](auto& f) {
         // Starting from a cleared form, a TCP server needs only a power state and a complete
         // static address; it has no boxes of its own.
         f.powerChosen = true;
         f.staticIp = true;
         f[FormField::IpAddress] = QStringLiteral("1.2.3.4");
         f[FormField::Gateway] = QStringLiteral("1.2.3.1");
         f[FormField::Netmask] = QStringLiteral("255.255.255.0");
         f.workMode = WorkMode::TcpServer;
       },
       nullptr, std::nullopt},
      {"MQTT without host", ValidMqttForm,
       [](auto& f) {
         // With both cleared, the host is reported before the port.
         f[FormField::MqttHost].clear();
         f[FormField::MqttPort].clear();
       },
       "请输入MQTT服务器地址！", FormField::MqttHost},
      {"MQTT without port", ValidMqttForm, [](auto& f) { f[FormField::MqttPort].clear(); },
       "请输入MQTT服务器端口！", FormField::MqttPort},
      {"MQTT without client ID", ValidMqttForm, [](auto& f) { f[FormField::MqttClientId].clear(); },
       "请输入MQTT_ClientID！", FormField::MqttClientId},
      {"MQTT without subscribe topic", ValidMqttForm,
       [](auto& f) { f[FormField::MqttSubscribeTopic].clear(); }, "请输入Topic(订阅)！",
       FormField::MqttSubscribeTopic},
      {"MQTT without publish topic", ValidMqttForm,
       [](auto& f) { f[FormField::MqttPublishTopic].clear(); }, "请输入发布订阅！",
       FormField::MqttPublishTopic},
      {"MQTT account and password may be empty", ValidMqttForm,
       [](auto& f) {
         // Account and password are the two MQTT boxes that may stay empty.
         f[FormField::MqttAccount].clear();
         f[FormField::MqttPassword].clear();
       },
       nullptr, std::nullopt},
  };
  // A null message means the check must pass. Otherwise both the message and the focus must match,
  // and the focus is nullopt for problems that belong to no single field.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsSnapshot form = c.start();
    c.change(form);
    const Result<void, CheckFailure> checked = CheckSettings(form);
    if (!c.message) {
      EXPECT_TRUE(checked) << checked.Error().message.toStdString();
      continue;
    }
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.Error().message, QString::fromUtf8(c.message));
    EXPECT_EQ(checked.Error().focus, c.focus);
  }
}

TEST(CheckSettings, RefusesValuesThatWouldShiftThePieces) {
  using Change = std::function<void(SettingsSnapshot&)>;
  struct Case {
    const char* name;
    Change change;
    const char* message;
    FormField focus;
  } cases[] = {
      {"custom ID",
       [](auto& f) {
         f.customIdEnabled = true;
         f[FormField::CustomId] = QStringLiteral("A|B");
       },
       "自定义设备ID中不能含有字符“|”，请修改！", FormField::CustomId},
      {"server address",
       [](auto& f) {
         // The port is filled so that only the bar in the address can fail.
         f.workMode = WorkMode::TcpClient;
         f[FormField::ServerAddress] = QStringLiteral("a|b");
         f[FormField::ServerPort] = QStringLiteral("1");
       },
       "TCP服务器地址中不能含有字符“|”，请修改！", FormField::ServerAddress},
      {"server port",
       [](auto& f) {
         f.workMode = WorkMode::TcpClient;
         f[FormField::ServerAddress] = QStringLiteral("a");
         f[FormField::ServerPort] = QStringLiteral("8|");
       },
       "TCP服务器端口中不能含有字符“|”，请修改！", FormField::ServerPort},
      {"Bemfa key",
       [](auto& f) {
         f.workMode = WorkMode::BemfaTcp;
         f[FormField::BemfaKey] = QStringLiteral("|");
       },
       "巴法云私钥中不能含有字符“|”，请修改！", FormField::BemfaKey},
      {"MQTT password", [](auto& f) { f[FormField::MqttPassword] = QStringLiteral("pa|ss"); },
       "MQTT密码中不能含有字符“|”，请修改！", FormField::MqttPassword},
      {"MQTT publish topic",
       [](auto& f) { f[FormField::MqttPublishTopic] = QStringLiteral("out|x"); },
       "发布订阅中不能含有字符“|”，请修改！", FormField::MqttPublishTopic},
      {"a character GBK cannot carry",
       [](auto& f) { f[FormField::MqttClientId] = QStringLiteral("dev😀"); },
       "MQTT_ClientID中含有无法发送给设备的字符，请修改！", FormField::MqttClientId},
      {"a NUL, where the board stops reading",
       [](auto& f) {
         f.customIdEnabled = true;
         f[FormField::CustomId] = QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd");
       },
       "自定义设备ID中不能含有控制字符，请修改！", FormField::CustomId},
      {"a line break", [](auto& f) { f[FormField::MqttHost] = QStringLiteral("host\r\nx"); },
       "MQTT服务器地址中不能含有控制字符，请修改！", FormField::MqttHost},
      {"an escape", [](auto& f) { f[FormField::MqttSubscribeTopic] = QStringLiteral("\x1b[2J"); },
       "Topic(订阅)中不能含有控制字符，请修改！", FormField::MqttSubscribeTopic},
      {"DEL", [](auto& f) { f[FormField::MqttAccount] = QStringLiteral("u\x7f"); },
       "MQTT账号中不能含有控制字符，请修改！", FormField::MqttAccount},
  };
  // Each case starts from the valid MQTT form, so the failure can come only from the changed
  // value. A "|" would shift the record's pieces, a character GBK cannot encode cannot be sent,
  // and control characters, NUL included, are refused with the field named.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsSnapshot form = ValidMqttForm();
    c.change(form);
    const Result<void, CheckFailure> checked = CheckSettings(form);
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.Error().message, QString::fromUtf8(c.message));
    EXPECT_EQ(checked.Error().focus, c.focus);
  }
}

TEST(CheckSettings, ARecordThatWouldNotFitOneDatagramNamesItsLongestField) {
  SettingsSnapshot form = ValidMqttForm();
  // 40000 bytes of password still fits. Adding 30000 bytes of client ID pushes the record past one
  // datagram, and the message and focus name the password, the longest field, not the one changed
  // last.
  form[FormField::MqttPassword] = QString(40000, u'p');
  EXPECT_TRUE(CheckSettings(form));  // long, and still whole in one datagram
  form[FormField::MqttClientId] = QString(30000, u'c');
  const Result<void, CheckFailure> checked = CheckSettings(form);
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.Error().message, QStringLiteral("MQTT密码中的内容过长，请修改！"));
  EXPECT_EQ(checked.Error().focus, FormField::MqttPassword);
}

TEST(CheckSettings, BarsInFieldsTheModeDoesNotWriteDoNotMatter) {
  SettingsSnapshot form = ValidMqttForm();
  // These fields are not written in MQTT mode with the custom ID off, so their bars are not
  // checked.
  form[FormField::BemfaKey] = QStringLiteral("a|b");
  form[FormField::ServerAddress] = QStringLiteral("a|b");
  form[FormField::CustomId] = QStringLiteral("x|y");  // not enabled: the record carries "ID"
  EXPECT_TRUE(CheckSettings(form));
}

}  // namespace
}  // namespace quorvane
