/*
 * Names the editor's four drawing tools and fixes their numbers.
 */
#pragma once

namespace orbalune {

enum class DrawingTool { PEN = 0, BUCKET = 1, LINE = 2, COPY = 3 };

}  // namespace orbalune
