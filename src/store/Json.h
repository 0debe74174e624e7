#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// A small JSON writer: objects and arrays with commas placed for you, strings escaped. It
// appends to a string of its own, or to one the caller keeps (a trace line written every tick
// reuses its room, so writing allocates nothing once the string has grown to a line's size).
class JsonWriter {
 public:
  JsonWriter() : out_(own_) {}
  // Writes into `into`, emptied first.
  explicit JsonWriter(std::string& into) : out_(into) { out_.clear(); }
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  JsonWriter& key(std::string_view name);  // escaped
  // A name written in the program (a plain identifier, nothing to escape): copied as it is,
  // its length known when compiling.
  template <std::size_t N>
  JsonWriter& key(const char (&name)[N]) {
    char text[N + 6];  // `, "name": ` put together, then appended at once
    std::size_t at = 0;
    if (needComma_) {
      text[at++] = ',';
      text[at++] = ' ';
    }
    text[at++] = '"';
    std::memcpy(text + at, name, N - 1);
    at += N - 1;
    text[at++] = '"';
    text[at++] = ':';
    text[at++] = ' ';
    out_.append(text, at);
    needComma_ = false;
    return *this;
  }
  JsonWriter& value(std::int64_t n);
  JsonWriter& value(int n) { return value(static_cast<std::int64_t>(n)); }
  JsonWriter& value(bool b);
  JsonWriter& value(const char* s) { return value(std::string_view(s ? s : "")); }
  JsonWriter& value(const std::string& s) { return value(std::string_view(s)); }
  JsonWriter& value(std::string_view s);
  JsonWriter& null();

  const std::string& text() const { return out_; }

 private:
  void separate() {
    if (needComma_) out_.append(", ", 2);
  }
  std::string own_;
  std::string& out_;
  bool needComma_ = false;
};

std::string jsonEscaped(const std::string& s);
// Appends `s` escaped, without the quotes.
void appendJsonEscaped(std::string& out, std::string_view s);
