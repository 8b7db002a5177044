#include "framework/CommandProcessor.h"

namespace Veltrum {

CommandProcessor::CommandProcessor(int) {}

void CommandProcessor::Process(std::shared_ptr<ICommand> command) {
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
