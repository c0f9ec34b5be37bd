// A call from the core folder into the shell, which the link check must refuse.
#include "editor/shell/Commands.h"

namespace qv::editor {

void HelpFromTheCore(Editor& editor) {
    HelpCommand(editor, 0);
}

}  // namespace qv::editor
