#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditorManager.h"
#include "editor/EditorStatic.h"
#include "engine/Runtime.h"
#include "engine/store/TempFolder.h"
#include "level/CSVReader.h"

namespace orbalune::test {

// One log-line message as it appeared.
struct EditorMessage {
    std::string text;
    std::string colour;
};

// An editor on its own runtime and level folder, worked as the editor screen works it: the
// mouse through Update, one frame stepped after each, and frames stepped until the sequences
// an operation started have ended. The reader's editor switch and the shared test-play values
// are put back when it goes.
class EditorDriver {
public:
    static constexpr int kSettleFrames = 10000;

    EditorDriver()
        : savedEditor_(CSVReader::isLevelEditor),
          savedStreaming_(CSVReader::streamingAssetsFolder),
          savedLevel_(EditorStatic::testLevel) {
        std::filesystem::create_directories(folder_.path() / "LevelData");
        manager_ =
            std::make_unique<EditorManager>(runtime_, folder_.path(), folder_.path() / "Resources");
    }
    ~EditorDriver() {
        manager_.reset();
        CSVReader::isLevelEditor = savedEditor_;
        CSVReader::streamingAssetsFolder = savedStreaming_;
        EditorStatic::testLevel = savedLevel_;
        EditorStatic::gridX = 11;
        EditorStatic::gridY = 90;
    }
    EditorDriver(const EditorDriver&) = delete;
    EditorDriver& operator=(const EditorDriver&) = delete;
    EditorDriver(EditorDriver&&) = delete;
    EditorDriver& operator=(EditorDriver&&) = delete;

    EditorManager& operator*() { return *manager_; }
    EditorManager* operator->() { return manager_.get(); }
    engine::Runtime& runtime() { return runtime_; }
    [[nodiscard]] const std::filesystem::path& root() const { return folder_.path(); }
    [[nodiscard]] const std::vector<EditorMessage>& messages() const { return messages_; }

    void WriteLevel(int level, std::string_view text) const {
        TempFolder::WriteFile(manager_->LevelPath(level), text);
    }

    // The start sequence up to the first level loaded.
    void Start(int level) {
        EditorStatic::testLevel = level;
        manager_->Start();
        Settle();
    }

    // A grid of that size, as the size fields and the grid-change button make it (yes to the
    // question that unsaved changes bring up).
    void Resize(int width, int height) {
        manager_->gridWidthField = std::to_string(width);
        manager_->gridHeightField = std::to_string(height);
        manager_->GridChangeAsk();
        if (manager_->popup == EditorPopup::GridQuestion) {
            manager_->AskGrid(true);
        }
        Settle();
    }

    [[nodiscard]] EditorPointer At(int cell) const {
        EditorPointer p;
        p.world = manager_->cellMaker.CellWorld(cell);
        p.overGrid = true;
        return p;
    }

    void Frame(const EditorPointer& pointer) {
        manager_->Update(pointer);
        runtime_.Step();
        Look();
    }

    // The pointer off the grid, no button.
    void Leave() {
        EditorPointer away;
        away.world = {-1000.0f, 1000.0f};
        Frame(away);
    }

    // One press of the left button (right with erase) held across the cells, released on the
    // last: the current tool's stroke.
    void Stroke(const std::vector<int>& cells, bool erase = false) {
        Leave();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EditorPointer p = At(cells[i]);
            p.leftDown = !erase && i == 0;
            p.leftHeld = !erase;
            p.rightHeld = erase;
            Frame(p);
        }
        EditorPointer release = At(cells.back());
        release.leftUp = !erase;
        Frame(release);
    }

    // The LINE tool: press on one cell, drag to the other, release there.
    void Line(int from, int to, bool shift = false) {
        manager_->SelectTool(DrawingTool::LINE);
        Leave();
        EditorPointer press = At(from);
        press.leftDown = true;
        press.leftHeld = true;
        press.shift = shift;
        Frame(press);
        EditorPointer drag = At(to);
        drag.leftHeld = true;
        Frame(drag);
        EditorPointer release = At(to);
        release.leftUp = true;
        Frame(release);
    }

    void Settle() {
        Look();
        for (int frame = 0; Pending() && frame < kSettleFrames; ++frame) {
            runtime_.Step();
            Look();
        }
    }

    [[nodiscard]] bool Pending() {
        const auto& sequences = runtime_.sequences();
        return manager_->Busy() || manager_->cellMaker.isLoading || !manager_->started ||
               sequences.RunningCount(manager_.get()) > 0 ||
               sequences.RunningCount(&manager_->cellMaker) > 0;
    }

    // Records a message that appeared since the last look.
    void Look() {
        const PrintLog& log = manager_->printLog;
        if (log.serial != seenSerial_) {
            seenSerial_ = log.serial;
            messages_.push_back({log.text, PrintLog::ColorName(log.color)});
        }
    }

    [[nodiscard]] const EditorMessage& LastMessage() const {
        static const EditorMessage kNone;
        return messages_.empty() ? kNone : messages_.back();
    }

private:
    TempFolder folder_;
    engine::Runtime runtime_;
    std::unique_ptr<EditorManager> manager_;
    std::vector<EditorMessage> messages_;
    int seenSerial_ = 0;
    bool savedEditor_;
    std::filesystem::path savedStreaming_;
    int savedLevel_;
};

}  // namespace orbalune::test
