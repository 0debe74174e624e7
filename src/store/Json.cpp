/*
 * Builds JSON by appending to one string, with a single flag, needComma_, deciding where commas
 * go. A value or a closing bracket sets the flag; a key or an opening bracket clears it. Nesting
 * is not tracked, so the caller must pair each begin with its end and follow each key with one
 * value.
 */
#include "store/Json.h"

#include <charconv>

namespace {
bool needsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }
}  // namespace

void appendJsonEscaped(std::string& out, std::string_view s) {
  static constexpr char Hex[] = "0123456789abcdef";
  // Names and states need no escapes: the plain run goes in at once.
  std::size_t plain = 0;
  while (plain < s.size() && !needsEscape(static_cast<unsigned char>(s[plain]))) ++plain;
  out.append(s.data(), plain);
  s.remove_prefix(plain);
  // Read as unsigned, so UTF-8 bytes from 0x80 up do not turn negative and pass for control
  // characters.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          const char escape[] = {'\\', 'u', '0', '0', Hex[c >> 4], Hex[c & 15]};
          out.append(escape, sizeof escape);
        } else {
          out += static_cast<char>(c);  // UTF-8 passes through as it is
        }
    }
  }
}

std::string jsonEscaped(const std::string& s) {
  std::string out;
  out.reserve(s.size() + 2);
  appendJsonEscaped(out, s);
  return out;
}

JsonWriter& JsonWriter::beginObject() {
  separate();
  out_ += '{';
  needComma_ = false;
  return *this;
}

JsonWriter& JsonWriter::endObject() {
  out_ += '}';
  needComma_ = true;
  return *this;
}

JsonWriter& JsonWriter::beginArray() {
  separate();
  out_ += '[';
  needComma_ = false;
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  out_ += ']';
  needComma_ = true;
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  separate();
  out_ += '"';
  appendJsonEscaped(out_, name);
  out_.append("\": ", 3);
  // The value must follow the colon directly, without a comma.
  needComma_ = false;
  return *this;
}

JsonWriter& JsonWriter::value(std::int64_t n) {
  // Two characters for the comma and space leave 24; the longest number, -9223372036854775808,
  // takes 20.
  char text[26];  // the comma and the digits, appended at once
  char* at = text;
  if (needComma_) {
    *at++ = ',';
    *at++ = ' ';
  }
  const auto [end, ec] = std::to_chars(at, text + sizeof text, n);
  (void)ec;  // 24 characters hold any 64-bit number
  out_.append(text, end);
  // beginArray(), value(1), value(2), endArray() gives [1, 2]: the first value finds the flag
  // clear, the second finds it set.
  needComma_ = true;
  return *this;
}

JsonWriter& JsonWriter::value(bool b) {
  separate();
  out_ += b ? "true" : "false";
  needComma_ = true;
  return *this;
}

JsonWriter& JsonWriter::value(std::string_view s) {
  separate();
  out_ += '"';
  appendJsonEscaped(out_, s);
  out_ += '"';
  needComma_ = true;
  return *this;
}

JsonWriter& JsonWriter::null() {
  separate();
  out_ += "null";
  needComma_ = true;
  return *this;
}
