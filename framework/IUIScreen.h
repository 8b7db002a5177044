/*
 * Interface through which a screen is opened and closed.
 */
#pragma once

namespace Veltrum {

class IUIScreen {
public:
    virtual ~IUIScreen() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

}  // namespace Veltrum
