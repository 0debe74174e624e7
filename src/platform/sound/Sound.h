#pragma once
#include <string>

// Wave effects: one at a time, a new one cuts off the one playing, a missing file is silent.
// Every effect goes through playEffect with the game's own file name (".\wav\crush2.wav").
void playEffect(const char* gameName);
void stopEffects();

// The names (without folder) of the effects started since the last takeEffectLog, in order.
// Kept in a fixed buffer: recording allocates nothing.
class EffectLog {
 public:
  static constexpr int Capacity = 64;
  int count() const { return count_; }
  const char* at(int i) const { return names_[i]; }
  void add(const char* baseName) { if (count_ < Capacity) names_[count_++] = baseName; }
  void clear() { count_ = 0; }

 private:
  const char* names_[Capacity] = {};
  int count_ = 0;
};
EffectLog& effectLog();

// Where effects go. The default back end is silent; the SDL back end plays them.
class EffectBackend {
 public:
  virtual ~EffectBackend() = default;
  virtual void play(const std::string& path) = 0;
  virtual void stop() = 0;
};
void setEffectBackend(EffectBackend* backend);  // null: silent
