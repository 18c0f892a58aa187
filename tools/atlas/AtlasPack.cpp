// Packs the rasterised sprites into atlas pages and writes the manifest the game reads.
//
//   orbalune_atlas_pack <sprites.txt> <png-list> <out-dir>
//
// sprites.txt is the committed list of every picture key with its pivot; png-list holds one
// "<key> <png path>" per line. Every key needs a PNG and every PNG a key, or the build stops:
// the list is what other code relies on. Output: atlas_<n>.png pages, atlas.txt, and
// contact_sheet.svg (every sprite with its key, for a human to look over). Deterministic: the
// same inputs give the same bytes.

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Limits the pages that sprites share. Pages written to disk are cut to what they use, so a small
// set gives a smaller file.
constexpr int kPageSize = 2048;
// A picture too large for a shared page gets a page of its own, up to the texture size every
// target device supports.
constexpr int kMaxPageSize = 4096;
// Neighbours on a shelf each bring their own gap, so their pictures end up 4 pixels apart. The
// same number sets the passes of BleedColour, so that the bleed from both sides just fills that
// gap.
constexpr int kPadding = 2;  // transparent gap around each sprite, its edge pixels bled into it

// Pixels are 8-bit RGBA, stored row by row with no gap between rows: rgba holds w * h * 4 bytes,
// and pixel (x, y) starts at (y * w + x) * 4.
struct Image {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> rgba;
};

// A sprite gathers its data in steps: key and path from png-list, pivot from sprites.txt, pixels
// from ReadPng, and placement from Pack. The pivot is a fraction of the picture's size, from 0 to
// 1.
struct Sprite {
    std::string key;
    std::filesystem::path png;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    Image image;
    // -1 means not placed yet; Pack's second loop relies on it to tell which sprites the first
    // loop left over.
    int page = -1;
    // The corner of the picture itself, inside its padding.
    int x = 0;
    int y = 0;
};

bool ReadPng(const std::filesystem::path& path, Image& out) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&img, path.c_str()) == 0) {
        std::cerr << "atlas: cannot read " << path << ": " << img.message << "\n";
        return false;
    }
    // The format has to be set before PNG_IMAGE_SIZE, which works out the byte count from it: a
    // 100 x 50 picture needs 20000 bytes. Other PNG colour types are converted to RGBA on reading.
    img.format = PNG_FORMAT_RGBA;
    out.w = static_cast<int>(img.width);
    out.h = static_cast<int>(img.height);
    out.rgba.assign(PNG_IMAGE_SIZE(img), 0);
    // No background colour is needed because the format keeps alpha, and a row stride of 0 asks
    // for tightly packed rows, as Image expects.
    if (png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr) == 0) {
        std::cerr << "atlas: cannot decode " << path << ": " << img.message << "\n";
        return false;
    }
    return true;
}

bool WritePng(const std::filesystem::path& path, const Image& image) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::cerr << "atlas: cannot write " << path << "\n";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point with a nonzero value, so a failure in
    // the calls below ends up in this branch, which frees the structs and closes the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::cerr << "atlas: failed writing " << path << "\n";
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.w), static_cast<png_uint_32>(image.h), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.h; ++y) {
        png_write_row(png, image.rgba.data() + static_cast<std::size_t>(y) * image.w * 4);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at fclose, so its result decides whether the page
    // counts as written.
    return std::fclose(file) == 0;
}

// Gives fully transparent pixels the colour of an opaque neighbour, so that filtering at a
// sprite's edge blends toward its own colour instead of black.
void BleedColour(Image& image, int passes) {
    const int w = image.w;
    const int h = image.h;
    // Marks the pixels whose colour may be used as a source. At first these are the ones with any
    // alpha at all, half-transparent edges included.
    std::vector<std::uint8_t> known(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < known.size(); ++i) {
        known[i] = image.rgba[i * 4 + 3] != 0 ? 1 : 0;
    }
    for (int pass = 0; pass < passes; ++pass) {
        // Newly filled pixels go into a copy of the mask, so they don't serve as sources until the
        // next pass. Colour thus spreads one pixel per pass in each direction, whatever the scan
        // order.
        std::vector<std::uint8_t> next = known;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                if (known[i] != 0) {
                    continue;
                }
                int r = 0;
                int g = 0;
                int b = 0;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
                            continue;
                        }
                        const std::size_t j = static_cast<std::size_t>(ny) * w + nx;
                        if (known[j] != 0) {
                            r += image.rgba[j * 4];
                            g += image.rgba[j * 4 + 1];
                            b += image.rgba[j * 4 + 2];
                            ++n;
                        }
                    }
                }
                // The plain average of the known neighbours, rounded down: reds of 200 and 101
                // give 150. Alpha stays 0, so the pixel remains invisible. One without known
                // neighbours waits for a later pass.
                if (n > 0) {
                    image.rgba[i * 4] = static_cast<std::uint8_t>(r / n);
                    image.rgba[i * 4 + 1] = static_cast<std::uint8_t>(g / n);
                    image.rgba[i * 4 + 2] = static_cast<std::uint8_t>(b / n);
                    next[i] = 1;
                }
            }
        }
        known.swap(next);
    }
}

// Shelf packing of sprites sorted tallest first: simple, deterministic and tight enough for
// art whose sizes come in a few families.
bool Pack(std::vector<Sprite*>& order, int& pageCount) {
    // Equal sizes keep the order they came in, which is key order from main, so the layout is
    // reproducible. Only pointers move; the sprites stay sorted by key.
    std::stable_sort(order.begin(), order.end(), [](const Sprite* a, const Sprite* b) {
        if (a->image.h != b->image.h) {
            return a->image.h > b->image.h;
        }
        return a->image.w > b->image.w;
    });
    // A strip across a page. Its height is set by the sprite that opens it, padding included, and
    // x is the next free column.
    struct Shelf {
        int page;
        int y;
        int h;
        int x;
    };
    std::vector<Shelf> shelves;
    std::vector<int> pageUsed;  // height used on each page
    // Full-screen pictures (backgrounds) get a page each; on a shared shelf they would waste
    // most of it.
    for (Sprite* s : order) {
        // The area limit is 2048 * 2048 / 4 = 1048576 pixels: a 1024 x 1024 picture still shares a
        // page, while 1200 x 900 gets its own.
        if (s->image.w * s->image.h > kPageSize * kPageSize / 4 || s->image.w > kPageSize ||
            s->image.h > kPageSize) {
            // With padding on both sides, the longest side that fits is 4092.
            if (s->image.w + kPadding * 2 > kMaxPageSize ||
                s->image.h + kPadding * 2 > kMaxPageSize) {
                std::cerr << "atlas: sprite " << s->key << " (" << s->image.w << "x" << s->image.h
                          << ") is larger than the largest page\n";
                return false;
            }
            s->page = static_cast<int>(pageUsed.size());
            s->x = kPadding;
            s->y = kPadding;
            // Marking the page as full keeps the loop below from opening a shelf on it.
            pageUsed.push_back(kPageSize);
        }
    }
    for (Sprite* s : order) {
        if (s->page >= 0) {
            continue;
        }
        const int w = s->image.w + kPadding * 2;
        const int h = s->image.h + kPadding * 2;
        if (w > kPageSize || h > kPageSize) {
            std::cerr << "atlas: sprite " << s->key << " (" << s->image.w << "x" << s->image.h
                      << ") is larger than a page\n";
            return false;
        }
        // Takes the first shelf with room. Since heights only fall in this order, the existing
        // shelves are tall enough and the width left is what decides.
        Shelf* fit = nullptr;
        for (Shelf& shelf : shelves) {
            if (shelf.h >= h && shelf.x + w <= kPageSize) {
                fit = &shelf;
                break;
            }
        }
        // Opens a shelf on the first page with enough height left, or on a new page. With 1900
        // rows used, a cell 200 high no longer fits, as 2100 exceeds 2048.
        if (fit == nullptr) {
            int page = -1;
            for (std::size_t p = 0; p < pageUsed.size(); ++p) {
                if (pageUsed[p] + h <= kPageSize) {
                    page = static_cast<int>(p);
                    break;
                }
            }
            if (page < 0) {
                page = static_cast<int>(pageUsed.size());
                pageUsed.push_back(0);
            }
            shelves.push_back({page, pageUsed[static_cast<std::size_t>(page)], h, 0});
            pageUsed[static_cast<std::size_t>(page)] += h;
            // Fetched after push_back, which may move the shelves in memory and would leave an
            // older pointer dangling.
            fit = &shelves.back();
        }
        s->page = fit->page;
        // Two sprites 60 wide show the steps: the first lands at x = 2 and moves the shelf to 64,
        // the second lands at 66.
        s->x = fit->x + kPadding;
        s->y = fit->y + kPadding;
        fit->x += w;
    }
    pageCount = static_cast<int>(pageUsed.size());
    return true;
}

// Strips blanks at both ends and the \r of Windows line endings. A line of blanks alone gives an
// empty string, which main skips.
std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    const auto b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Serves both text and attribute values; the apostrophe can stay as it is because the attributes
// are written in double quotes.
std::string XmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void WriteContactSheet(const std::filesystem::path& path, const std::vector<Sprite>& sprites) {
    constexpr int kCell = 150;
    constexpr int kLabel = 22;
    constexpr int kColumns = 14;
    // Rounds up, so 15 sprites take (15 + 13) / 14 = 2 rows.
    const int rows = (static_cast<int>(sprites.size()) + kColumns - 1) / kColumns;
    const int width = kColumns * kCell;
    const int height = rows * (kCell + kLabel) + 8;
    std::ofstream out(path);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
        << " width=\"" << width << "\" height=\"" << height << "\">\n"
        << "<defs><linearGradient id=\"bg\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
        << "<stop offset=\"0\" stop-color=\"#0B1030\"/><stop offset=\"1\" stop-color=\"#3A1C5C\"/>"
        << "</linearGradient></defs>\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"url(#bg)\"/>\n";
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& s = sprites[i];
        const int cx = static_cast<int>(i % kColumns) * kCell;
        const int cy = static_cast<int>(i / kColumns) * (kCell + kLabel);
        // Shrinks large pictures to 140 pixels on the longer side and leaves small ones at their
        // size: 280 x 140 gets scale 0.5 and is drawn as 140 x 70.
        const double scale = std::min(1.0, (kCell - 10.0) / std::max(s.image.w, s.image.h));
        const double w = s.image.w * scale;
        const double h = s.image.h * scale;
        // Pictures are linked by absolute path, not embedded, so the sheet shows them as long as
        // the source PNGs stay where they are.
        out << "<rect x=\"" << cx + 2 << "\" y=\"" << cy + 2 << "\" width=\"" << kCell - 4
            << "\" height=\"" << kCell + kLabel - 4
            << "\" rx=\"8\" fill=\"#ffffff\" fill-opacity=\"0.05\"/>\n"
            << "<image x=\"" << cx + (kCell - w) / 2 << "\" y=\"" << cy + (kCell - h) / 2
            << "\" width=\"" << w << "\" height=\"" << h << "\" xlink:href=\""
            << XmlEscape(std::filesystem::absolute(s.png).string()) << "\"/>\n"
            << "<text x=\"" << cx + kCell / 2 << "\" y=\"" << cy + kCell + 12
            << "\" font-family=\"DejaVu Sans\" font-size=\"12\" fill=\"#d8d8f0\""
            << " text-anchor=\"middle\">" << XmlEscape(s.key) << "</text>\n";
    }
    out << "</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: orbalune_atlas_pack <sprites.txt> <png-list> <out-dir>\n";
        return 2;
    }
    const std::filesystem::path listPath = argv[1];
    const std::filesystem::path pngList = argv[2];
    const std::filesystem::path outDir = argv[3];

    // The committed key list: "<key> <pivotX> <pivotY> [description]".
    std::map<std::string, std::pair<float, float>> declared;
    {
        std::ifstream in(listPath);
        if (!in) {
            std::cerr << "atlas: cannot open " << listPath << "\n";
            return 1;
        }
        std::string line;
        int number = 0;
        // Errors are collected rather than ending the loop, so one run reports all the bad lines.
        bool ok = true;
        while (std::getline(in, line)) {
            ++number;
            line = Trim(line);
            if (line.empty() || line[0] == '#') {
                continue;
            }
            std::istringstream fields(line);
            std::string key;
            float px = 0;
            float py = 0;
            // The description is left unread, and both ends of the range 0 to 1 are allowed.
            if (!(fields >> key >> px >> py) || px < 0 || px > 1 || py < 0 || py > 1) {
                std::cerr << listPath.string() << ":" << number
                          << ": expected \"<key> <pivotX> <pivotY> [description]\"\n";
                ok = false;
                continue;
            }
            if (!declared.emplace(key, std::make_pair(px, py)).second) {
                std::cerr << listPath.string() << ":" << number << ": key " << key
                          << " listed twice\n";
                ok = false;
            }
        }
        if (!ok) {
            return 1;
        }
    }

    std::vector<Sprite> sprites;
    {
        std::ifstream in(pngList);
        std::string key;
        std::string png;
        // Fields are split at white space, so a path must not contain any.
        while (in >> key >> png) {
            Sprite s;
            s.key = key;
            s.png = png;
            sprites.push_back(std::move(s));
        }
    }
    // The duplicate check, the binary search and the order of the manifest all depend on this
    // sort. It also makes the result independent of the order in png-list.
    std::sort(sprites.begin(), sprites.end(),
              [](const Sprite& a, const Sprite& b) { return a.key < b.key; });
    bool ok = true;
    for (std::size_t i = 1; i < sprites.size(); ++i) {
        if (sprites[i].key == sprites[i - 1].key) {
            std::cerr << "atlas: two sources for key " << sprites[i].key << ": "
                      << sprites[i - 1].png << " and " << sprites[i].png << "\n";
            ok = false;
        }
    }
    for (Sprite& s : sprites) {
        const auto it = declared.find(s.key);
        if (it == declared.end()) {
            std::cerr << "atlas: " << s.key << " has art but is not in " << listPath << "\n";
            ok = false;
            continue;
        }
        s.pivotX = it->second.first;
        s.pivotY = it->second.second;
        // ReadPng stands on the left of && so that it still runs after an earlier failure and each
        // unreadable picture is reported.
        ok = ReadPng(s.png, s.image) && ok;
    }
    for (const auto& [key, pivot] : declared) {
        const auto at =
            std::lower_bound(sprites.begin(), sprites.end(), key,
                             [](const Sprite& a, const std::string& k) { return a.key < k; });
        // lower_bound gives the first key not less than the one sought, which may be a different
        // key or the end.
        const bool found = at != sprites.end() && at->key == key;
        if (!found) {
            std::cerr << "atlas: " << key << " is listed in " << listPath << " but has no art\n";
            ok = false;
        }
    }
    if (!ok) {
        return 1;
    }

    // These point into sprites, which must not grow or be re-sorted from here on. Pack writes each
    // placement through them.
    std::vector<Sprite*> order;
    order.reserve(sprites.size());
    for (Sprite& s : sprites) {
        order.push_back(&s);
    }
    int pageCount = 0;
    if (!Pack(order, pageCount)) {
        return 1;
    }

    std::filesystem::create_directories(outDir);
    // Written under a temporary name and renamed once the pages are done, so a page that fails to
    // write leaves an earlier atlas.txt in place.
    std::ofstream manifest(outDir / "atlas.txt.tmp");
    manifest << "orbalune-atlas 1\n# made by orbalune_atlas_pack from "
             << listPath.filename().string() << "; " << sprites.size() << " sprites\n";
    long long pixels = 0;
    for (int p = 0; p < pageCount; ++p) {
        // Each page is cut to the size it uses, rounded up to a multiple of 64.
        int usedW = 0;
        int usedH = 0;
        for (const Sprite& s : sprites) {
            if (s.page == p) {
                usedW = std::max(usedW, s.x + s.image.w + kPadding);
                usedH = std::max(usedH, s.y + s.image.h + kPadding);
            }
        }
        Image page;
        // A used width of 1030 becomes 1093 / 64 * 64 = 1088.
        page.w = std::min(kMaxPageSize, (usedW + 63) / 64 * 64);
        page.h = std::min(kMaxPageSize, (usedH + 63) / 64 * 64);
        page.rgba.assign(static_cast<std::size_t>(page.w) * page.h * 4, 0);
        for (const Sprite& s : sprites) {
            if (s.page != p) {
                continue;
            }
            // Copied row by row because the page's rows are longer than the sprite's: at (2, 2) on
            // a page 128 wide, the first row starts at byte (2 * 128 + 2) * 4 = 1032.
            for (int y = 0; y < s.image.h; ++y) {
                std::copy_n(
                    s.image.rgba.data() + static_cast<std::size_t>(y) * s.image.w * 4,
                    static_cast<std::size_t>(s.image.w) * 4,
                    page.rgba.data() + (static_cast<std::size_t>(s.y + y) * page.w + s.x) * 4);
            }
        }
        // Has to follow the copying of all sprites, as it takes its colours from the finished
        // page.
        BleedColour(page, kPadding);
        const std::string name = "atlas_" + std::to_string(p) + ".png";
        if (!WritePng(outDir / name, page)) {
            return 1;
        }
        pixels += static_cast<long long>(page.w) * page.h;
        manifest << "page " << p << " " << name << " " << page.w << " " << page.h << "\n";
    }
    for (const Sprite& s : sprites) {
        manifest << "sprite " << s.key << " " << s.page << " " << s.x << " " << s.y << " "
                 << s.image.w << " " << s.image.h << " " << s.pivotX << " " << s.pivotY << "\n";
    }
    // Closing flushes the text, so the file is complete before it takes its final name.
    manifest.close();
    std::filesystem::rename(outDir / "atlas.txt.tmp", outDir / "atlas.txt");
    WriteContactSheet(outDir / "contact_sheet.svg", sprites);
    std::cout << "atlas: " << sprites.size() << " sprites on " << pageCount << " pages ("
              << pixels / 1024 / 1024 << " Mpx)\n";
    return 0;
}
