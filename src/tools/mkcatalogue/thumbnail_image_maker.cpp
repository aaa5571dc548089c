/*
 * Makes small pictures as encoded JPEG or PNG bytes in a std::string. Both public methods first
 * call make_pixels, which takes its colours and rectangles from the RandomSource, and then feed
 * the packed RGB rows to libjpeg or libpng, which write to memory and not to a file. Equal sizes
 * and generator states therefore give equal pixels for either format. Width and height must be at
 * least 1.
 */
#include "tools/mkcatalogue/thumbnail_image_maker.hpp"

#include <cstdio>
#include <jpeglib.h>
#include <png.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace torvix::mkcatalogue {

namespace {

// RGB pixels: a diagonal gradient between two random colours with a few random rectangles.
std::vector<unsigned char> make_pixels(RandomSource& random, int width, int height) {
    unsigned char from[3];
    unsigned char to[3];
    for (int c = 0; c < 3; ++c) {
        from[c] = static_cast<unsigned char>(random.below(256));
        to[c] = static_cast<unsigned char>(random.below(256));
    }
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Runs from 0 at the top left to 255 at the bottom right; the max keeps a 1x1 image
            // from dividing by zero. In a 3x3 image the centre gets 2 * 255 / 4 = 127, so a
            // channel going from 100 to 200 is 149 there.
            const int weight = (x + y) * 255 / std::max(1, width + height - 2);
            for (int c = 0; c < 3; ++c) {
                pixels[(static_cast<std::size_t>(y) * width + x) * 3 + c] =
                    static_cast<unsigned char>((from[c] * (255 - weight) + to[c] * weight) / 255);
            }
        }
    }
    const int blocks = static_cast<int>(random.between(1, 4));
    for (int b = 0; b < blocks; ++b) {
        const int x0 = static_cast<int>(random.below(width));
        const int y0 = static_cast<int>(random.below(height));
        // At least one pixel and at most half the width plus one, cut at the edge: for width 10,
        // x0 = 8 and a draw of 3 give min(10, 12) = 10.
        const int x1 = std::min(width, x0 + 1 + static_cast<int>(random.below(width / 2 + 1)));
        const int y1 = std::min(height, y0 + 1 + static_cast<int>(random.below(height / 2 + 1)));
        const unsigned char colour[3] = {static_cast<unsigned char>(random.below(256)),
                                         static_cast<unsigned char>(random.below(256)),
                                         static_cast<unsigned char>(random.below(256))};
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                for (int c = 0; c < 3; ++c) pixels[(static_cast<std::size_t>(y) * width + x) * 3 + c] = colour[c];
            }
        }
    }
    return pixels;
}

struct JpegFree {
    void operator()(unsigned char* memory) const { std::free(memory); }
};

void png_append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// Nothing is buffered here, but a null flush function would make libpng use its default, which
// treats the io pointer as a FILE.
void png_flush(png_structp) {}

}  // namespace

std::string ThumbnailImageMaker::make_jpeg(RandomSource& random, int width, int height) {
    const std::vector<unsigned char> pixels = make_pixels(random, width, height);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory itself and may replace it as the image
    // grows, so buffer and size are final only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Reads in_color_space, so that is set before; the quality is set after, because this call
    // resets it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 80, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<unsigned char*>(pixels.data() + static_cast<std::size_t>(info.next_scanline) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The memory came from malloc, so it goes back through free once the returned string has its
    // copy.
    const std::unique_ptr<unsigned char, JpegFree> owned(buffer);
    return std::string(reinterpret_cast<const char*>(buffer), size);
}

std::string ThumbnailImageMaker::make_png(RandomSource& random, int width, int height) {
    const std::vector<unsigned char> pixels = make_pixels(random, width, height);
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The null tests come first because png_jmpbuf needs a valid struct. Errors in the libpng
    // calls below jump back here, so this branch also cleans up after them.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed");
    }
    png_set_write_fn(png, &out, png_append, png_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, const_cast<png_bytep>(pixels.data() + static_cast<std::size_t>(y) * width * 3));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace torvix::mkcatalogue
