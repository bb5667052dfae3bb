// The output's blocks: what the encoder writes into them is the text
// encoded whole, wherever a piece of it or a character ends a block.
#include "OutputEncoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "Cp1251Codec.h"
#include "OutputBlocks.h"

namespace {

using kkm::cli::OutputBlocks;
using kkm::cli::OutputEncoding;

// A few blocks' worth of text, mostly ASCII with Cyrillic (two UTF-8 bytes)
// and three-byte characters (the dashes, "№"), pushed in pieces of uneven
// sizes, in both output encodings.
TEST(OutputEncoder, BlocksHoldTheTextEncodedWhole) {
    std::mt19937 random(34);
    std::string text;
    const std::string_view bytes = "Itog 12,50 \xC8\xF2\xEE\xE3 \xE0\xFF\x96\x97\xB9\n";
    while (text.size() < 3 * OutputBlocks::BlockSize + 12345) text.push_back(bytes[random() % bytes.size()]);
    for (const OutputEncoding encoding : {OutputEncoding::Utf8, OutputEncoding::Cp1251}) {
        OutputBlocks out;
        {
            kkm::cli::OutputEncoder encoder(encoding, out);
            for (std::size_t at = 0; at < text.size();) {
                const std::size_t size = std::min<std::size_t>(1 + random() % 300000, text.size() - at);
                std::string piece = text.substr(at, size);
                encoder.Push(piece);
                at += size;
            }
            encoder.Finish();
        }
        const std::string expected = encoding == OutputEncoding::Utf8 ? kkm::Cp1251ToUtf8(text) : text;
        EXPECT_EQ(out.size(), expected.size());
        EXPECT_TRUE(out.Text() == expected) << "the output differs from the text encoded whole";
        const auto pieces = out.Pieces();
        EXPECT_GE(pieces.size(), 4u);
        for (const std::string_view piece : pieces) {
            EXPECT_FALSE(piece.empty());
            EXPECT_LE(piece.size(), OutputBlocks::BlockSize);
        }
    }
}

// A text given whole is one block of its size, however large.
TEST(OutputBlocks, ATextIsOneBlock) {
    const std::string large(OutputBlocks::BlockSize + 7, 'x');
    for (const std::string& text : {std::string("0.00\n"), large}) {
        const OutputBlocks out(text);
        ASSERT_EQ(out.Pieces().size(), 1u);
        EXPECT_EQ(out.Text(), text);
    }
    EXPECT_TRUE(OutputBlocks(std::string()).empty());
    EXPECT_TRUE(OutputBlocks(std::string()).Pieces().empty());
}

}  // namespace
