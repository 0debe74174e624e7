#pragma once
#include <cstdint>
#include <string>

// A small JSON writer: objects and arrays with commas placed for you, strings escaped.
class JsonWriter {
 public:
  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  JsonWriter& key(const char* name);
  JsonWriter& value(std::int64_t n);
  JsonWriter& value(int n) { return value(static_cast<std::int64_t>(n)); }
  JsonWriter& value(bool b);
  JsonWriter& value(const char* s);
  JsonWriter& value(const std::string& s) { return value(s.c_str()); }
  JsonWriter& null();

  const std::string& text() const { return out_; }

 private:
  void separate();
  std::string out_;
  bool needComma_ = false;
};

std::string jsonEscaped(const std::string& s);
