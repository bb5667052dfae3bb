/*
 * Formats the place that goes before an error's message and the full stop that closes it.
 */
#include "Error.h"

namespace kkm {

std::string PlaceText(const std::string& file, std::size_t line) {
    if (file.empty()) return {};
    std::string place = file;
    if (line != 0) place.append(":").append(std::to_string(line));
    place.append(": ");
    return place;
}

std::string PlaceOf(const KkmError& error) { return PlaceText(error.File(), error.Line()); }

std::string WithFullStop(std::string message) {
    // Compared unsigned: a Cyrillic byte is negative where char is signed, and would get no full
    // stop.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        message.push_back('.');
    }
    return message;
}

}  // namespace kkm
