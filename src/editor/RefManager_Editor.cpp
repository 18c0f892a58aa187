#include "editor/RefManager_Editor.h"

#include "editor/EditorManager.h"

namespace orbalune {

namespace {
// The editor that is up; one per program, set and cleared by the editor itself.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
RefManager_Editor* g_instance = nullptr;
}  // namespace

DrawingTool RefManager_Editor::currentTool() const {
    return editorManager != nullptr ? editorManager->currentTool : DrawingTool::PEN;
}

RefManager_Editor* RefManager_Editor::Instance() {
    return g_instance;
}

void RefManager_Editor::Set(RefManager_Editor* instance) {
    g_instance = instance;
}

}  // namespace orbalune
