// The line splitter, whole (ForEachLine) and fed in blocks, against
// a byte-by-byte model; the Join round trip; and the line-list operations
// with indexes in and out of range against a plain vector.
//
// Input: the first byte says how many of the following bytes drive line-list
// operations (two bytes each); the rest is the file's content.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "LineSplitter.h"
#include "TextLines.h"

namespace {

using kkm::TextLines;

// The lines of a whole text, its line ends as a source's (LineSplitter).
TextLines LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    kkm::ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
    return TextLines(std::move(lines));
}
using kkm::fuzz::Escaped;

// CR LF, a lone LF and a lone CR each end a line; what follows the last line
// end is a line when it is not empty.
std::vector<std::string> ModelSplit(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
}

std::string Describe(const std::vector<std::string>& lines) {
    std::string out = std::to_string(lines.size()) + " lines:";
    for (std::size_t i = 0; i < lines.size() && i < 8; ++i) out += " [" + Escaped(lines[i], 40) + "]";
    return out;
}

void CheckSplit(std::string_view text) {
    const TextLines lines = LinesOf(text);
    const std::vector<std::string> expected = ModelSplit(text);
    FUZZ_CHECK(lines.Items() == expected, "text '" + Escaped(text) + "': model " +
                                              Describe(expected) + ", got " +
                                              Describe(lines.Items()));

    // Fed in blocks, the text gives the same lines wherever it is cut: one
    // byte at a time (every place at once), and in two blocks at each place
    // of a short text.
    const auto fed = [&text](std::size_t cut, std::size_t blockSize) {
        std::vector<std::string> got;
        const auto keep = [&got](std::string_view line) { got.emplace_back(line); };
        kkm::LineSplitter splitter;
        splitter.Feed(text.substr(0, cut), keep);
        for (std::size_t at = cut; at < text.size(); at += blockSize) {
            splitter.Feed(text.substr(at, blockSize), keep);
        }
        splitter.Finish(keep);
        return got;
    };
    FUZZ_CHECK(fed(0, 1) == expected, "text '" + Escaped(text) + "' byte by byte");
    if (text.size() <= 256) {
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            FUZZ_CHECK(fed(cut, text.size() + 1) == expected,
                       "text '" + Escaped(text) + "' cut at " + std::to_string(cut));
        }
    }

    // Rejoined with any of the three line ends and ended by one, the lines
    // split into themselves again.
    if (lines.Count() == 0) return;
    for (const std::string_view end : {"\n", "\r\n", "\r"}) {
        std::string joined = lines.Join(end);
        std::size_t expectedSize = 0;
        for (const auto& line : lines.Items()) expectedSize += line.size();
        expectedSize += end.size() * static_cast<std::size_t>(lines.Count() - 1);
        FUZZ_CHECK(joined.size() == expectedSize, Escaped(text));
        joined.append(end);
        FUZZ_CHECK(LinesOf(joined) == lines, "rejoined '" + Escaped(joined) + "'");
    }
}

// Insert, Delete and Get at indexes around the ends, against a vector.
void CheckOperations(std::string_view ops, const TextLines& start) {
    TextLines lines = start;
    std::vector<std::string> model = start.Items();
    for (std::size_t k = 0; k + 1 < ops.size(); k += 2) {
        const auto op = static_cast<unsigned char>(ops[k]);
        // Indexes from -3 to count + 3 hit both ends and beyond them.
        const auto count = static_cast<TextLines::Index>(model.size());
        const TextLines::Index index =
            static_cast<TextLines::Index>(static_cast<unsigned char>(ops[k + 1]) % (count + 7)) - 3;
        const bool inside = index >= 0 && index < count;
        switch (op % 5) {
            case 0: {
                const std::string line = "L" + std::to_string(k);
                lines.Insert(index, line);
                if (index >= 0 && index <= count) model.insert(model.begin() + index, line);
                break;
            }
            case 1:
                lines.Delete(index);
                if (inside) model.erase(model.begin() + index);
                break;
            case 2: {
                const std::string_view got = lines.Get(index);
                FUZZ_CHECK(got == (inside ? std::string_view(model[static_cast<std::size_t>(index)])
                                          : std::string_view()),
                           "get " + std::to_string(index));
                break;
            }
            case 3:
                lines.Add("A" + std::to_string(k));
                model.push_back("A" + std::to_string(k));
                break;
            default:
                if (op == 0xFF) {
                    lines.Clear();
                    model.clear();
                }
                break;
        }
        FUZZ_CHECK(lines.Count() == static_cast<TextLines::Index>(model.size()),
                   "count after operation " + std::to_string(op % 5) + " at " + std::to_string(index));
    }
    FUZZ_CHECK(lines.Items() == model, "lines after the operations");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kkm::fuzz::Input input(data, size);
    const std::size_t opBytes = std::size_t{input.Byte()} * 2;
    const std::string_view rest = input.Rest();
    const std::string_view ops = rest.substr(0, opBytes < rest.size() ? opBytes : rest.size());
    const std::string_view text = rest.substr(ops.size());

    CheckSplit(text);
    CheckOperations(ops, LinesOf(text));
    return 0;
}
