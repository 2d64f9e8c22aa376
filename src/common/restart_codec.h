// Encoding of the restart file's items and records. Every record is framed by
// its byte count as a 4-byte little-endian integer before and after its data;
// a record longer than the largest frame is split into subrecords whose
// leading count is negated when another follows and whose trailing count is
// negated when it continues an earlier one. Integers are 4 bytes, reals 8,
// logicals 4 (-1 true, 0 false; a reader takes any odd value as true).
// Every record's data carry a CRC-32 (the polynomial of zlib and PNG), kept in
// the checksum record at the end of the file.
#pragma once

#include <array>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "common/array.h"

namespace tv {

static_assert(std::endian::native == std::endian::little, "the restart file is little-endian");

constexpr int64_t RESTART_LARGEST_FRAME = 2147483639;

namespace detail {
// The CRC-32 tables of the slicing-by-8 form: table 0 is the bytewise table,
// table k the remainder of a byte followed by k zero bytes.
constexpr std::array<std::array<uint32_t, 256>, 8> crc32_tables() {
  std::array<std::array<uint32_t, 256>, 8> t{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][n] = c;
  }
  for (std::size_t k = 1; k < 8; ++k)
    for (std::size_t n = 0; n < 256; ++n) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFFu];
  return t;
}
inline constexpr std::array<std::array<uint32_t, 256>, 8> CRC32_TABLES = crc32_tables();
inline uint32_t load_le32(const unsigned char* b) {
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}
}  // namespace detail

// Continue the CRC-32 `crc` (0 to begin) over n bytes at p: eight bytes a
// step through the sliced tables, the rest a byte at a time; the value is
// that of the bytewise definition.
inline uint32_t restart_crc32(uint32_t crc, const char* p, int64_t n) {
  const auto& t = detail::CRC32_TABLES;
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  uint32_t c = ~crc;
  for (; n >= 8; n -= 8, b += 8) {
    const uint32_t lo = detail::load_le32(b) ^ c;
    const uint32_t hi = detail::load_le32(b + 4);
    c = t[7][lo & 0xFFu] ^ t[6][(lo >> 8) & 0xFFu] ^ t[5][(lo >> 16) & 0xFFu] ^ t[4][lo >> 24] ^
        t[3][hi & 0xFFu] ^ t[2][(hi >> 8) & 0xFFu] ^ t[1][(hi >> 16) & 0xFFu] ^ t[0][hi >> 24];
  }
  for (; n > 0; --n, ++b) c = t[0][(c ^ *b) & 0xFFu] ^ (c >> 8);
  return ~c;
}

// Bytes of one element in the file.
template <class T>
constexpr int64_t restart_element_bytes() {
  if constexpr (std::is_same_v<T, bool>)
    return 4;
  else
    return static_cast<int64_t>(sizeof(T));
}

template <class T>
int64_t restart_item_bytes(const T&) {
  return restart_element_bytes<T>();
}
template <class T, int N>
int64_t restart_item_bytes(const Array<T, N>& a) {
  return a.size() * restart_element_bytes<T>();
}

// Append the encoding of one element or one whole array.
template <class T>
void restart_encode(std::vector<char>& out, const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    const int32_t e = v ? -1 : 0;
    const char* p = reinterpret_cast<const char*>(&e);
    out.insert(out.end(), p, p + 4);
  } else {
    const char* p = reinterpret_cast<const char*>(&v);
    out.insert(out.end(), p, p + sizeof(T));
  }
}
template <class T, int N>
void restart_encode(std::vector<char>& out, const Array<T, N>& a) {
  for (int64_t n = 0; n < a.size(); ++n) restart_encode(out, a.data()[n]);
}

// Decode one element or one whole array from bytes at p; returns the bytes used.
template <class T>
int64_t restart_decode(const char* p, T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    int32_t e = 0;
    std::memcpy(&e, p, 4);
    v = (e & 1) != 0;
    return 4;
  } else {
    std::memcpy(&v, p, sizeof(T));
    return static_cast<int64_t>(sizeof(T));
  }
}
template <class T, int N>
int64_t restart_decode(const char* p, Array<T, N>& a) {
  int64_t used = 0;
  for (int64_t n = 0; n < a.size(); ++n) used += restart_decode(p + used, a.data()[n]);
  return used;
}

}  // namespace tv
