#pragma once

namespace Veltrum {

// An ordered start-up step; the bootstrap runs installers by ascending Order.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual int Order() const = 0;
    virtual void Process() = 0;
};

}  // namespace Veltrum
