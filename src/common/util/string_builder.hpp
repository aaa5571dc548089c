#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torvix {

// Accumulates text in chunks: small pieces are joined into one large chunk every
// MAX_SMALL_CHUNKS writes, so collecting many pieces costs time in proportion to their length.
class StringBuilder {
public:
    static constexpr std::size_t MAX_SMALL_CHUNKS = 100;

    void put(std::string_view text);
    [[nodiscard]] std::string get_text() const;
    void clear();

private:
    std::vector<std::string> list_of_large_chunks_;
    std::vector<std::string> list_of_small_chunks_;
};

}  // namespace torvix
