/*
 * Parsing is recursive descent over one string: parse hands a shared cursor, at, to parseValue,
 * which calls itself for nested arrays and objects, and each helper leaves the cursor just past
 * what it consumed. The result is a tree of values that own their children. Callers walk it with
 * operator[] and the typed accessors, which throw on a type mismatch instead of returning a
 * default.
 */
#pragma once
// Reads the state dump back in tests: a small JSON parser, strict enough to catch a broken dump.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// type_ decides which storage member is meaningful; the others keep their defaults. A
// default-constructed Json is null.
class Json {
 public:
  enum class Type { Null, Bool, Number, String, Array, Object };

  static Json parse(const std::string& text) {
    size_t at = 0;
    Json v = parseValue(text, at);
    // White space may follow the value, nothing else: "1 2" leaves at on 2, short of the size 3,
    // and throws.
    skipSpace(text, at);
    if (at != text.size()) throw std::runtime_error("JSON: text after the value at " + std::to_string(at));
    return v;
  }

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  bool asBool() const { expect(Type::Bool); return bool_; }
  // The cast drops the fraction, so 2.9 gives 2.
  std::int64_t asInt() const { expect(Type::Number); return static_cast<std::int64_t>(number_); }
  const std::string& asString() const { expect(Type::String); return string_; }
  // Scalars and null report 0, because their object_ stays empty.
  size_t size() const { return type_ == Type::Array ? array_.size() : object_.size(); }
  const Json& operator[](size_t i) const { expect(Type::Array); return array_.at(i); }
  const Json& operator[](const std::string& key) const {
    expect(Type::Object);
    auto it = object_.find(key);
    if (it == object_.end()) throw std::runtime_error("JSON: no field " + key);
    return it->second;
  }
  // A value that is not an object gives false rather than an exception, so an optional field can
  // be tested before operator[] would throw.
  bool has(const std::string& key) const { return type_ == Type::Object && object_.count(key); }
  const std::vector<Json>& items() const { expect(Type::Array); return array_; }

 private:
  void expect(Type t) const {
    if (type_ != t) throw std::runtime_error("JSON: value of another type");
  }
  static void skipSpace(const std::string& s, size_t& at) {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\n' || s[at] == '\r' || s[at] == '\t')) ++at;
  }
  static void need(const std::string& s, size_t& at, char c) {
    skipSpace(s, at);
    if (at >= s.size() || s[at] != c) throw std::runtime_error(std::string("JSON: expected ") + c + " at " + std::to_string(at));
    ++at;
  }
  static std::string parseString(const std::string& s, size_t& at) {
    need(s, at, '"');
    std::string out;
    while (at < s.size() && s[at] != '"') {
      char c = s[at++];
      if (static_cast<unsigned char>(c) < 0x20) throw std::runtime_error("JSON: raw control character");
      if (c != '\\') {
        out += c;
        continue;
      }
      // at() throws std::out_of_range when the text ends right after the backslash.
      char e = s.at(at++);
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          unsigned code = std::stoul(s.substr(at, 4), nullptr, 16);
          at += 4;
          if (code < 0x80) out += static_cast<char>(code);
          else throw std::runtime_error("JSON: only ASCII escapes expected");
          break;
        }
        // The escaped character stands for itself, which covers the quote, the backslash and the
        // slash.
        default: out += e;
      }
    }
    need(s, at, '"');
    return out;
  }
  static Json parseValue(const std::string& s, size_t& at) {
    skipSpace(s, at);
    if (at >= s.size()) throw std::runtime_error("JSON: unexpected end");
    Json v;
    char c = s[at];
    if (c == '{') {
      v.type_ = Type::Object;
      ++at;
      skipSpace(s, at);
      // The empty object has to be caught here, since the loop demands a key on each pass; that is
      // also why {"a":1,} throws.
      if (s[at] == '}') { ++at; return v; }
      for (;;) {
        std::string key = parseString(s, at);
        need(s, at, ':');
        // A repeated key keeps its last value.
        v.object_[key] = parseValue(s, at);
        skipSpace(s, at);
        if (s.at(at) == ',') { ++at; continue; }
        need(s, at, '}');
        return v;
      }
    }
    if (c == '[') {
      v.type_ = Type::Array;
      ++at;
      skipSpace(s, at);
      if (s[at] == ']') { ++at; return v; }
      for (;;) {
        v.array_.push_back(parseValue(s, at));
        skipSpace(s, at);
        if (s.at(at) == ',') { ++at; continue; }
        need(s, at, ']');
        return v;
      }
    }
    if (c == '"') {
      v.type_ = Type::String;
      v.string_ = parseString(s, at);
      return v;
    }
    // compare clips its range at the end of the text, so a shorter remainder simply fails to
    // match. Null needs no type_ set, being the default.
    if (s.compare(at, 4, "null") == 0) { at += 4; return v; }
    if (s.compare(at, 4, "true") == 0) { at += 4; v.type_ = Type::Bool; v.bool_ = true; return v; }
    if (s.compare(at, 5, "false") == 0) { at += 5; v.type_ = Type::Bool; return v; }
    // stod reports how much it consumed: for "-12," used is 3 and the cursor stops on the comma.
    // It throws std::invalid_argument if no number starts here, which is how [1,] fails.
    size_t used = 0;
    v.number_ = std::stod(s.substr(at, 32), &used);
    at += used;
    v.type_ = Type::Number;
    return v;
  }

  Type type_ = Type::Null;
  bool bool_ = false;
  double number_ = 0;
  std::string string_;
  std::vector<Json> array_;
  std::map<std::string, Json> object_;
};
