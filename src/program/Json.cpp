/*
 * Builds JSON text by appending to one string, in the order of the calls. A single flag,
 * needComma_, records whether the next item needs a comma before it: opening a container or
 * writing a key clears it, and finishing a value or container sets it. Nesting is not tracked, so
 * the caller must pair begins with ends and give each key one value.
 */
#include "program/Json.h"

#include <cstdio>

std::string jsonEscaped(const std::string& s) {
  std::string out;
  out.reserve(s.size() + 2);
  // Unsigned, so that bytes of UTF-8 from 0x80 up do not turn negative and pass the test for
  // control characters.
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
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);  // UTF-8 passes through as it is
        }
    }
  }
  return out;
}

void JsonWriter::separate() {
  if (needComma_) out_ += ", ";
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

// Clearing the flag keeps the comma out between key and value: keys a and b with 1 and 2 give "a":
// 1, "b": 2.
JsonWriter& JsonWriter::key(const char* name) {
  separate();
  out_ += '"';
  out_ += jsonEscaped(name);
  out_ += "\": ";
  needComma_ = false;
  return *this;
}

JsonWriter& JsonWriter::value(std::int64_t n) {
  separate();
  out_ += std::to_string(n);
  needComma_ = true;
  return *this;
}

JsonWriter& JsonWriter::value(bool b) {
  separate();
  out_ += b ? "true" : "false";
  needComma_ = true;
  return *this;
}

JsonWriter& JsonWriter::value(const char* s) {
  separate();
  out_ += '"';
  out_ += jsonEscaped(s ? s : "");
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
