#include "ui/TextFitCheck.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "engine/scene/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/text/ITextMeasure.h"
#include "engine/text/TextFitter.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizingText.h"

namespace orbalune {

namespace {

// The node's rect size, its parents' sizes worked out up to the canvas.
engine::Vec2 BoxOf(const engine::Node& node) {
    if (!node.rect) {
        return {};
    }
    engine::Vec2 parentSize{};
    if (const engine::Node* parent = node.parent(); parent != nullptr) {
        if (parent->rect) {
            parentSize = BoxOf(*parent);
        } else if (const auto* canvas = parent->GetComponent<engine::Canvas>()) {
            parentSize = canvas->canvasSize();
        }
    }
    return node.rect->SizeIn(parentSize);
}

struct Walker {
    Walker(const LanguageManager& languageManager, engine::ITextMeasure& textMeasure)
        : languages(languageManager), measure(textMeasure) {}

    const LanguageManager& languages;
    engine::ITextMeasure& measure;
    engine::TextFitter fitter;
    int language = 0;
    std::set<int> rowsShown;
    std::vector<TextFitEntry>* out = nullptr;

    void Walk(const engine::Node& node, std::string& path) {
        const std::size_t mark = path.size();
        if (!path.empty()) {
            path += '/';
        }
        path += node.name;
        if (node.text && node.rect) {
            Visit(node, path);
        }
        for (std::size_t i = 0; i < node.childCount(); ++i) {
            Walk(*node.child(i), path);
        }
        path.resize(mark);
    }

    void Visit(const engine::Node& node, const std::string& path) {
        const engine::TextVisual& visual = *node.text;
        TextFitEntry entry;
        entry.language = language;
        entry.path = path;
        std::string role = visual.fontRole;
        entry.text = visual.text;
        if (const auto* localizing = node.GetComponent<LocalizingText>();
            localizing != nullptr && localizing->localizingIndex >= 0) {
            entry.row = localizing->localizingIndex;
            rowsShown.insert(entry.row);
            if (static_cast<std::size_t>(entry.row) < languages.gameString.size()) {
                entry.text = languages.gameString[static_cast<std::size_t>(entry.row)];
            }
            role = languages.IsThai() ? languages.m_oThaiFont : localizing->originalFont;
        }
        entry.box = BoxOf(node);
        if (entry.text.empty() || entry.box.x <= 0.0f) {
            return;
        }
        entry.size = visual.fontSize;
        entry.floor = engine::TextFitter::FloorOf(visual.fontSize, visual.floorShare);
        engine::TextFitRequest request;
        request.text = entry.text;
        request.role = role;
        request.box = entry.box;
        request.size = entry.size;
        request.floor = entry.floor;
        request.outlineShare = std::clamp(visual.outlineWidth, 0.0f, 0.5f);
        request.wrap = visual.wrap;
        request.maxLines = visual.maxLines;
        entry.fit = fitter.Fit(request, measure);
        out->push_back(std::move(entry));
    }
};

}  // namespace

std::vector<const TextFitEntry*> TextFitReport::Failures() const {
    std::vector<const TextFitEntry*> failures;
    for (const TextFitEntry& e : entries) {
        if (!e.fit.fits) {
            failures.push_back(&e);
        }
    }
    return failures;
}

TextFitReport TextFitCheck::Run(std::span<const engine::Node* const> roots,
                                const LanguageManager& languages, engine::ITextMeasure& measure,
                                const Hooks& hooks, std::span<const int> languageNumbers) {
    TextFitReport report;
    std::vector<int> all(LanguageManager::kLanguageCount);
    std::iota(all.begin(), all.end(), 0);
    if (languageNumbers.empty()) {
        languageNumbers = all;
    }
    Walker walker(languages, measure);
    walker.out = &report.entries;
    for (const int language : languageNumbers) {
        if (hooks.setLanguage) {
            hooks.setLanguage(language);
        }
        if (hooks.refresh) {
            hooks.refresh();
        }
        walker.language = language;
        std::string path;
        for (const engine::Node* root : roots) {
            if (root != nullptr) {
                walker.Walk(*root, path);
            }
        }
    }
    report.rowCount = static_cast<int>(languages.gameString.size());
    for (int row = 0; row < report.rowCount; ++row) {
        if (!walker.rowsShown.contains(row)) {
            report.rowsWithoutBox.push_back(row);
        }
    }
    return report;
}

}  // namespace orbalune
