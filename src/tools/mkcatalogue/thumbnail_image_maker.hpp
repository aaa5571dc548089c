#pragma once

#include <string>

#include "tools/mkcatalogue/random_source.hpp"

namespace torvix::mkcatalogue {

// Small cover images made with real encoders: a gradient with a few blocks of colour, as JPEG or
// PNG, of the size asked for.
class ThumbnailImageMaker {
public:
    [[nodiscard]] static std::string make_jpeg(RandomSource& random, int width, int height);
    [[nodiscard]] static std::string make_png(RandomSource& random, int width, int height);
};

}  // namespace torvix::mkcatalogue
