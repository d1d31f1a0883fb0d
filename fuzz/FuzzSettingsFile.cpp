// A settings file written by anyone: parsing holds, and what it accepts can be checked,
// encoded and written back to a file that parses to the same settings.
#include <cstddef>
#include <cstdint>

#include "settingsjson/JsonKeys.h"
#include "settingsjson/SettingsFile.h"
#include "settingsjson/SettingsJson.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  (void)FirstRepeatedKey(bytes);  // meant for valid JSON, but must hold on anything
  const SettingsResult file = ParseSettingsFile(bytes);
  if (!file) return 0;
  const DecodedParameters merged = Overlay(DecodedParameters{}, file->settings);
  (void)CheckSettings(SnapshotOf(merged));
  (void)EncodeParameterRecord(ParametersOf(merged));
  const SettingsResult again = ParseSettingsFile(SettingsFileText({}, file->settings));
  if (!again || again->settings != file->settings) __builtin_trap();
  return 0;
}
