/*
 * Interface for an action that can be executed and undone.
 */
#pragma once

namespace Veltrum {

class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void Execute() = 0;
    virtual void Undo() = 0;
};

}  // namespace Veltrum
