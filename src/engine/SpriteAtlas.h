#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orbalune::engine {

// One picture inside an atlas page, in pixels of that page. The pivot is the point the sprite
// is placed and turned about, as a fraction of its size from the top-left corner.
struct AtlasSprite {
    int page = 0;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    float pivotX = 0.5F;
    float pivotY = 0.5F;
};

struct AtlasPage {
    std::filesystem::path file;  // resolved against the manifest's folder
    int width = 0;
    int height = 0;
};

// The picture keys of the packed art and where each lies in the atlas pages, read from the
// text manifest the asset build writes:
//
//   orbalune-atlas 1
//   page <index> <file> <width> <height>
//   sprite <key> <page> <x> <y> <w> <h> <pivotX> <pivotY>
//
// Blank lines and lines starting with '#' are ignored. A missing file or a wrong first line
// leaves the atlas empty; a bad line is reported with the file and line and skipped, so one
// damaged entry costs one picture, not all of them. Lookups never allocate except to report a
// missing key, which is reported once per key.
class SpriteAtlas {
public:
    // Replaces the content with the manifest's. False when nothing could be read.
    bool Load(const std::filesystem::path& manifest);
    // The same from text already in memory; `source` names it in log lines, `folder` is where
    // the page files are.
    bool LoadFromText(std::string_view text, std::string_view source,
                      const std::filesystem::path& folder = {});
    void Clear();

    // The sprite of a key, or nullptr (logged the first time a key is missed).
    [[nodiscard]] const AtlasSprite* Find(std::string_view key) const;
    // Whether a key is there, without logging.
    [[nodiscard]] bool Contains(std::string_view key) const;

    [[nodiscard]] const std::vector<AtlasPage>& Pages() const { return pages_; }
    [[nodiscard]] std::size_t Size() const { return entries_.size(); }
    [[nodiscard]] bool Empty() const { return entries_.empty(); }
    [[nodiscard]] const std::string& Source() const { return source_; }
    // Every key in sorted order.
    [[nodiscard]] std::vector<std::string> Keys() const;

private:
    struct Entry {
        std::string key;
        AtlasSprite sprite;
    };

    [[nodiscard]] const Entry* Lookup(std::string_view key) const;

    std::vector<Entry> entries_;  // sorted by key
    std::vector<AtlasPage> pages_;
    std::string source_;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace orbalune::engine
