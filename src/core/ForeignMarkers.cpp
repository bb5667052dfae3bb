/*
 * Builds, once, a table of the byte strings that the three report markers become in UTF-8,
 * UTF-16LE and UTF-16BE, and searches lines for them. Both searches first look for single bytes
 * that the markers are known to hold, so the table is walked only for lines that could match.
 * Compile-time and run-time checks tie those bytes to the marker texts.
 */
#include "ForeignMarkers.h"

#include <utility>

#include "Check.h"
#include "Cp1251.h"
#include "TextBytes.h"

namespace kkm {
namespace {

// The first byte of a marker character in UTF-8.
constexpr char Utf8Lead(char c) noexcept {
    char utf8[4]{};
    Utf8Encode(Cp1251Char(c), utf8);
    return utf8[0];
}

constexpr char Utf8MarkerLead = Utf8Lead(MarkDate.View()[0]);
// FindUtf8Marker tries a match only where this byte stands, so a marker starting with a letter
// from U+0440 on, whose lead byte is 0xD1, would never be found.
static_assert(Utf8MarkerLead == '\xD0' && Utf8Lead(MarkSalesTotal.View()[0]) == Utf8MarkerLead &&
              Utf8Lead(MarkReturnsTotal.View()[0]) == Utf8MarkerLead);

// The high byte of every Cyrillic letter in UTF-16 (U+0400 to U+04FF).
constexpr char Utf16MarkerHigh = '\x04';

constexpr std::string_view Utf8 = "UTF-8";

std::string MarkerBytes(std::string_view marker, std::string_view encoding) {
    std::string bytes;
    for (const char c : marker) {
        const char16_t u = Cp1251Char(c);
        if (encoding == Utf8) {
            char utf8[4];
            bytes.append(utf8, Utf8Encode(u, utf8));
        } else {
            // U+0414 splits into 0x04 and 0x14, stored as 14 04 in UTF-16LE and 04 14 in UTF-16BE.
            const char high = static_cast<char>(u >> 8);
            const char low = static_cast<char>(u & 0xFF);
            if (encoding == "UTF-16LE") {
                bytes.append({low, high});
            } else {
                bytes.append({high, low});
            }
        }
    }
    return bytes;
}

std::vector<ForeignMarker> MakeForeignMarkers() {
    const std::pair<LineKind, std::string_view> markers[] = {
        {LineKind::Date, MarkDate.View()},
        {LineKind::SalesTotal, MarkSalesTotal.View()},
        {LineKind::ReturnsTotal, MarkReturnsTotal.View()},
    };
    std::vector<ForeignMarker> foreign;
    for (const auto& [kind, text] : markers) {
        for (const std::string_view encoding : {Utf8, std::string_view("UTF-16LE"), std::string_view("UTF-16BE")}) {
            std::string bytes = MarkerBytes(text, encoding);
            // FindForeignMarker drops a line holding neither byte before it reads the table, so a
            // marker without both would be missed silently.
            KKM_CHECK(bytes.find(Utf8MarkerLead) != std::string::npos || bytes.find(Utf16MarkerHigh) != std::string::npos,
                      "a foreign marker holds the byte a search for it begins with");
            foreign.push_back({kind, text, encoding, std::move(bytes)});
        }
    }
    return foreign;
}

}  // namespace

const std::vector<ForeignMarker>& ForeignMarkers() {
    // Built on the first call and constant afterwards, so the pointers the searches return stay
    // valid between calls.
    static const std::vector<ForeignMarker> markers = MakeForeignMarkers();
    return markers;
}

const ForeignMarker* FindForeignMarker(std::string_view line) {
    // Most lines hold neither byte that every marker holds (MakeForeignMarkers
    // checks it): they cost two byte searches.
    if (line.find(Utf8MarkerLead) == std::string_view::npos && line.find(Utf16MarkerHigh) == std::string_view::npos) {
        return nullptr;
    }
    // Table order decides, not position: a date marker wins over a sales total marker standing
    // earlier in the line.
    for (const ForeignMarker& marker : ForeignMarkers()) {
        if (line.find(marker.Bytes) != std::string_view::npos) return &marker;
    }
    return nullptr;
}

const ForeignMarker* FindUtf8Marker(std::string_view line) {
    std::size_t lead = line.find(Utf8MarkerLead);
    if (lead == std::string_view::npos) return nullptr;
    const std::vector<ForeignMarker>& markers = ForeignMarkers();
    // Other Cyrillic letters share this lead byte, so each occurrence is tried; the match standing
    // earliest in the line wins.
    for (; lead != std::string_view::npos; lead = line.find(Utf8MarkerLead, lead + 1)) {
        const std::string_view rest = line.substr(lead);
        for (const ForeignMarker& marker : markers) {
            if (marker.Encoding == Utf8 && rest.starts_with(marker.Bytes)) return &marker;
        }
    }
    return nullptr;
}

}  // namespace kkm
