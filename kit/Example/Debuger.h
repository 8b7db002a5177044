#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace Tessivar::Example {

// Writes what scene events hand it to the log.
class Debuger : public engine::Behaviour {
public:
    void SendLog(std::string log);
};

}  // namespace Tessivar::Example
