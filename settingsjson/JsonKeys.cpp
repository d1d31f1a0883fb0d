/*
 * Finds a key repeated within one JSON object by scanning raw bytes, which a parser would silently
 * merge. The scan keeps a stack of open objects and arrays, each object with the set of keys seen
 * so far. ReadString decodes each string so that keys are compared after their escapes are
 * resolved.
 */
#include "settingsjson/JsonKeys.h"

#include <set>
#include <vector>

namespace quorvane {

namespace {

// A string's value from just after its opening quote; at ends just after the closing quote.
QString ReadString(const QByteArray& json, qsizetype& at) {
  QString value;
  qsizetype run = at;
  // Unescaped runs are copied whole; flush appends the run from its start up to the current
  // position.
  auto flush = [&] { value += QString::fromUtf8(json.mid(run, at - run)); };
  while (at < json.size() && json[at] != '"') {
    if (json[at] != '\\') {
      ++at;
      continue;
    }
    // The run before the escape is saved first, so the decoded character lands in order: for a\nb,
    // "a" is appended, then a newline, and the run restarts at "b".
    flush();
    const char escaped = at + 1 < json.size() ? json[at + 1] : '\0';
    at += 2;
    switch (escaped) {
      case 'b': value += u'\b'; break;
      case 'f': value += u'\f'; break;
      case 'n': value += u'\n'; break;
      case 'r': value += u'\r'; break;
      case 't': value += u'\t'; break;
      case 'u':
        // A surrogate pair arrives as two escapes, each one UTF-16 unit: appended as they come.
        value += QChar(static_cast<char16_t>(json.mid(at, 4).toUInt(nullptr, 16)));
        at += 4;
        break;
      default: value += QChar::fromLatin1(escaped); break;  // " \ /
    }
    run = at;
  }
  flush();
  // Steps past the closing quote so the caller resumes at the next token.
  ++at;
  return value;
}

}  // namespace

std::optional<QString> FirstRepeatedKey(const QByteArray& json) {
  struct Level {
    bool object;
    std::set<QString> keys;
  };
  std::vector<Level> levels;
  bool keyNext = false;
  for (qsizetype at = 0; at < json.size();) {
    const char c = json[at];
    if (c == '"') {
      ++at;
      const QString text = ReadString(json, at);
      // A string counts as a key only right after an opening brace or a comma inside an object;
      // after its key is read, the value string that follows is not.
      if (keyNext && !levels.empty() && levels.back().object) {
        if (!levels.back().keys.insert(text).second) return text;
      }
      keyNext = false;
      continue;
    }
    if (c == '{' || c == '[') {
      levels.push_back({c == '{', {}});
      // Arrays hold no keys, so their level records false and later commas there set no key flag.
      keyNext = c == '{';
    } else if (c == '}' || c == ']') {
      if (!levels.empty()) levels.pop_back();
      keyNext = false;
    } else if (c == ',') {
      keyNext = !levels.empty() && levels.back().object;
    }
    ++at;
  }
  return std::nullopt;
}

}  // namespace quorvane
