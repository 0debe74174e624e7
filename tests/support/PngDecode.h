#pragma once
// Reads back the PNG files the game writes (8-bit RGB or RGBA, not interlaced, any filter),
// so tests can compare their pixels. Not a general decoder.
#include <cstdint>
#include <string>
#include <vector>

struct DecodedPng {
  int width = 0, height = 0;
  bool alpha = false;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB (alpha 0xFF for RGB files)
  std::string error;                  // empty when the file decoded
};

DecodedPng decodePng(const std::vector<unsigned char>& file);
