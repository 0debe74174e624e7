/*
 * Finds out which instruments a MIDI file plays and builds a smaller soundfont holding just those.
 * instrumentsOf() walks the MIDI events into a TuneInstruments; cutSoundfont() follows that
 * selection down the font, from presets to instruments to samples, renumbering the links between
 * them as it goes. The result is a list of pieces in a CutSoundfont, some held in memory and some
 * pointing into the original file, which read() joins into one run of bytes. The order in which
 * pieces are added is their order in the new font, and must agree with the offsets and sizes
 * written into its headers. Anything the cutter cannot follow makes it return false instead of
 * guessing.
 */
#include "platform/sound/TuneFont.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace {
// MIDI files store their chunk lengths with the high byte first, unlike the RIFF numbers that
// get16() and get32() read.
unsigned read32be(const unsigned char* p) {
  return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | unsigned(p[3]);
}
// Seven bits per byte, high bits first, with the top bit set on all but the last: 0x81 0x48 gives
// (1 << 7) + 72 = 200. It stops after four bytes or at `end`, so `at` never passes `end` here.
unsigned readVarLength(const std::vector<unsigned char>& b, size_t& at, size_t end) {
  unsigned value = 0;
  for (int i = 0; i < 4 && at < end; ++i) {
    const unsigned char c = b[at++];
    value = (value << 7) | (c & 0x7F);
    if (!(c & 0x80)) break;
  }
  return value;
}
}  // namespace

// Walks every track's events (running status; meta and system events skipped).
TuneInstruments instrumentsOf(const std::vector<unsigned char>& b) {
  TuneInstruments use;
  if (b.size() < 14) return use.unusual = true, use;
  std::uint16_t chosen = 0;
  // The first chunk is skipped by its own stated length: with the usual 6 the tracks start at 8 +
  // 6 = 14.
  size_t at = 8 + size_t(read32be(&b[4]));
  while (at + 8 <= b.size()) {
    // A track that claims more than the file holds is cut off at the end of the file.
    const size_t end = std::min(b.size(), at + 8 + size_t(read32be(&b[at + 4])));
    const bool track = std::memcmp(&b[at], "MTrk", 4) == 0;
    size_t p = at + 8;
    at = end;
    if (!track) continue;
    unsigned char status = 0;
    while (p < end) {
      // The time before the event is read just to get past it: what is played matters here, not
      // when.
      readVarLength(b, p, end);
      if (p >= end) break;
      // A byte without the top bit is already data, and the event then reuses the status of the
      // one before it (running status).
      if (b[p] & 0x80) status = b[p++];
      if (status == 0xFF) {
        if (++p >= end) break;
        p += readVarLength(b, p, end);
        // Running status does not carry over a meta event. With the status at 0, a data byte
        // coming next falls to the last branch and marks the tune unusual.
        status = 0;
      } else if (status == 0xF0 || status == 0xF7) {
        use.unusual = true;  // may set up drum channels or banks
        p += readVarLength(b, p, end);
        status = 0;
      } else if (status >= 0x80 && p < end) {
        const unsigned kind = status & 0xF0, channel = status & 0x0F;
        auto& programs = use.programs[channel];
        if (kind == 0xC0) {
          chosen |= std::uint16_t(1u << channel);
          if (std::find(programs.begin(), programs.end(), b[p]) == programs.end()) programs.push_back(b[p]);
        }
        // A note-on with velocity 0 is a note-off, so it does not make the channel one that plays.
        if (kind == 0x90 && p + 1 < end && b[p + 1] > 0) {
          use.notes |= std::uint16_t(1u << channel);
          // Notes before any instrument is chosen play the first one, as after a reset.
          if (!(chosen & (1u << channel)) && std::find(programs.begin(), programs.end(), 0) == programs.end())
            programs.push_back(0);
        }
        // Controllers 0 and 32 are the two halves of a bank select. Selecting zero stays on the
        // default bank and needs no special care.
        if (kind == 0xB0 && p + 1 < end && (b[p] == 0 || b[p] == 32) && b[p + 1] != 0) use.unusual = true;
        // Program changes and channel pressure carry one data byte, the other channel messages
        // two.
        p += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
      } else {
        use.unusual = true;
        break;
      }
    }
  }
  return use;
}

namespace {
std::uint16_t get16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t get32(const unsigned char* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
void put16(std::vector<unsigned char>& o, unsigned v) {
  o.push_back(static_cast<unsigned char>(v));
  o.push_back(static_cast<unsigned char>(v >> 8));
}
void put32(std::vector<unsigned char>& o, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
// Overwrites a number in place, where put32() appends one.
void set32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Closes the file on whichever return cutSoundfont() takes. Each read seeks to an absolute offset
// first, so reads do not depend on one another, and a short read counts as a failure.
struct File {
  std::FILE* f = nullptr;
  ~File() {
    if (f) std::fclose(f);
  }
  bool read(long at, void* to, size_t n) {
    return std::fseek(f, at, SEEK_SET) == 0 && std::fread(to, 1, n, f) == n;
  }
};

// A chunk inside the file: where its data starts and how long it is.
struct Chunk {
  long at = -1;
  std::uint32_t size = 0;
};

// The chunks of one LIST, by id.
bool listChunks(File& file, long at, std::uint32_t size, std::map<std::string, Chunk>& chunks) {
  // Only the 8-byte chunk headers are read, so listing the sample data costs nothing however large
  // it is.
  const long end = at + long(size);
  while (at + 8 <= end) {
    unsigned char header[8];
    if (!file.read(at, header, 8)) return false;
    const std::uint32_t length = get32(header + 4);
    if (at + 8 + long(length) > end) return false;
    chunks[std::string(reinterpret_cast<char*>(header), 4)] = Chunk{at + 8, length};
    // Chunks start at even offsets and the pad byte is not counted in the length: a chunk at 100
    // with 5 bytes of data has them at 108, and the next chunk is at 114.
    at += 8 + long(length) + (length & 1);
  }
  return true;
}

// A table of fixed-size records kept as raw bytes. at() checks no range, so callers compare an
// index with count() first; `size` must be set before count() is called.
struct Records {
  std::vector<unsigned char> bytes;
  size_t size = 0;  // bytes per record
  size_t count() const { return bytes.size() / size; }
  const unsigned char* at(size_t i) const { return bytes.data() + i * size; }
};

// Fails on a missing chunk, a partly filled record or an empty table. That leaves at least one
// record, which cutLevel() relies on when it takes the last header.
bool readRecords(File& file, const std::map<std::string, Chunk>& chunks, const char* id, size_t size, Records& r) {
  auto found = chunks.find(id);
  if (found == chunks.end() || found->second.size % size != 0 || found->second.size / size < 1) return false;
  r.size = size;
  r.bytes.resize(found->second.size);
  return file.read(found->second.at, r.bytes.data(), r.bytes.size());
}

// The size field leaves out the pad byte, as listChunks() expects when reading.
void chunk(std::vector<unsigned char>& out, const char* id, const std::vector<unsigned char>& data) {
  out.insert(out.end(), id, id + 4);
  put32(out, std::uint32_t(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() & 1) out.push_back(0);
}

// One level of the preset data: headers (each with the index of its first bag, the last
// header closing the list), bags (first generator and modulator), modulators, generators. Keeps
// the headers `keep` names, renumbering what their generators of kind `link` point at through
// `linkMap`.
struct Level {
  Records headers, bags, mods, gens;
  size_t headerBag = 0;  // where the bag index sits in a header
};

// `out` receives headers, bags, modulators and generators, in that order. New indices are simply
// the number of records already written, so each must be taken before the records it points at are
// appended. The numbers in `keep` must lie below the closing header, because the header after each
// one is read too.
bool cutLevel(const Level& in, const std::vector<size_t>& keep, unsigned link, const std::map<unsigned, unsigned>& linkMap,
              std::vector<unsigned char> out[4]) {
  const size_t headers = in.headers.count();
  // Each range ends where the next record's begins, so indices that went backwards would give a
  // negative length below.
  for (size_t n = 0; n + 1 < headers; ++n)
    if (get16(in.headers.at(n) + in.headerBag) > get16(in.headers.at(n + 1) + in.headerBag)) return false;
  for (size_t n = 0; n + 1 < in.bags.count(); ++n)
    if (get16(in.bags.at(n)) > get16(in.bags.at(n + 1)) || get16(in.bags.at(n) + 2) > get16(in.bags.at(n + 1) + 2))
      return false;
  for (size_t h : keep) {
    std::vector<unsigned char> header(in.headers.at(h), in.headers.at(h) + in.headers.size);
    header[in.headerBag] = static_cast<unsigned char>(out[1].size() / 4);
    header[in.headerBag + 1] = static_cast<unsigned char>((out[1].size() / 4) >> 8);
    if (out[1].size() / 4 > 0xFFFF) return false;
    out[0].insert(out[0].end(), header.begin(), header.end());
    const unsigned firstBag = get16(in.headers.at(h) + in.headerBag), endBag = get16(in.headers.at(h + 1) + in.headerBag);
    if (endBag >= in.bags.count()) return false;
    for (unsigned bag = firstBag; bag < endBag; ++bag) {
      // If the bags so far brought 3 and 5 generators, this one starts at generator 8.
      put16(out[1], unsigned(out[3].size() / 4));
      put16(out[1], unsigned(out[2].size() / 10));
      const unsigned g0 = get16(in.bags.at(bag)), g1 = get16(in.bags.at(bag + 1));
      const unsigned m0 = get16(in.bags.at(bag) + 2), m1 = get16(in.bags.at(bag + 1) + 2);
      // With the indices known to rise, checking the ends of both ranges covers their starts as
      // well.
      if (g1 > in.gens.count() || m1 > in.mods.count()) return false;
      out[2].insert(out[2].end(), in.mods.at(m0), in.mods.at(m0) + 10 * (m1 - m0));
      for (unsigned g = g0; g < g1; ++g) {
        const unsigned char* gen = in.gens.at(g);
        unsigned amount = get16(gen + 2);
        // Only the link to the level below changes its number; other generators and all modulators
        // are copied as they are.
        if (get16(gen) == link) {
          auto mapped = linkMap.find(amount);
          if (mapped == linkMap.end()) return false;
          amount = mapped->second;
        }
        put16(out[3], get16(gen));
        put16(out[3], amount);
      }
    }
  }
  // The closing records.
  std::vector<unsigned char> last(in.headers.at(headers - 1), in.headers.at(headers - 1) + in.headers.size);
  // The closing header and closing bag hold the totals, which is how a reader finds the end of the
  // last kept header and bag.
  last[in.headerBag] = static_cast<unsigned char>(out[1].size() / 4);
  last[in.headerBag + 1] = static_cast<unsigned char>((out[1].size() / 4) >> 8);
  out[0].insert(out[0].end(), last.begin(), last.end());
  put16(out[1], unsigned(out[3].size() / 4));
  put16(out[1], unsigned(out[2].size() / 10));
  out[2].insert(out[2].end(), 10, 0);
  out[3].insert(out[3].end(), 4, 0);
  // The counts include the closing record, so at most 0x10000 records means a highest index of
  // 0xFFFF, the largest a bag can store.
  return out[3].size() / 4 <= 0x10000 && out[2].size() / 10 <= 0x10000;
}

// What the headers' generators of kind `link` point at, in the order of the file.
std::set<unsigned> linkedFrom(const Level& level, const std::vector<size_t>& headers, unsigned link) {
  // This runs before cutLevel() has checked the indices, so the loops bound themselves by the
  // table sizes. The set drops duplicates and sorts, which fixes the new numbering.
  std::set<unsigned> linked;
  for (size_t h : headers)
    for (unsigned bag = get16(level.headers.at(h) + level.headerBag); bag < get16(level.headers.at(h + 1) + level.headerBag) &&
                                                                      bag + 1 < level.bags.count();
         ++bag)
      for (unsigned g = get16(level.bags.at(bag)); g < get16(level.bags.at(bag + 1)) && g < level.gens.count(); ++g)
        if (get16(level.gens.at(g)) == link) linked.insert(get16(level.gens.at(g) + 2));
  return linked;
}
}  // namespace

CutSoundfont::~CutSoundfont() {
  if (fd_ >= 0) ::close(fd_);
}

// A negative `fileOffset` means bytes kept in memory, and there a null `bytes` stands for `length`
// zeros.
void CutSoundfont::add(std::int64_t fileOffset, const unsigned char* bytes, std::uint64_t length) {
  if (length == 0) return;
  // Each piece starts where the last one ended, so the list is sorted and has no gaps; read()
  // needs both for its search.
  Piece piece{size_, length, fileOffset, memory_.size()};
  if (fileOffset < 0) {
    if (bytes) memory_.insert(memory_.end(), bytes, bytes + length);
    else memory_.insert(memory_.end(), length, 0);
  }
  pieces_.push_back(piece);
  size_ += length;
}

bool CutSoundfont::read(std::uint64_t offset, void* to, std::uint64_t count) const {
  // Written as a subtraction so that a huge `count` cannot wrap around and pass.
  if (offset > size_ || count > size_ - offset) return false;
  auto* out = static_cast<unsigned char*>(to);
  // Finds the first piece starting after `offset`; the one before it holds the byte. With pieces
  // at 0, 100 and 300, offset 120 finds the one at 300 and steps back to 100, 20 bytes inside.
  auto piece = std::upper_bound(pieces_.begin(), pieces_.end(), offset,
                                [](std::uint64_t at, const Piece& p) { return at < p.at; });
  if (piece == pieces_.begin()) return count == 0;
  --piece;
  while (count > 0 && piece != pieces_.end()) {
    const std::uint64_t inside = offset - piece->at, n = std::min(count, piece->length - inside);
    if (piece->fileOffset < 0) {
      std::memcpy(out, memory_.data() + piece->memoryOffset + inside, n);
    } else {
      std::uint64_t done = 0;
      while (done < n) {
        // pread may deliver less than asked, hence the loop. It takes its own offset and leaves
        // the descriptor's position alone.
        const ssize_t got = ::pread(fd_, out + done, n - done, off_t(piece->fileOffset + std::int64_t(inside + done)));
        if (got <= 0) return false;
        done += std::uint64_t(got);
      }
    }
    out += n;
    offset += n;
    count -= n;
    ++piece;
  }
  return count == 0;
}

// Expects a fresh `out`, since pieces are appended to what it holds. Everything is checked and
// laid out first, and `out` is not touched until the source is opened at the end.
bool cutSoundfont(const std::string& path, const TuneInstruments& use, CutSoundfont& out) {
  constexpr unsigned InstrumentGen = 41, SampleGen = 53;
  constexpr size_t GuardPoints = 46;  // zero points every sample is followed by
  if (use.unusual) return false;
  File file;
  file.f = std::fopen(path.c_str(), "rb");
  if (!file.f) return false;
  unsigned char riff[12];
  if (!file.read(0, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "sfbk", 4) != 0) return false;
  std::map<std::string, Chunk> top, info, sdta, pdta;
  // The top level holds three LISTs: INFO, sdta, pdta.
  long at = 12;
  // The RIFF size does not count the 8 bytes of id and size in front of it.
  const long end = 8 + long(get32(riff + 4));
  while (at + 12 <= end) {
    unsigned char header[12];
    if (!file.read(at, header, 12)) return false;
    const std::uint32_t length = get32(header + 4);
    // A list's length includes its 4-byte type. For a list at 12 with length 104, the contents
    // start at 24 and are 100 bytes long, and the next chunk is at 124.
    if (std::memcmp(header, "LIST", 4) == 0 && length >= 4)
      top[std::string(reinterpret_cast<char*>(header + 8), 4)] = Chunk{at + 12, length - 4};
    at += 8 + long(length) + (length & 1);
  }
  if (!top.count("INFO") || !top.count("sdta") || !top.count("pdta")) return false;
  if (!listChunks(file, top["sdta"].at, top["sdta"].size, sdta) || !listChunks(file, top["pdta"].at, top["pdta"].size, pdta))
    return false;
  if (!sdta.count("smpl") || sdta.count("sm24")) return false;
  Level presets, instruments;
  Records samples;
  // A preset header has a 20-byte name and two 16-bit numbers, program and bank, before its bag
  // index; an instrument header has just the name.
  presets.headerBag = 24;
  instruments.headerBag = 20;
  if (!readRecords(file, pdta, "phdr", 38, presets.headers) || !readRecords(file, pdta, "pbag", 4, presets.bags) ||
      !readRecords(file, pdta, "pmod", 10, presets.mods) || !readRecords(file, pdta, "pgen", 4, presets.gens) ||
      !readRecords(file, pdta, "inst", 22, instruments.headers) || !readRecords(file, pdta, "ibag", 4, instruments.bags) ||
      !readRecords(file, pdta, "imod", 10, instruments.mods) || !readRecords(file, pdta, "igen", 4, instruments.gens) ||
      !readRecords(file, pdta, "shdr", 46, samples))
    return false;

  // The presets the tune selects, each of which must be there.
  std::vector<size_t> keptPresets;
  // Programs chosen on a channel that plays no notes are left out.
  for (int channel = 0; channel < 16; ++channel) {
    if (!(use.notes & (1u << channel))) continue;
    const unsigned bank = channel == 9 ? 128 : 0;
    for (unsigned program : use.programs[channel]) {
      bool found = false;
      // The last header closes the list and is no preset, so the search stops before it.
      for (size_t p = 0; p + 1 < presets.headers.count(); ++p)
        if (get16(presets.headers.at(p) + 20) == program && get16(presets.headers.at(p) + 22) == bank) {
          // Channels sharing a program share one copy of the preset.
          if (std::find(keptPresets.begin(), keptPresets.end(), p) == keptPresets.end()) keptPresets.push_back(p);
          found = true;
          break;
        }
      if (!found) return false;
    }
  }
  std::sort(keptPresets.begin(), keptPresets.end());
  std::map<unsigned, unsigned> instrumentMap, sampleMap;
  std::vector<size_t> keptInstruments;
  for (unsigned i : linkedFrom(presets, keptPresets, InstrumentGen)) {
    // Also refuses the closing record, so that the header after each kept instrument exists.
    if (i + 1 >= instruments.headers.count()) return false;
    // The set is walked in rising order, so instruments 3, 7 and 12 become 0, 1 and 2.
    instrumentMap[i] = unsigned(keptInstruments.size());
    keptInstruments.push_back(i);
  }
  std::set<unsigned> keptSamples = linkedFrom(instruments, keptInstruments, SampleGen);
  for (unsigned s : keptSamples) {
    if (s + 1 >= samples.count() || (get16(samples.at(s) + 44) & 0x8000)) return false;  // ROM samples
  }
  unsigned n = 0;
  for (unsigned s : keptSamples) sampleMap[s] = n++;

  std::vector<unsigned char> p[4], i[4], shdr;
  if (!cutLevel(presets, keptPresets, InstrumentGen, instrumentMap, p) ||
      !cutLevel(instruments, keptInstruments, SampleGen, sampleMap, i))
    return false;
  const Chunk data = sdta["smpl"];
  // Sample positions count 16-bit points, not bytes.
  const std::uint32_t points = data.size / 2;
  // `fileAt`, `copied` and `zeros` are all in bytes, ready for add().
  struct Span { long fileAt; std::uint32_t copied, zeros; };
  std::vector<Span> spans;
  std::uint64_t smplBytes = 0;
  for (unsigned s : keptSamples) {
    std::vector<unsigned char> header(samples.at(s), samples.at(s) + 46);
    const std::uint32_t start = get32(&header[20]), stop = get32(&header[24]);
    if (start > stop || stop > points) return false;
    const std::uint32_t from = std::uint32_t(smplBytes / 2);
    // The guard points are taken from the file as far as it has them, and zeros fill in past its
    // end. With 1000 points in the file and a sample from 900 to 980, 100 points are copied and 26
    // zeros added, making 80 + 46 = 126.
    const std::uint32_t copied = std::min<std::uint32_t>(points, stop + std::uint32_t(GuardPoints)) - start;
    const std::uint32_t length = stop - start + std::uint32_t(GuardPoints);
    spans.push_back(Span{data.at + long(start) * 2, copied * 2, (length - copied) * 2});
    smplBytes += std::uint64_t(length) * 2;
    // Start, end, loop start and loop end all move by the same distance: a sample moved from 900
    // to 400 takes its loop start from 910 to 410. Unsigned wrap-around keeps this right when the
    // sample moves down.
    for (int field = 20; field <= 32; field += 4) set32(&header[size_t(field)], get32(&header[size_t(field)]) - start + from);
    // Bytes 42 and 43 name the linked sample, such as the other side of a stereo pair. It gets its
    // new number, or 0 when that sample is not kept.
    auto link = sampleMap.find(get16(&header[42]));
    header[42] = static_cast<unsigned char>(link != sampleMap.end() ? link->second : 0);
    header[43] = static_cast<unsigned char>(link != sampleMap.end() ? link->second >> 8 : 0);
    shdr.insert(shdr.end(), header.begin(), header.end());
  }
  shdr.insert(shdr.end(), samples.at(samples.count() - 1), samples.at(samples.count() - 1) + 46);
  if (smplBytes > 0xFFFFFF00u) return false;

  std::vector<unsigned char> infoList = {'I', 'N', 'F', 'O'};
  infoList.resize(4 + top["INFO"].size);
  if (!file.read(top["INFO"].at, infoList.data() + 4, top["INFO"].size)) return false;
  std::vector<unsigned char> pdtaList = {'p', 'd', 't', 'a'};
  // The ids follow the order in which cutLevel() fills its four outputs.
  const char* ids[] = {"phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen"};
  for (int k = 0; k < 4; ++k) chunk(pdtaList, ids[k], p[k]);
  for (int k = 0; k < 4; ++k) chunk(pdtaList, ids[4 + k], i[k]);
  chunk(pdtaList, "shdr", shdr);
  std::vector<unsigned char> infoChunk;
  chunk(infoChunk, "LIST", infoList);
  std::vector<unsigned char> pdtaChunk;
  chunk(pdtaChunk, "LIST", pdtaList);
  // 4 bytes for the list type and 8 for the smpl header: 252 bytes of samples make a list of 264.
  // Samples are whole 16-bit points, so no pad byte is ever needed.
  const std::uint64_t sdtaListBytes = 4 + 8 + smplBytes;
  const std::uint64_t body = 4 + infoChunk.size() + 8 + sdtaListBytes + pdtaChunk.size();
  std::vector<unsigned char> head = {'R', 'I', 'F', 'F'};
  put32(head, std::uint32_t(body));
  head.insert(head.end(), {'s', 'f', 'b', 'k'});
  head.insert(head.end(), infoChunk.begin(), infoChunk.end());
  head.insert(head.end(), {'L', 'I', 'S', 'T'});
  put32(head, std::uint32_t(sdtaListBytes));
  head.insert(head.end(), {'s', 'd', 't', 'a', 's', 'm', 'p', 'l'});
  put32(head, std::uint32_t(smplBytes));

  // `file` closes when this function returns, so the cut font opens a descriptor of its own for
  // later reads; its destructor closes it.
  out.fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (out.fd_ < 0) return false;
  out.source_ = path;
  out.add(-1, head.data(), head.size());
  // The spans go in the order their new start positions were handed out, or the sample headers
  // would point at the wrong data.
  for (const Span& span : spans) {
    out.add(span.fileAt, nullptr, span.copied);
    out.add(-1, nullptr, span.zeros);
  }
  out.add(-1, pdtaChunk.data(), pdtaChunk.size());
  return true;
}
