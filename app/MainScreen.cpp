/*
 * Builds the main screen out of its subsystems. The ...ControlsOf helpers hand each subsystem the
 * window's controls it owns. The constructor gives every subsystem the one BoardList, the link and
 * the operator, and registers their reply reactions on the one ReplyDispatcher. Listen routes the
 * link's datagrams to HandleDatagram, which lets a running batch keep its boards' replies before
 * the dispatcher sees them. The class declares window and boards before the panels, so both exist
 * when the panels take references to them.
 */
#include "app/MainScreen.h"

#include <cstdlib>

#include "help/NotesAddress.h"
#include "settingsjson/SettingsJson.h"

namespace quorvane {

SettingsControls SettingsControlsOf(MainWindow& w) {
  SettingsControls c;
  c.pages = w.高级选择夹;
  c.powerRadios = {w.上电关单选框, w.上电开单选框, w.断电记忆单选框};
  c.customIdCheck = w.自定ID选择框;
  c.addressRadios = {w.动态IP单选框, w.静态IP单选框};
  c.modeRadios = {w.Client单选框, w.Server单选框, w.http单选框, w.巴法TCP单选框, w.MQTT单选框};
  c.heartbeatRadios = {w.无心跳单选框, w.Heartbeat心跳单选框, w.ID心跳单选框};
  c.reconnectHourly = w.间隔1小时选择框;
  c.reconnectOnSilence = w.收不到100秒选择框;
  // Stores each control in the boxes array at the slot of its FormField value. A field not named
  // below keeps the array's initial value.
  auto box = [&c](FormField field, TextField* control) {
    c.boxes[static_cast<size_t>(field)] = control;
  };
  box(FormField::CustomId, w.自定ID编辑框);
  box(FormField::IpAddress, w.IP编辑框);
  box(FormField::Gateway, w.网关编辑框);
  box(FormField::Netmask, w.掩码编辑框);
  box(FormField::ServerAddress, w.服务器TCP地址编辑框);
  box(FormField::ServerPort, w.服务器TCP端口编辑框);
  box(FormField::BemfaKey, w.巴法云私钥编辑框);
  box(FormField::MqttHost, w.mqtt地址编辑框);
  box(FormField::MqttPort, w.mqtt端口编辑框);
  box(FormField::MqttAccount, w.mqtt账号编辑框);
  box(FormField::MqttPassword, w.mqtt密码编辑框);
  box(FormField::MqttClientId, w.mqtt_ID编辑框);
  box(FormField::MqttSubscribeTopic, w.mqtt订阅编辑框);
  box(FormField::MqttPublishTopic, w.mqtt发布编辑框);
  c.tcpServerAddress = w.透明标签10;
  c.httpGetUrl = w.get编辑框;
  c.httpGetAnswer = w.返回内容标签;
  return c;
}

MqttControls MqttControlsOf(MainWindow& w) {
  MqttControls c;
  // These are the same seven MQTT box objects the settings form is given above, so both subsystems
  // read and write one set of widgets.
  c.boxes = {w.mqtt地址编辑框, w.mqtt端口编辑框, w.mqtt账号编辑框, w.mqtt密码编辑框,
             w.mqtt_ID编辑框,  w.mqtt订阅编辑框, w.mqtt发布编辑框};
  c.generate = w.mqtt生成按钮;
  c.fill = w.mqtt填入按钮;
  c.saveTemplate = w.mqtt存模板按钮;
  c.loadTemplate = w.mqtt使用模板按钮;
  return c;
}

HelpControls HelpControlsOf(MainWindow& w) {
  HelpControls c;
  c.faq = {w.超级链接框1, w.超级链接框2, w.超级链接框3, w.超级链接框4, w.超级链接框5,
           w.超级链接框6, w.超级链接框7, w.超级链接框8, w.超级链接框13};
  c.releaseNotes = w.超级链接框11;
  c.companionApp = w.超级链接框12;
  c.bemfaDocumentation = w.超级链接框9;
  c.bemfaHome = w.超级链接框10;
  return c;
}

QJsonObject FormValues(const SettingsForm& form) {
  // Sends the form's parameters through record encoding and decoding so the JSON keys come out as
  // a settings file names them. A failure at either step gives an empty object.
  const auto record = EncodeParameterRecord(form.ReadParameters());
  if (!record) return {};
  const std::optional<DecodedParameters> decoded = DecodeParameterRecord(*record);
  return decoded ? JsonOfRecord(*decoded) : QJsonObject();
}

std::string DefaultNotesUrl() { return NotesRequestUrl(QString::fromUtf8(kConfiguredNotesUrl)); }

MainScreen::MainScreen(const ScreenServices& s)
    // The exit button ends the process at once with 0, as operators know it: no question, and
    // nothing to save, since nothing about boards outlives a run.
    : exitProcess([] { std::_Exit(0); }),
      networks(*window.网段编辑框, boards, s.link, s.person, s.searchSettingsPath,
               [interfaces = s.interfaces] { return LocalBroadcasts(interfaces()); }),
      devices(*window.超级列表框1, *window.寻找按钮, boards, s.link, s.person,
              // "发送失败！" only when the search left on no network at all.
              [&link = s.link, &boards = boards, &networks = networks, interfaces = s.interfaces] {
                // A refusal from the named-network panel ends the search before anything is
                // recorded or sent.
                if (!networks.Prepare()) return BoardListPanel::SearchStart::Refused;
                const std::vector<SearchTarget> targets = SearchTargets(interfaces());
                // Before the search leaves: the answers may come at once.
                std::vector<std::string> broadcasts = BroadcastsOf(targets);
                // The named networks' broadcasts are added to the interfaces' own, so both are
                // recorded as searched.
                for (std::string& broadcast : networks.Broadcasts()) {
                  broadcasts.push_back(std::move(broadcast));
                }
                boards.SetSearchedBroadcasts(std::move(broadcasts));
                // local is true when SendSearch's result has fewer entries than there are targets.
                // With 3 targets, a result of 2 entries gives true and one of 3 entries gives
                // false. With no targets it is always false.
                const bool local = SendSearch(link, targets).size() < targets.size();
                const bool named = networks.StartSweep();
                // Sent when either the local send or the named sweep went out, Unsent when neither
                // did. Refused was already returned above.
                return local || named ? BoardListPanel::SearchStart::Sent
                                      : BoardListPanel::SearchStart::Unsent;
              }),
      form(SettingsControlsOf(window), boards, s.host),
      writer(*window.确认保存按钮, form, boards, s.link, s.person),
      maintenance(BoardAccess{boards, s.link, s.person}),
      maintenanceAnswers(boards, s.link, s.person, [this] { maintenance.OpenProhibitWindow(); }),
      batch(BatchServices{s.batchLink, s.person, s.clock}),
      mqtt(MqttControlsOf(window), boards, s.person, s.clock, TemplateFile(s.templatePath)),
      httpGet(HttpGetControls{window.get编辑框, window.GET请求按钮1, window.返回内容标签,
                              window.GET请求按钮},
              s.person, s.fetch),
      help(HelpControlsOf(window), s.person, s.notesUrl, s.notesFetch) {
  // All three register on the one dispatcher that HandleDatagram feeds, so every reply is offered
  // to each of them.
  devices.AttachReactions(replies);
  form.AttachReactions(replies);
  maintenanceAnswers.AttachReactions(replies);
  devices.SetFormReset([this] { form.ClearSettingsForm(); });
  // With more than one selected row, the batch menu opens with the form's values as JSON. With one
  // row or none, the single-board maintenance menu opens.
  devices.SetPopupRequest([this](const QPoint& at) {
    if (devices.SelectedCount() > 1) {
      batch.Popup(at, devices.SelectedBoards(), FormValues(form));
    } else {
      maintenance.Popup(at);
    }
  });
  // The lambda calls the exitProcess member when clicked, so a replacement assigned after
  // construction is the one that runs.
  QObject::connect(window.退出按钮, &QPushButton::clicked, [this] { exitProcess(); });
}

void MainScreen::Listen(DeviceLink& link) {
  // The window is the connection's context object, so the connection ends when the window is
  // destroyed.
  QObject::connect(
      &link, &DeviceLink::DatagramReceived, &window,
      [this](const QByteArray& bytes, const QString& sender) { HandleDatagram(bytes, sender); });
  QObject::connect(&link, &DeviceLink::BatchStarted, &devices, &BoardListPanel::HoldRows);
  QObject::connect(&link, &DeviceLink::BatchEnded, &devices, &BoardListPanel::EndOfBatch);
}

void MainScreen::HandleDatagram(const QByteArray& bytes, const QString& sender) const {
  // A view over the datagram's bytes without a copy; it is valid only while bytes lives.
  const std::string_view text(bytes.constData(), static_cast<size_t>(bytes.size()));
  const std::string from = sender.toStdString();
  // A batch's boards answer the batch alone; their search answers still fill the list.
  if (batch.Claims(from) && ClassifyReply(TextOfDatagram(text)) != ReplyKind::SearchAnswer) return;
  replies.HandleReply(text, from);
}

}  // namespace quorvane
