// The bytes of an output, held until the run has succeeded: blocks of a
// fixed size, each allocated without being zero-filled (the standard
// containers fill what they grow by, and every byte here is written over at
// once), and each handed to the system in one write.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kkm::cli {

class OutputBlocks {
public:
    // The size of a block, each one write. Measured over the full view of
    // a million lines written to a file: blocks of 64 KiB took 10 to 15 %
    // more time than blocks of 256 KiB to 4 MiB, which came out alike
    // (writing 1 MiB blocks in 64 KiB pieces, or through a 64 KiB buffer
    // that stays in the cache, gained nothing).
    static constexpr std::size_t BlockSize = 1024 * 1024;

    OutputBlocks() = default;
    // A text as the whole output (a message, the month table, the
    // workbook), in one block of its size.
    OutputBlocks(std::string_view bytes);  // NOLINT: a text is an output
    OutputBlocks(const std::string& bytes) : OutputBlocks(std::string_view(bytes)) {}  // NOLINT: the same

    // The room left in the last block, at least `least` bytes (a new block
    // when it has fewer): the bytes written there are taken by Commit.
    std::size_t RoomSize(std::size_t least);
    char* Room() noexcept { return blocks_.back().Data.get() + blocks_.back().Size; }
    // Takes the first `size` bytes of the room (at most RoomSize).
    void Commit(std::size_t size) noexcept {
        blocks_.back().Size += size;
        size_ += size;
    }

    void Append(std::string_view bytes);

    bool empty() const noexcept { return size_ == 0; }
    std::size_t size() const noexcept { return size_; }
    // The blocks' bytes, in order, none empty.
    std::vector<std::string_view> Pieces() const;
    // The whole output in one text (for tests and short outputs).
    std::string Text() const;

private:
    struct Block {
        std::unique_ptr<char[]> Data;
        std::size_t Size = 0;
        std::size_t Capacity = 0;
    };

    std::vector<Block> blocks_;
    std::size_t size_ = 0;
};

}  // namespace kkm::cli
