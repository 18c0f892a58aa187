#pragma once

#include "editor/DrawingTool.h"

namespace orbalune {

class CellMaker_Editor;
class EditorManager;
class InsertDeleteTool;
class MoveTool;
class ResourceManager_Editor;

// The one place every editor object reaches the others through; set while an editor exists.
class RefManager_Editor {
public:
    EditorManager* editorManager = nullptr;
    CellMaker_Editor* cellMaker = nullptr;
    InsertDeleteTool* insertDeleteTool = nullptr;
    MoveTool* moveTool = nullptr;
    ResourceManager_Editor* resourceManager = nullptr;

    [[nodiscard]] DrawingTool currentTool() const;

    // The editor that is up, or nullptr.
    static RefManager_Editor* Instance();
    static void Set(RefManager_Editor* instance);
};

}  // namespace orbalune
