#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "editor/EditorGridView.h"
#include "editor/EditorManager.h"
#include "editor/EditorScreen.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/input/InputRouter.h"
#include "engine/render/RenderList.h"
#include "engine/scene/SceneManager.h"

namespace {

namespace fs = std::filesystem;
using orbalune::DrawingTool;
using orbalune::EditorManager;
using orbalune::EditorPointer;

constexpr int kSide = 256;
constexpr int kCells = kSide * kSide;

// An editor on its own runtime and an empty level folder, with a kSide x kSide grid.
class BenchEditor {
public:
    BenchEditor() {
        orbalune::engine::Log::SetConsoleLevel(orbalune::engine::LogLevel::Error);
        std::string pattern = (fs::temp_directory_path() / "orbalune-bench-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        manager_ = std::make_unique<EditorManager>(runtime_, root_, root_ / "Resources");
        manager_->cellMaker.CreateGridNow(kSide, kSide);
    }
    ~BenchEditor() {
        manager_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    BenchEditor(const BenchEditor&) = delete;
    BenchEditor& operator=(const BenchEditor&) = delete;
    BenchEditor(BenchEditor&&) = delete;
    BenchEditor& operator=(BenchEditor&&) = delete;

    EditorManager& operator*() { return *manager_; }
    EditorManager* operator->() { return manager_.get(); }
    orbalune::engine::Runtime& runtime() { return runtime_; }

    [[nodiscard]] EditorPointer At(int cell) const {
        EditorPointer p;
        p.world = manager_->cellMaker.CellWorld(cell);
        p.overGrid = true;
        return p;
    }
    void Away() {
        EditorPointer away;
        manager_->Update(away);
    }

    // What the editor holds for the grid: the cells, the code buffer and the undo history.
    [[nodiscard]] double Bytes() const {
        const EditorManager& m = *manager_;
        std::size_t bytes = m.cellControlPool.capacity() * sizeof(orbalune::CellControl_Editor) +
                            m.cellData.capacity() * sizeof(std::string) +
                            m.targetCellControlPool.capacity() * sizeof(int) + m.history.Bytes();
        const std::size_t inPlace = std::string().capacity();
        for (const std::string& code : m.cellData) {
            if (code.capacity() > inPlace) {
                bytes += code.capacity() + 1;
            }
        }
        return static_cast<double>(bytes);
    }

private:
    fs::path root_;
    orbalune::engine::Runtime runtime_;
    std::unique_ptr<EditorManager> manager_;
};

void ReportBytes(benchmark::State& state, const BenchEditor& editor) {
    state.counters["editor_bytes"] = benchmark::Counter(
        editor.Bytes(), benchmark::Counter::kDefaults, benchmark::Counter::OneK::kIs1024);
}

// Building the largest grid at once (undo, recovery).
void BM_EditorCreateGridNow256(benchmark::State& state) {
    BenchEditor editor;
    for (auto _ : state) {
        editor->cellMaker.CreateGridNow(kSide, kSide);
        benchmark::DoNotOptimize(editor->cellControlPool.data());
    }
    state.SetItemsProcessed(state.iterations() * kCells);
    ReportBytes(state, editor);
}
BENCHMARK(BM_EditorCreateGridNow256)->Unit(benchmark::kMillisecond);

// The timed build, 10 rows a frame, stepped to its end.
void BM_EditorCreateGridTimed256(benchmark::State& state) {
    BenchEditor editor;
    int frames = 0;
    for (auto _ : state) {
        editor->cellMaker.CreateGrid(kSide, kSide);
        frames = 0;
        while (editor->cellMaker.isLoading) {
            editor.runtime().Step();
            ++frames;
        }
    }
    state.SetItemsProcessed(state.iterations() * kCells);
    state.counters["frames"] = frames;
    ReportBytes(state, editor);
}
BENCHMARK(BM_EditorCreateGridTimed256)->Unit(benchmark::kMillisecond);

// One press of the bucket on the empty grid: the region search, the paint of every cell and
// the frame after the release, which records the step and checks the level.
void BM_EditorBucketFill256(benchmark::State& state) {
    BenchEditor editor;
    editor->SelectTool(DrawingTool::BUCKET);
    editor->SetColorToggle0(3);
    EditorPointer press = editor.At(kCells / 2);
    press.leftDown = true;
    press.leftHeld = true;
    EditorPointer release = editor.At(kCells / 2);
    release.leftUp = true;
    double bytes = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        editor.Away();
        state.ResumeTiming();
        editor->Update(press);
        editor->Update(release);
        state.PauseTiming();
        bytes = editor.Bytes();
        editor->UndoStep();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCells);
    state.counters["editor_bytes"] =
        benchmark::Counter(bytes, benchmark::Counter::kDefaults, benchmark::Counter::OneK::kIs1024);
}
BENCHMARK(BM_EditorBucketFill256)->Unit(benchmark::kMillisecond);

// Undoing that fill.
void BM_EditorBucketUndo256(benchmark::State& state) {
    BenchEditor editor;
    editor->SelectTool(DrawingTool::BUCKET);
    editor->SetColorToggle0(3);
    EditorPointer press = editor.At(kCells / 2);
    press.leftDown = true;
    press.leftHeld = true;
    EditorPointer release = editor.At(kCells / 2);
    release.leftUp = true;
    for (auto _ : state) {
        state.PauseTiming();
        editor.Away();
        editor->Update(press);
        editor->Update(release);
        state.ResumeTiming();
        editor->UndoStep();
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_EditorBucketUndo256)->Unit(benchmark::kMillisecond);

// One editor frame with the pen over the grid: the view, the targeting and the outlines.
void BM_EditorFrameHover256(benchmark::State& state) {
    BenchEditor editor;
    int cell = 0;
    for (auto _ : state) {
        editor->Update(editor.At(cell));
        cell = (cell + 257) % kCells;
    }
    ReportBytes(state, editor);
}
BENCHMARK(BM_EditorFrameHover256);

// One frame of a pen stroke: a new cell painted and recorded each frame.
void BM_EditorFramePaint256(benchmark::State& state) {
    BenchEditor editor;
    editor->SetColorToggle0(2);
    int cell = 0;
    EditorPointer p = editor.At(cell);
    p.leftDown = true;
    p.leftHeld = true;
    editor->Update(p);
    for (auto _ : state) {
        cell = (cell + 257) % kCells;
        p = editor.At(cell);
        p.leftHeld = true;
        editor->Update(p);
    }
    ReportBytes(state, editor);
}
BENCHMARK(BM_EditorFramePaint256);

// One frame of the editor on screen at 1600 x 900, as the window draws it: the screen reads the
// editor back into its widgets and the grid view fills its pools with what the camera shows,
// then the frame is listed for painting. state.range(0): the share of the 256 x 256 grid that
// holds bubbles, in percent (the whole grid is in view at this size).
void BM_EditorScreenFrame256(benchmark::State& state) {
    BenchEditor editor;
    orbalune::engine::SceneManager scenes;
    orbalune::engine::InputRouter router{scenes};
    const orbalune::engine::Vec2 screen{1600.0f, 900.0f};
    scenes.SetScreenSize(screen);
    orbalune::EditorScreen view(editor.runtime(), scenes, router, *editor);
    const int every = state.range(0) > 0 ? static_cast<int>(100 / state.range(0)) : 0;
    for (int cell = 0; every > 0 && cell < kCells; cell += every) {
        editor->SetCell(cell, "O-1-1" + std::to_string(cell % 6) + "x");
    }
    orbalune::engine::RenderList list;
    for (auto _ : state) {
        view.HandleInput();
        view.Refresh();
        list.Build(scenes, screen, 0.0);
        benchmark::DoNotOptimize(list.commands().data());
    }
    state.counters["cells_shown"] = static_cast<double>(view.gridView().shownCells());
    state.counters["nodes"] = static_cast<double>(view.gridView().nodeCount());
    state.counters["commands"] = static_cast<double>(list.commands().size());
    ReportBytes(state, editor);
}
BENCHMARK(BM_EditorScreenFrame256)->Arg(0)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
