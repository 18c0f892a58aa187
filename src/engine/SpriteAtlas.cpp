/*
 * Reads a text manifest of pages and the sprites on them, then answers lookups by key. Load reads
 * the file and hands its text to LoadFromText, which skips a bad record with a warning and still
 * returns true; a missing or wrong header makes it return false with nothing loaded. Entries are
 * sorted once parsing ends, and Lookup's binary search relies on that order. Find and Contains
 * share Lookup, but a miss in Find also logs a warning, once per key until Clear.
 */
#include "engine/SpriteAtlas.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace orbalune::engine {

namespace {

constexpr std::string_view kHeader = "orbalune-atlas 1";
// The longest record, sprite, has nine fields; the tenth slot lets a line with one extra reach
// that record's own count check.
constexpr std::size_t kMaxFields = 10;

// Splits a line at spaces and tabs; false when it has more fields than any record.
bool Split(std::string_view line, std::array<std::string_view, kMaxFields>& fields,
           std::size_t& count) {
    count = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        if (i == line.size()) {
            break;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (count == kMaxFields) {
            return false;
        }
        fields[count++] = line.substr(start, i - start);
    }
    return true;
}

template <typename T>
bool Parse(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole field must be a number: in "12px" from_chars reads 12 but stops at the p, so the
    // field is refused.
    return ec == std::errc() && ptr == end;
}

std::string_view TrimLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    return line;
}

}  // namespace

bool SpriteAtlas::Load(const std::filesystem::path& manifest) {
    std::ifstream in(manifest, std::ios::binary);
    if (!in) {
        // Clear empties source_ too, so the path is set after it; later warnings from Find then
        // name this manifest.
        Clear();
        source_ = manifest.string();
        Log::Error("[SpriteAtlas.Load] cannot open the atlas manifest " + manifest.string() +
                   "; no pictures will be drawn");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadFromText(text.str(), manifest.string(), manifest.parent_path());
}

bool SpriteAtlas::LoadFromText(std::string_view text, std::string_view source,
                               const std::filesystem::path& folder) {
    Clear();
    source_ = std::string(source);
    const auto warn = [&](int lineNumber, std::string_view what) {
        Log::Warning("[SpriteAtlas.Load] " + source_ + ":" + std::to_string(lineNumber) + ": " +
                     std::string(what));
    };

    std::array<std::string_view, kMaxFields> f;
    std::size_t n = 0;
    int lineNumber = 0;
    bool headerSeen = false;
    std::size_t pos = 0;
    // The bound includes text.size(), where substr still gives an empty view: an a and a newline
    // yield the line a, then an empty line at position 2, then pos is 3 and the loop ends.
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = TrimLineEnd(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNumber;
        if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) {
            line.remove_prefix(3);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (!headerSeen) {
            if (line != kHeader) {
                warn(lineNumber, "not an atlas manifest (expected \"" + std::string(kHeader) +
                                     "\"); no pictures will be drawn");
                // Comes after the warning, because warn prints source_ and Clear empties it.
                Clear();
                return false;
            }
            headerSeen = true;
            continue;
        }
        if (!Split(line, f, n)) {
            warn(lineNumber, "too many fields; line skipped");
            continue;
        }
        if (f[0] == "page") {
            AtlasPage page;
            int index = 0;
            // The count comes first: beyond n, f may keep views from earlier lines, and || stops
            // before they are parsed.
            if (n != 5 || !Parse(f[1], index) || !Parse(f[3], page.width) ||
                !Parse(f[4], page.height) || page.width <= 0 || page.height <= 0) {
                warn(lineNumber, "bad page line (page <index> <file> <width> <height>); skipped");
                continue;
            }
            // Sprites use the page number as an index into pages_, so position and number must
            // agree. If page 1 is skipped, page 2 is out of order too, since 1 is still expected.
            if (index != static_cast<int>(pages_.size())) {
                warn(lineNumber, "page " + std::string(f[1]) + " out of order (expected " +
                                     std::to_string(pages_.size()) + "); skipped");
                continue;
            }
            page.file = folder / std::filesystem::path(std::string(f[2]));
            pages_.push_back(std::move(page));
        } else if (f[0] == "sprite") {
            Entry e;
            AtlasSprite& s = e.sprite;
            if (n != 9 || !Parse(f[2], s.page) || !Parse(f[3], s.x) || !Parse(f[4], s.y) ||
                !Parse(f[5], s.w) || !Parse(f[6], s.h) || !Parse(f[7], s.pivotX) ||
                !Parse(f[8], s.pivotY)) {
                warn(lineNumber,
                     "bad sprite line (sprite <key> <page> <x> <y> <w> <h> <pivotX> <pivotY>); "
                     "skipped");
                continue;
            }
            // Pages already read are the only ones known here, so a page line must come before the
            // sprites on it.
            if (s.page < 0 || s.page >= static_cast<int>(pages_.size())) {
                warn(lineNumber, "sprite \"" + std::string(f[1]) + "\" names page " +
                                     std::to_string(s.page) + ", which is not listed; skipped");
                continue;
            }
            const AtlasPage& page = pages_[static_cast<std::size_t>(s.page)];
            // Written as a subtraction since x + w could overflow for a huge x; w is already known
            // to be positive. On a 256-wide page a sprite 64 wide may start at x 192 at most.
            if (s.x < 0 || s.y < 0 || s.w <= 0 || s.h <= 0 || s.x > page.width - s.w ||
                s.y > page.height - s.h) {
                warn(lineNumber,
                     "sprite \"" + std::string(f[1]) + "\" lies outside its page; skipped");
                continue;
            }
            e.key = std::string(f[1]);
            entries_.push_back(std::move(e));
        } else {
            warn(lineNumber, "unknown record \"" + std::string(f[0]) + "\"; skipped");
        }
    }
    if (!headerSeen) {
        Log::Warning("[SpriteAtlas.Load] " + source_ + ": empty atlas manifest");
        return false;
    }

    // Sorted for binary search; on a repeated key the first line wins.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
    // Equal keys are neighbours after the sort. For a, b, b, c, c the warning names b alone, while
    // unique leaves a, b, c.
    const auto dup =
        std::adjacent_find(entries_.begin(), entries_.end(),
                           [](const Entry& a, const Entry& b) { return a.key == b.key; });
    if (dup != entries_.end()) {
        Log::Warning("[SpriteAtlas.Load] " + source_ + ": key \"" + dup->key +
                     "\" is listed more than once; the first entry is used");
        entries_.erase(std::unique(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.key == b.key; }),
                       entries_.end());
    }
    return true;
}

void SpriteAtlas::Clear() {
    entries_.clear();
    pages_.clear();
    source_.clear();
    reported_.clear();
}

const SpriteAtlas::Entry* SpriteAtlas::Lookup(std::string_view key) const {
    const auto it = std::lower_bound(
        entries_.begin(), entries_.end(), key,
        [](const Entry& e, std::string_view k) { return std::string_view(e.key) < k; });
    // lower_bound gives the first entry not below key, so a match must still be checked: looking
    // for b among a and c lands on c, a miss. The pointer goes stale at the next load or Clear.
    return it != entries_.end() && it->key == key ? &*it : nullptr;
}

const AtlasSprite* SpriteAtlas::Find(std::string_view key) const {
    if (const Entry* e = Lookup(key)) {
        return &e->sprite;
    }
    // An empty key is a quiet miss: it returns null without a warning.
    if (!key.empty() && reported_.find(key) == reported_.end()) {
        reported_.emplace(key);
        Log::Warning("[SpriteAtlas.Find] no picture \"" + std::string(key) + "\" in " +
                     (source_.empty() ? std::string("the atlas (nothing loaded)") : source_));
    }
    return nullptr;
}

bool SpriteAtlas::Contains(std::string_view key) const {
    return Lookup(key) != nullptr;
}

std::vector<std::string> SpriteAtlas::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const Entry& e : entries_) {
        keys.push_back(e.key);
    }
    return keys;
}

}  // namespace orbalune::engine
