#pragma once

#include <QImage>

namespace torvix {

// The program's pictures, each a new transparent image of the given height in logical pixels,
// drawn at height × device_pixel_ratio device pixels with that ratio set on it. Each picture's
// generator is made on first use and kept.
[[nodiscard]] QImage render_rating_filled_image(int height, qreal device_pixel_ratio = 1);
[[nodiscard]] QImage render_rating_hollow_image(int height, qreal device_pixel_ratio = 1);
[[nodiscard]] QImage render_unknown_author_image(int height, qreal device_pixel_ratio = 1);
[[nodiscard]] QImage render_deleted_tease_image(int height, qreal device_pixel_ratio = 1);
[[nodiscard]] QImage render_gone_author_image(int height, qreal device_pixel_ratio = 1);
[[nodiscard]] QImage render_status_image(int height, qreal device_pixel_ratio = 1);
[[nodiscard]] QImage render_totm_nominee_image(int height, qreal device_pixel_ratio = 1);
[[nodiscard]] QImage render_totm_winner_image(int height, qreal device_pixel_ratio = 1);
// The nominee's left half beside the winner's right half.
[[nodiscard]] QImage render_totm_header_image(int height, qreal device_pixel_ratio = 1);
[[nodiscard]] QImage render_eos_image(int height, qreal device_pixel_ratio = 1);
[[nodiscard]] QImage render_flash_image(int height, qreal device_pixel_ratio = 1);
[[nodiscard]] QImage render_audio_image(int height, qreal device_pixel_ratio = 1);
[[nodiscard]] QImage render_regular_image(int height, qreal device_pixel_ratio = 1);
[[nodiscard]] QImage render_input_valid_image(int height, qreal device_pixel_ratio = 1);
[[nodiscard]] QImage render_input_invalid_image(int height, qreal device_pixel_ratio = 1);
[[nodiscard]] QImage render_error_image(int height, qreal device_pixel_ratio = 1);
[[nodiscard]] QImage render_warning_image(int height, qreal device_pixel_ratio = 1);

// The left part of `left` (up to half its width, rounded down) and the right part of `right`
// (from half its width) side by side on a transparent image as high as the taller.
[[nodiscard]] QImage join_halves(const QImage& left, const QImage& right);

}  // namespace torvix
