/*
 * Collects an output in blocks whose bytes stay in place once written, so growth copies nothing.
 * Bytes enter by RoomSize, Room and Commit, in that order; Append repeats this cycle for a ready
 * text.
 */
#include "OutputBlocks.h"

#include <algorithm>
#include <cstring>

namespace kkm::cli {

OutputBlocks::OutputBlocks(std::string_view bytes) {
    if (bytes.empty()) return;
    // The capacity is exactly the text's size, so Append finds room for all of it and starts no
    // second block.
    blocks_.push_back({std::make_unique_for_overwrite<char[]>(bytes.size()), 0, bytes.size()});
    Append(bytes);
}

std::size_t OutputBlocks::RoomSize(std::size_t least) {
    if (blocks_.empty() || blocks_.back().Capacity - blocks_.back().Size < least) {
        const std::size_t capacity = std::max(BlockSize, least);
        blocks_.push_back({std::make_unique_for_overwrite<char[]>(capacity), 0, capacity});
    }
    return blocks_.back().Capacity - blocks_.back().Size;
}

void OutputBlocks::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        // Asking for one byte fills the last block to its end before another is begun.
        const std::size_t n = std::min(RoomSize(1), bytes.size());
        std::memcpy(Room(), bytes.data(), n);
        Commit(n);
        bytes.remove_prefix(n);
    }
}

std::vector<std::string_view> OutputBlocks::Pieces() const {
    std::vector<std::string_view> pieces;
    pieces.reserve(blocks_.size());
    for (const Block& block : blocks_) {
        if (block.Size != 0) pieces.emplace_back(block.Data.get(), block.Size);
    }
    return pieces;
}

std::string OutputBlocks::Text() const {
    std::string text;
    text.reserve(size_);
    for (const std::string_view piece : Pieces()) text.append(piece);
    return text;
}

}  // namespace kkm::cli
