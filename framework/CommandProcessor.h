#pragma once

#include <deque>
#include <memory>

#include "framework/ICommand.h"

namespace Veltrum {

// Runs commands and undoes them oldest first.
class CommandProcessor {
public:
    // `maxCount` is the room reserved, not a limit.
    explicit CommandProcessor(int maxCount);

    void Process(std::shared_ptr<ICommand> command);
    // Undoes the oldest command still held; nothing when there is none.
    void Undo();
    int Count() const { return static_cast<int>(commands.size()); }

private:
    std::deque<std::shared_ptr<ICommand>> commands;
};

}  // namespace Veltrum
