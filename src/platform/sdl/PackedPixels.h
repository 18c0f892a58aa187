#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbalune::platform {

// A picture's 32-bit pixels kept deflated while nobody draws it: at rest it costs a fraction of
// its size, and it is inflated again in well under a millisecond when it is wanted.
class PackedPixels {
public:
    // Packs width x height pixels read row by row, pitch bytes apart. Empty when the size is
    // not positive or zlib fails.
    static PackedPixels Pack(const std::uint8_t* pixels, int pitch, int width, int height);

    // Writes the pixels into out, pitch bytes per row; false when there is nothing packed or
    // the data does not inflate to exactly the picture.
    bool Unpack(std::uint8_t* out, int pitch) const;

    [[nodiscard]] bool Empty() const { return data_.empty(); }
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    [[nodiscard]] std::size_t Bytes() const { return data_.size(); }

private:
    std::vector<std::uint8_t> data_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace orbalune::platform
