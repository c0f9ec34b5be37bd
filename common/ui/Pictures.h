#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace qv::ui {

enum class Program { Editor, Converter, Setup };

// The suite's pictures, drawn in code at the sizes the windows give them.
// A program's icon, size x size pixels, drawn from one 32 x 32 design so that every size
// (the windows' 32 x 32 and the desktop's larger ones) shows the same picture.
QPixmap ProgramIcon(Program program, int size = 32);
QPixmap Clouds(int width, int height);  // blue sky with white clouds
QPixmap QuestionMark();                 // 32 x 32, yellow
QIcon ToolbarIcon(const QString& key);  // 16 x 16, by toolbar key ("New", "Open", ...)

}  // namespace qv::ui
