#pragma once

#include <string>

namespace qv {

// Port types both programs' cores use.

enum class MessageIcon { Exclamation, Question, Stop };
enum class MessageButtons { Ok, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

// What a file dialog returns unless the user cancelled: the full path and the file title.
struct FileChoice {
    std::string path;
    std::string title;
};

// Starts a program as a separate process, never through a shell; false when it cannot start.
class ProcessPort {
  public:
    virtual ~ProcessPort() = default;
    virtual bool Start(const std::string& command) = 0;
};

}  // namespace qv
