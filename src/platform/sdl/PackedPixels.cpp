/*
 * Deflates a picture's pixels into one zlib stream and inflates them back. Both directions go row
 * by row over width * 4 bytes, so padding between rows never enters the stream and Unpack may use
 * another pitch than Pack did. The size is stored only after packing succeeds; a failed Pack
 * returns an empty object, which Unpack refuses.
 */
#include "platform/sdl/PackedPixels.h"

// zlib reads its input through const pointers.
#define ZLIB_CONST
#include <zlib.h>

#include <limits>

namespace orbalune::platform {

namespace {

// Fast deflate: the pages are packed on the loading thread while the game starts.
constexpr int kLevel = 1;

}  // namespace

PackedPixels PackedPixels::Pack(const std::uint8_t* pixels, int pitch, int width, int height) {
    PackedPixels packed;
    if (pixels == nullptr || width <= 0 || height <= 0 || pitch < width * 4) {
        return packed;
    }
    const auto rowBytes = static_cast<uInt>(width) * 4U;
    z_stream z{};
    if (deflateInit(&z, kLevel) != Z_OK) {
        return packed;
    }
    const auto total = static_cast<uLong>(rowBytes) * static_cast<uLong>(height);
    // deflateBound gives the worst-case size, so a single output buffer is enough and the loop
    // needs no refill.
    packed.data_.resize(deflateBound(&z, total));
    z.next_out = packed.data_.data();
    z.avail_out = static_cast<uInt>(packed.data_.size());
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): rows of the picture
        z.next_in = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        z.avail_in = rowBytes;
        const int rc = deflate(&z, y + 1 == height ? Z_FINISH : Z_NO_FLUSH);
        // Rows before the last must be consumed completely, since next_in moves on to the next
        // row; the last must also close the stream.
        ok = y + 1 == height ? rc == Z_STREAM_END : rc == Z_OK && z.avail_in == 0;
    }
    const uLong written = z.total_out;
    deflateEnd(&z);
    if (!ok) {
        return {};
    }
    packed.data_.resize(written);
    packed.data_.shrink_to_fit();
    packed.width_ = width;
    packed.height_ = height;
    return packed;
}

bool PackedPixels::Unpack(std::uint8_t* out, int pitch) const {
    if (data_.empty() || out == nullptr || pitch < width_ * 4 ||
        data_.size() > std::numeric_limits<uInt>::max()) {
        return false;
    }
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        return false;
    }
    z.next_in = data_.data();
    z.avail_in = static_cast<uInt>(data_.size());
    const auto rowBytes = static_cast<uInt>(width_) * 4U;
    bool ok = true;
    for (int y = 0; y < height_ && ok; ++y) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): rows of the picture
        z.next_out = out + static_cast<std::ptrdiff_t>(y) * pitch;
        z.avail_out = rowBytes;
        const int rc = inflate(&z, Z_SYNC_FLUSH);
        // Each row must be filled completely, and the stream may end early only on the last one.
        ok = (rc == Z_OK || rc == Z_STREAM_END) && z.avail_out == 0 &&
             (rc != Z_STREAM_END || y + 1 == height_);
    }
    // The stream must end exactly at the last row.
    if (ok) {
        std::uint8_t extra = 0;
        z.next_out = &extra;
        z.avail_out = 1;
        // After the last row the end marker and checksum may still be unread. This call reads
        // them, with one spare byte as a probe: if surplus pixel data exists, the byte gets
        // written, avail_out drops to 0 and the result is false.
        ok = inflate(&z, Z_FINISH) == Z_STREAM_END && z.avail_out == 1;
    }
    inflateEnd(&z);
    return ok;
}

}  // namespace orbalune::platform
