/*
 * Keeps executed commands in a queue that Undo empties from the front.
 */
#include "framework/CommandProcessor.h"

#include <stdexcept>

namespace Veltrum {

CommandProcessor::CommandProcessor(int) {}

void CommandProcessor::Process(std::shared_ptr<ICommand> command) {
    if (!command) throw std::invalid_argument("CommandProcessor::Process: no command given");
    // Queued before it runs, so a command whose Execute throws is still held for Undo.
    commands.push_back(command);
    command->Execute();
}

void CommandProcessor::Undo() {
    if (commands.empty()) return;
    const std::shared_ptr<ICommand> oldest = commands.front();
    commands.pop_front();
    oldest->Undo();
}

}  // namespace Veltrum
