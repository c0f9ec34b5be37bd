#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace qv::ui {

enum class Program { Editor, Converter };

// The suite's pictures, drawn in code at the sizes the windows give them.
QPixmap ProgramIcon(Program program);   // 32 x 32
QPixmap Clouds(int width, int height);  // blue sky with white clouds
QPixmap QuestionMark();                 // 32 x 32, yellow
QIcon ToolbarIcon(const QString& key);  // 16 x 16, by toolbar key ("New", "Open", ...)

}  // namespace qv::ui
