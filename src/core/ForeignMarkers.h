// The report's markers as a file saved in another encoding holds them, its
// bytes taken one a character as a Windows-1251 source is read: the lines of
// a file joined on without a byte-order mark, in which the report sees no
// marker. The one statement of those bytes, for the check's finding and
// kkm-report's stop at a UTF-8 marker.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Report.h"

namespace kkm {

struct ForeignMarker {
    LineKind Kind;
    std::string_view Text;      // the marker, Windows-1251
    std::string_view Encoding;  // "UTF-8", "UTF-16LE" or "UTF-16BE"
    std::string Bytes;          // the marker in that encoding
};

// Every marker in each of the three encodings: the date, the sales total
// and the returns total marker, each in UTF-8, UTF-16LE and UTF-16BE.
const std::vector<ForeignMarker>& ForeignMarkers();

// The first of ForeignMarkers that the line holds, or none.
const ForeignMarker* FindForeignMarker(std::string_view line);

// The first marker written in UTF-8 that the line holds, or none. Every
// one begins with the byte 0xD0 ("Р" in Windows-1251, the lead byte of
// UTF-8 "Д" and "И"): a line without it costs one search for that byte.
const ForeignMarker* FindUtf8Marker(std::string_view line);

}  // namespace kkm
