#pragma once
// The headers of pictures, downloaded or read from files: format and pixel size from the leading
// bytes, read before any decoder sees the data. A downloaded picture's whole structure is checked
// too (render/picture_check.h). The decoder is the SDL backend's (backends/sdl/sdl_image_decode.h);
// it runs only the format's own decoder, never one that guesses.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kk {

/// Largest width or height a downloaded picture may have.
inline constexpr int kMaxDecodedImageSide = 2048;

enum class ImageFormat { Unknown, Png, Jpeg, Bmp };

struct ImageHeader {
    ImageFormat format = ImageFormat::Unknown;
    int width = 0;
    int height = 0;
};

/// Format and pixel size from the leading bytes of a PNG (signature, then the IHDR chunk) or a
/// JPEG (start marker, then the first frame header). Unknown when the bytes are neither, the
/// header is cut short, or a side is zero.
ImageHeader readImageHeader(std::string_view bytes);

/// Format and pixel size from a BMP file's headers (file header, then the DIB header; a
/// top-down picture's negative height read as its size). Unknown when the bytes are not a BMP,
/// are cut short, or a side is zero. Never returned by readImageHeader: downloads are never BMP.
ImageHeader readBmpHeader(std::string_view bytes);

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, row 0 at the top
};

/// `image` scaled down, keeping its proportions, so neither side exceeds `maxSide` pixels (each
/// new pixel the average of the pixels it covers); returned as it is when it already fits or
/// `maxSide` is 0 or less. A side never drops below 1 pixel.
DecodedImage shrinkToFit(DecodedImage image, int maxSide);
/// The same from pixels held elsewhere: `width` x `height` RGBA pixels, rows `pitch` bytes apart,
/// row 0 at the top. Always a new picture (a copy when it already fits).
DecodedImage shrinkToFit(const uint8_t* rgba, int width, int height, size_t pitch, int maxSide);

}  // namespace kk
