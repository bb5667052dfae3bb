// What the bytes of a text are: runs of ASCII, UTF-8 characters. The one
// statement of each, for the decoders of sources, the Windows-1251 table and
// codec, the markers' foreign forms and the command line's arguments.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define KKM_TEXT_BYTES_SSE2 1
#endif
// SSSE3 (a byte shuffle) is asked of the processor when the program runs.
#if defined(KKM_TEXT_BYTES_SSE2) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <tmmintrin.h>
#define KKM_TEXT_BYTES_SSSE3 1
#endif

namespace kkm {

// ASCII is scanned eight bytes at a time: a group without a byte from 0x80
// up is ASCII whole.
inline constexpr std::size_t AsciiGroup = 8;

namespace detail {
inline constexpr std::uint64_t HighBits = 0x8080808080808080u;

inline std::uint64_t LoadGroup(const char* p) noexcept {
    std::uint64_t group = 0;
    std::memcpy(&group, p, AsciiGroup);
    return group;
}

// How many bytes a group starts with that are ASCII, given its bytes'
// high bits (not all clear): the first byte in memory is the lowest on a
// little-endian processor.
inline std::size_t AsciiBytesBefore(std::uint64_t high) noexcept {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::size_t>(std::countr_zero(high)) / 8;
    } else {
        return static_cast<std::size_t>(std::countl_zero(high)) / 8;
    }
}
}  // namespace detail

// Whether the AsciiGroup bytes at `p` are all ASCII.
inline bool IsAsciiGroup(const char* p) noexcept { return (detail::LoadGroup(p) & detail::HighBits) == 0; }

// The ASCII run that begins at `at` (before `end`): its bytes copied to
// `out`, when it is given, and the first byte after it that is not ASCII,
// or `end`, given back. Eight bytes at a time: a group is stored whole and
// `out` moves on by the ASCII bytes it starts with, so `out` needs room for
// the whole text from `at` to `end`.
inline std::size_t TakeAscii(std::string_view text, std::size_t at, std::size_t end, char** out = nullptr) noexcept {
    while (end - at >= AsciiGroup) {
        const std::uint64_t group = detail::LoadGroup(text.data() + at);
        const std::uint64_t high = group & detail::HighBits;
        const std::size_t ascii = high == 0 ? AsciiGroup : detail::AsciiBytesBefore(high);
        if (out != nullptr) {
            std::memcpy(*out, &group, AsciiGroup);
            *out += ascii;
        }
        at += ascii;
        if (ascii != AsciiGroup) return at;
    }
    for (; at < end && static_cast<unsigned char>(text[at]) < 0x80; ++at) {
        if (out != nullptr) *(*out)++ = text[at];
    }
    return at;
}

// The first byte at or after `at` (before `end`) that is not ASCII, or `end`.
inline std::size_t SkipAscii(std::string_view text, std::size_t at, std::size_t end) noexcept {
    return TakeAscii(text, at, end);
}

namespace detail {
// The bytes of `group` that equal a byte of `pattern` (a byte repeated):
// 0x80 in each, nothing else, wherever they stand (no borrow from one byte
// into the next).
inline std::uint64_t EqualBytes(std::uint64_t group, std::uint64_t pattern) noexcept {
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t x = group ^ pattern;  // 0 where equal
    return ~(((x & low7) + low7) | x | low7);
}

// The search of FirstOfEither over a text of at least `Group` bytes, a
// group at a time: hits(p) gives the mask of the hits in the group at `p`,
// first(mask) the place of the first of them in it, and keepFrom(mask, k)
// the mask without its first k bytes. The last bytes are looked at as the
// group that ends the text, the bytes of it already looked at left out.
template <std::ptrdiff_t Group, class Hits, class First, class KeepFrom>
const char* FirstInGroups(const char* from, const char* to, Hits hits, First first, KeepFrom keepFrom) noexcept {
    for (;;) {
        if (const auto mask = hits(from); mask != 0) return from + first(mask);
        from += Group;
        const std::ptrdiff_t left = to - from;
        if (left >= Group) continue;
        if (left == 0) return to;
        const char* const last = to - Group;
        const auto mask = keepFrom(hits(last), Group - left);
        return mask != 0 ? last + first(mask) : to;
    }
}
}  // namespace detail

// The first byte at or after `from` (before `to`) that is `a` or `b`, or
// `to`. The line splitter finds CR and LF with it, the report its markers'
// first letters: texts of some twenty bytes between hits, too short for a
// call of memchr each to pay. Sixteen bytes at a time with SSE2 (every
// x86-64 has it), eight at a time for a shorter text or without SSE2, one
// at a time below eight.
inline const char* FirstOfEither(const char* from, const char* to, char a, char b) noexcept {
#if defined(KKM_TEXT_BYTES_SSE2)
    if (to - from >= 16) {
        const __m128i va = _mm_set1_epi8(a);
        const __m128i vb = _mm_set1_epi8(b);
        return detail::FirstInGroups<16>(
            from, to,
            [&](const char* p) noexcept {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                return static_cast<unsigned>(
                    _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb))));
            },
            [](unsigned mask) noexcept { return std::countr_zero(mask); },  // a bit a byte
            [](unsigned mask, std::ptrdiff_t k) noexcept { return mask & (~0u << k); });
    }
#endif
    if (to - from >= 8) {
        const std::uint64_t va = 0x0101010101010101u * static_cast<unsigned char>(a);
        const std::uint64_t vb = 0x0101010101010101u * static_cast<unsigned char>(b);
        return detail::FirstInGroups<8>(
            from, to,
            [&](const char* p) noexcept {
                const std::uint64_t g = detail::LoadGroup(p);
                return detail::EqualBytes(g, va) | detail::EqualBytes(g, vb);
            },
            [](std::uint64_t mask) noexcept { return detail::AsciiBytesBefore(mask); },
            [](std::uint64_t mask, std::ptrdiff_t k) noexcept {
                // The first k bytes in memory, as they stand in the word.
                if constexpr (std::endian::native == std::endian::little) {
                    return mask & (~std::uint64_t{0} << (8 * k));
                } else {
                    return mask & (~std::uint64_t{0} >> (8 * k));
                }
            });
    }
    for (; from < to; ++from) {
        if (*from == a || *from == b) return from;
    }
    return to;
}

enum class Utf8Sequence { Whole, Partial, Invalid };

// The UTF-8 character that begins at `at`: its length and code point when
// it is whole and valid (no overlong form, no surrogate, nothing beyond
// U+10FFFF); Partial when the text ends inside what may still become one.
constexpr Utf8Sequence Utf8Char(std::string_view text, std::size_t at, std::size_t& length, char32_t& code) noexcept {
    const auto byte = [&](std::size_t i) noexcept { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    unsigned low = 0x80;  // the range of the second byte
    unsigned high = 0xBF;
    if (lead < 0x80) {
        length = 1;
        code = lead;
        return Utf8Sequence::Whole;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return Utf8Sequence::Invalid;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k >= text.size()) return Utf8Sequence::Partial;
        const unsigned b = byte(at + k);
        if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return Utf8Sequence::Invalid;
        code = (code << 6) | (b & 0x3Fu);
    }
    return Utf8Sequence::Whole;
}

// Writes the UTF-8 form of `code` (at most U+10FFFF) at `out`, room for four
// bytes, and gives its length.
constexpr std::size_t Utf8Encode(char32_t code, char* out) noexcept {
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (code >> 12));
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

// The run of Cyrillic letters А..я (U+0410..U+044F, two bytes each in
// UTF-8: D0 90..D0 BF, D1 80..D1 8F) that begins at `at` (before `end`):
// each written to `out` as its Windows-1251 byte (0xC0..0xFF, in the same
// order), and the first byte after the run given back, where anything else
// stands: another character, a letter cut by `end`, a lead byte without its
// continuation. Every letter of the run is a whole UTF-8 character, so the
// run needs no other check; what follows it is read by the general rule.
// With SSE2 eight letters (sixteen bytes) at a time: a group not all
// letters gives the letters it starts with (its eight bytes are stored
// whole, so `out` needs room for the whole text from `at` to `end`, as for
// TakeAscii); one letter at a time for the rest and without SSE2.
inline std::size_t TakeCyrillicLetters(std::string_view text, std::size_t at, std::size_t end, char** out) noexcept {
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    char* w = *out;
#if defined(KKM_TEXT_BYTES_SSE2)
    // In sixteen-bit lanes, the lead byte low, its continuation high:
    // D0 or D1 with 10xxxxxx is a two-byte character of U+0400..U+047F,
    // whose number from U+0400 is the lead's last bit and the
    // continuation's six; А..я are 0x10..0x4F of them, 0xC0..0xFF when
    // 0xB0 is added.
    const __m128i shapeMask = _mm_set1_epi16(static_cast<short>(0xC0FE));
    const __m128i shape = _mm_set1_epi16(static_cast<short>(0x80D0));
    const __m128i six = _mm_set1_epi16(0x3F);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i fromA = _mm_set1_epi16(0x10);
    const __m128i outOfRange = _mm_set1_epi16(static_cast<short>(0xFFC0));
    const __m128i zero = _mm_setzero_si128();
    const __m128i toByte = _mm_set1_epi16(0xB0);
    while (end - at >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const __m128i isTwoByte = _mm_cmpeq_epi16(_mm_and_si128(v, shapeMask), shape);
        const __m128i number =
            _mm_or_si128(_mm_slli_epi16(_mm_and_si128(v, one), 6), _mm_and_si128(_mm_srli_epi16(v, 8), six));
        const __m128i inRange =
            _mm_cmpeq_epi16(_mm_and_si128(_mm_sub_epi16(number, fromA), outOfRange), zero);
        const unsigned letters =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(isTwoByte, inRange)));
        // 0xC0..0xFF in each lane, packed to bytes (no lane above 0xFF).
        _mm_storel_epi64(reinterpret_cast<__m128i*>(w), _mm_packus_epi16(_mm_add_epi16(number, toByte), zero));
        if (letters == 0xFFFFu) {
            at += 16;
            w += 8;
            continue;
        }
        const std::size_t taken = static_cast<std::size_t>(std::countr_zero(~letters)) / 2;
        *out = w + taken;
        return at + 2 * taken;
    }
#endif
    for (; end - at >= 2; at += 2) {
        const unsigned lead = bytes[at];
        const unsigned next = bytes[at + 1];
        if (lead == 0xD0 && next >= 0x90 && next <= 0xBF) {
            *w++ = static_cast<char>(next + 0x30);
        } else if (lead == 0xD1 && next >= 0x80 && next <= 0x8F) {
            *w++ = static_cast<char>(next + 0x70);
        } else {
            break;
        }
    }
    *out = w;
    return at;
}

namespace detail {
#if defined(KKM_TEXT_BYTES_SSSE3)
// For each set of the eight bytes of a half group that are kept (a bit
// each), the places of those bytes, first to last, and how many they are.
struct KeptBytes {
    unsigned char places[8];
    unsigned char count;
};
inline constexpr auto KeptBytesOf = [] {
    std::array<KeptBytes, 256> table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned char count = 0;
        for (unsigned char i = 0; i < 8; ++i) {
            if ((mask >> i) & 1u) table[mask].places[count++] = i;
        }
        for (unsigned char i = count; i < 8; ++i) table[mask].places[i] = 0x80;  // a zero byte
        table[mask].count = count;
    }
    return table;
}();

// The bytes of `values` whose bits are set in `keep` written to `w`, in
// their order, half by half (sixteen bytes of room).
__attribute__((target("ssse3"))) inline void WriteKept(__m128i values, unsigned keep, char*& w) noexcept {
    const KeptBytes& low = KeptBytesOf[keep & 0xFFu];
    const KeptBytes& high = KeptBytesOf[keep >> 8];
    const __m128i lowPlaces = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(low.places));
    // The high half's places are eight on (0x80, a zero byte, stays one).
    const __m128i highPlaces =
        _mm_add_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(high.places)), _mm_set1_epi8(8));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(w), _mm_shuffle_epi8(values, lowPlaces));
    w += low.count;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(w), _mm_shuffle_epi8(values, highPlaces));
    w += high.count;
}

// The sixteen-byte groups of TakeCyrillicText (at least sixteen bytes from
// `at` to `end`): each byte classed as ASCII, a letter's lead byte or its
// continuation; the group's Windows-1251 bytes, one for each ASCII byte and
// each letter, gathered to the front half by half by a shuffle. A group
// ends early at its first byte of anything else (a letter whose
// continuation lies beyond the group counts as one). Gives back where the
// groups stopped.
__attribute__((target("ssse3"))) inline std::size_t CyrillicTextGroups(const unsigned char* bytes, std::size_t at,
                                                                        std::size_t end, char*& w) noexcept {
    const __m128i d0 = _mm_set1_epi8(static_cast<char>(0xD0));
    const __m128i d1 = _mm_set1_epi8(static_cast<char>(0xD1));
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i below90 = _mm_set1_epi8(0x10);  // 0x90 with the top bit flipped
    const __m128i belowC0 = _mm_set1_epi8(0x40);
    const __m128i minusOne = _mm_set1_epi8(-1);
    const __m128i add30 = _mm_set1_epi8(0x30);
    const __m128i add70 = _mm_set1_epi8(0x70);
    while (end - at >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const __m128i next = _mm_srli_si128(v, 1);  // the byte after each, 0 after the last
        const __m128i nextSigned = _mm_xor_si128(next, flip);  // 0x80..0xBF as 0x00..0x3F
        const __m128i inD0 = _mm_and_si128(_mm_cmpgt_epi8(nextSigned, _mm_set1_epi8(0x0F)),
                                           _mm_cmplt_epi8(nextSigned, belowC0));
        const __m128i inD1 = _mm_and_si128(_mm_cmpgt_epi8(nextSigned, minusOne), _mm_cmplt_epi8(nextSigned, below90));
        const __m128i letterD0 = _mm_and_si128(_mm_cmpeq_epi8(v, d0), inD0);
        const __m128i letterD1 = _mm_and_si128(_mm_cmpeq_epi8(v, d1), inD1);
        const __m128i letter = _mm_or_si128(letterD0, letterD1);
        const __m128i ascii = _mm_cmpgt_epi8(v, minusOne);
        const __m128i kept = _mm_or_si128(ascii, letter);
        const unsigned keptMask = static_cast<unsigned>(_mm_movemask_epi8(kept));
        const unsigned good = keptMask | ((static_cast<unsigned>(_mm_movemask_epi8(letter)) << 1) & 0xFFFFu);
        const __m128i letters = _mm_or_si128(_mm_and_si128(letterD0, _mm_add_epi8(next, add30)),
                                             _mm_and_si128(letterD1, _mm_add_epi8(next, add70)));
        const __m128i values = _mm_or_si128(_mm_and_si128(ascii, v), letters);
        // The next group starts sixteen bytes on, or fifteen when the last
        // byte is a lead byte (its letter, if it is one, goes to the next
        // group): told by that byte alone, so that the next group's load
        // does not wait for this one's classes. Whether all the bytes before
        // are good is a branch that, in a report's text, goes one way.
        const std::size_t step = 16 - static_cast<std::size_t>(bytes[at + 15] >= 0xC0);
        const unsigned whole = (1u << step) - 1u;
        if ((good & whole) == whole) {
            WriteKept(values, keptMask & whole, w);
            at += step;
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(std::countr_zero(~good));  // below 16
        WriteKept(values, keptMask & ((1u << length) - 1u), w);
        at += length;
        break;
    }
    return at;
}

inline const bool HasSsse3 = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));
#endif
}  // namespace detail

// The run of ASCII and Cyrillic letters А..я that begins at `at` (before
// `end`), as the text of a Russian report mostly is: each character written
// to `out` as its Windows-1251 byte, and the first byte after the run given
// back, where anything else stands (as TakeCyrillicLetters). With SSSE3,
// sixteen bytes at a time, whatever their mix (`out` needs room for the
// whole text from `at` to `end`); for the rest and without it, runs of
// ASCII (TakeAscii) and of letters (TakeCyrillicLetters) in turn.
inline std::size_t TakeCyrillicText(std::string_view text, std::size_t at, std::size_t end, char** out) noexcept {
#if defined(KKM_TEXT_BYTES_SSSE3)
    if (detail::HasSsse3) {
        at = detail::CyrillicTextGroups(reinterpret_cast<const unsigned char*>(text.data()), at, end, *out);
        if (end - at >= 16) return at;  // stopped at a byte of neither
    }
#endif
    for (;;) {
        const std::size_t from = at;
        at = TakeCyrillicLetters(text, TakeAscii(text, at, end, out), end, out);
        if (at == from) return at;
    }
}

}  // namespace kkm
