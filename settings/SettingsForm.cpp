/*
 * Bridges the settings widgets and a board's parameter record. The constructor sets each text
 * box's byte limit and input kind from the field table and wires the work-mode, IP-mode and
 * custom-ID clicks. ApplyParameterReply filters incoming records by sender and hands decoded ones
 * to ShowParameters, which sets radios through CheckOnly so no click handler runs. Snapshot feeds
 * the write checks; ReadParameters builds the record's values once those checks have passed. The
 * radio arrays are indexed by enum value, so each set must stay in the order of its wire digits.
 */
#include "settings/SettingsForm.h"

#include <algorithm>

#include "constants/Board.h"
#include "text/ByteLimitedLineEdit.h"
#include "text/GbkText.h"

namespace quorvane {

namespace {

// Every box's text could be encoded when it was typed or shown; what could not was refused by
// the write checks before anything is read for a write.
std::string Gbk(const QString& text) { return ToGbk(text).value_or(std::string()); }

// Turns an enum into the index of its radio, relying on the enum's values matching the set's
// order.
template <class Enum>
size_t Digit(Enum value) {
  return static_cast<size_t>(value);
}

}  // namespace

// With checked null every button ends unchecked, which ClearSettingsForm uses to show no choice at
// all.
void CheckOnly(std::span<QAbstractButton* const> set, QAbstractButton* checked) {
  for (QAbstractButton* button : set) {
    // An auto-exclusive radio refuses to be unchecked; lift that for the moment of the change.
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(button == checked);
    // The flag is restored per button, so the set behaves as before once the loop ends.
    button->setAutoExclusive(exclusive);
  }
}

// The first checked button in set order wins; -1 tells callers that no choice was made.
int CheckedIndex(std::span<QAbstractButton* const> set) {
  for (size_t i = 0; i < set.size(); ++i) {
    if (set[i]->isChecked()) return static_cast<int>(i);
  }
  return -1;
}

SettingsForm::SettingsForm(const SettingsControls& controls, const SelectedBoard& board,
                           const HostAddressSource& host)
    : c_(controls), board_(board), host_(host) {
  for (const FormFieldSpec& spec : kFormFields) {
    // Address boxes get no byte limit or validator here.
    if (spec.input == FieldInput::Address) continue;  // the address box admits only numbers
    auto* edit = qobject_cast<ByteLimitedLineEdit*>(&Box(spec.field).FieldWidget());
    // Every other box must be a ByteLimitedLineEdit; the check only fires in debug builds.
    Q_ASSERT(edit);
    // Digits-only fields get the digit validator, all others the text validator, both capped at
    // the spec's byte count.
    edit->SetInputLimit(spec.maxBytes, spec.input == FieldInput::Digits
                                           ? GbkInputValidator::Kind::Digits
                                           : GbkInputValidator::Kind::Text);
  }
  for (WorkMode mode : kWorkModes) {
    // The mode is captured by value so each radio reports its own mode to the shared handler.
    connect(c_.modeRadios[IndexOf(mode)], &QAbstractButton::clicked, this,
            [this, mode] { OnWorkModeClicked(mode); });
  }
  connect(AddressRadios()[Digit(IpMode::Dynamic)], &QAbstractButton::clicked, this,
          &SettingsForm::OnDynamicIpClicked);
  connect(AddressRadios()[Digit(IpMode::Static)], &QAbstractButton::clicked, this,
          &SettingsForm::OnStaticIpClicked);
  connect(c_.customIdCheck, &QAbstractButton::clicked, this, &SettingsForm::OnCustomIdClicked);
}

void SettingsForm::AttachReactions(ReplyDispatcher& replies) {
  replies.Attach(ReplyKind::ParameterRecord,
                 [this](const std::string& text, const std::string& sender) {
                   // The reply's sender is passed on so only the selected board's own record is
                   // shown.
                   ApplyParameterReply(text, sender);
                 });
}

TextField& SettingsForm::Box(FormField field) const {
  return *c_.boxes[static_cast<size_t>(field)];
}

QAbstractButton* SettingsForm::DefaultHeartbeat() const {
  return HeartbeatRadios()[Digit(HeartbeatMode::Heartbeat)];
}

std::optional<WorkMode> SettingsForm::CheckedWorkMode() const {
  const int index = CheckedIndex(ModeRadios());
  if (index < 0) return std::nullopt;
  // The checked radio's position indexes kWorkModes, so the two must list modes in the same order.
  return kWorkModes[static_cast<size_t>(index)];
}

QString SettingsForm::DerivedIp(bool fromRecord, const QString& placeholder) const {
  if (auto ip = board_.SelectedAddress()) return FromGbk(*ip);
  return fromRecord ? QString() : placeholder;
}

void SettingsForm::ShowWorkMode(WorkMode mode, bool fromRecord) {
  // Modes other than TcpServer and HttpGet only switch the page; their boxes hold their own texts.
  c_.pages->setCurrentIndex(PageOf(mode));
  if (mode == WorkMode::TcpServer) {
    c_.tcpServerAddress->setText(
        QStringLiteral("设备TCP地址：") + DerivedIp(fromRecord, QStringLiteral("设备IP")) +
        QStringLiteral("    端口：") + QString::number(kBoardTcpServerPort));
  } else if (mode == WorkMode::HttpGet) {
    c_.httpGetUrl->setText(QStringLiteral("http://") +
                           DerivedIp(fromRecord, QStringLiteral("设备IP地址")) +
                           QStringLiteral("/?command=c1"));
  }
}

void SettingsForm::SetAddressBoxesEnabled(bool enabled) {
  for (FormField field : {FormField::IpAddress, FormField::Gateway, FormField::Netmask}) {
    Box(field).FieldWidget().setEnabled(enabled);
  }
}

void SettingsForm::ShowParameters(const DecodedParameters& p) {
  if (p.powerOnState) CheckOnly(PowerRadios(), PowerRadios()[Digit(*p.powerOnState)]);

  // The custom-ID box keeps its enabled state: only the operator's click changes it.
  c_.customIdCheck->setChecked(p.customIdEnabled);
  // The address boxes follow the record's IP mode even though the radio change raises no click
  // handler.
  const bool isStatic = p.ipMode == IpMode::Static;
  CheckOnly(AddressRadios(), AddressRadios()[Digit(p.ipMode)]);
  for (const FormFieldSpec& spec : kFormFields) {
    if (spec.mode) continue;
    // Fields without a mode are the head values; one that ShowsHeadValue rejects is cleared rather
    // than left with older text.
    Box(spec.field)
        .SetFieldText(ShowsHeadValue(spec.field, p) ? FromGbk(p.*spec.piece) : QString());
  }
  SetAddressBoxesEnabled(isStatic);

  // A record without a work mode leaves the mode radios, page and mode boxes as they were.
  if (!p.workMode) return;
  const WorkMode mode = *p.workMode;
  CheckOnly(ModeRadios(), ModeRadios()[IndexOf(mode)]);
  ShowWorkMode(mode, /*fromRecord=*/true);
  // The page and radio now show the mode, but without its pieces the mode's boxes keep their
  // previous text.
  if (!p.modeFieldsPresent) return;

  for (const FormFieldSpec& spec : kFormFields) {
    if (spec.mode == mode) Box(spec.field).SetFieldText(FromGbk(p.*spec.piece));
  }
  // Heartbeat and reconnect settings belong to the TCP client page only.
  if (mode == WorkMode::TcpClient) {
    if (p.heartbeatMode) {
      CheckOnly(HeartbeatRadios(), HeartbeatRadios()[Digit(*p.heartbeatMode)]);
    }
    c_.reconnectHourly->setChecked(p.reconnectHourly);
    c_.reconnectOnSilence->setChecked(p.reconnectOnSilence);
  }
}

void SettingsForm::ApplyParameterReply(const std::string& text, const std::string& sender) {
  // Only the selected board's own record: anyone on the LAN can send one, and the write that
  // follows goes to the selected board.
  auto selected = board_.SelectedAddress();
  // An empty sender never matches, even if the selection's address were empty too.
  if (!selected || sender.empty() || *selected != sender) return;
  if (auto decoded = DecodeParameterRecord(text)) ShowParameters(*decoded);
}

DeviceParameters SettingsForm::ReadParameters() const {
  DeviceParameters p;
  // Every box is read, written or not; the encoder decides which pieces the record carries.
  for (const FormFieldSpec& spec : kFormFields) p.*spec.piece = Gbk(Box(spec.field).FieldText());
  // The write checks ran first, so every choice below is made; the defaults are never sent.
  p.powerOnState = static_cast<PowerOnState>(std::max(0, CheckedIndex(PowerRadios())));
  p.customIdEnabled = c_.customIdCheck->isChecked();
  p.ipMode = AddressRadios()[Digit(IpMode::Static)]->isChecked() ? IpMode::Static : IpMode::Dynamic;
  p.workMode = CheckedWorkMode().value_or(WorkMode::TcpServer);
  const int heartbeat = CheckedIndex(HeartbeatRadios());
  p.heartbeatMode =
      heartbeat < 0 ? HeartbeatMode::Heartbeat : static_cast<HeartbeatMode>(heartbeat);
  p.reconnectHourly = c_.reconnectHourly->isChecked();
  p.reconnectOnSilence = c_.reconnectOnSilence->isChecked();
  return p;
}

void SettingsForm::ClearSettingsForm() {
  c_.pages->setCurrentIndex(kHomePage);
  CheckOnly(PowerRadios(), nullptr);
  c_.customIdCheck->setChecked(false);
  CheckOnly(AddressRadios(), nullptr);
  CheckOnly(ModeRadios(), nullptr);
  // The heartbeat set returns to its default rather than to no choice.
  CheckOnly(HeartbeatRadios(), DefaultHeartbeat());
  c_.reconnectHourly->setChecked(false);
  c_.reconnectOnSilence->setChecked(false);
  for (const FormFieldSpec& spec : kFormFields) Box(spec.field).SetFieldText(QString());
  c_.httpGetUrl->clear();
  c_.httpGetAnswer->clear();
}

std::optional<std::string> SettingsForm::DefaultStaticGateway() const {
  return GatewayForAddresses(host_.OwnIpv4Addresses());
}

void SettingsForm::OnWorkModeClicked(WorkMode mode) { ShowWorkMode(mode, /*fromRecord=*/false); }

void SettingsForm::OnDynamicIpClicked() { SetAddressBoxesEnabled(false); }

void SettingsForm::OnStaticIpClicked() {
  // Returning when the radio is not checked leaves the boxes and their texts as they are.
  if (!AddressRadios()[Digit(IpMode::Static)]->isChecked()) return;
  SetAddressBoxesEnabled(true);
  // Gateway and mask are filled only when the host's addresses yield a gateway, replacing whatever
  // was typed.
  if (auto gateway = DefaultStaticGateway()) {
    Box(FormField::Gateway).SetFieldText(QString::fromStdString(*gateway));
    Box(FormField::Netmask).SetFieldText(QStringLiteral("255.255.255.0"));
  }
}

void SettingsForm::OnCustomIdClicked() {
  const bool checked = c_.customIdCheck->isChecked();
  Box(FormField::CustomId).FieldWidget().setEnabled(checked);
  // Unchecking empties the box, so the empty-ID check cannot fire for a disabled box later.
  if (!checked) Box(FormField::CustomId).SetFieldText(QString());
}

SettingsSnapshot SettingsForm::Snapshot() const {
  SettingsSnapshot s;
  // Raw texts are taken here; encoding to GBK is left to the travel and size checks.
  for (const FormFieldSpec& spec : kFormFields) s[spec.field] = Box(spec.field).FieldText();
  s.rowSelected = board_.SelectedAddress().has_value();
  s.powerChosen = CheckedIndex(PowerRadios()) >= 0;
  s.customIdEnabled = c_.customIdCheck->isChecked();
  s.dynamicIp = AddressRadios()[Digit(IpMode::Dynamic)]->isChecked();
  s.staticIp = AddressRadios()[Digit(IpMode::Static)]->isChecked();
  s.workMode = CheckedWorkMode();
  return s;
}

void SettingsForm::EnsureHeartbeatChosen() {
  if (CheckedIndex(HeartbeatRadios()) < 0) CheckOnly(HeartbeatRadios(), DefaultHeartbeat());
}

}  // namespace quorvane
