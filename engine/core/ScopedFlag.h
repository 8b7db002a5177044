#pragma once

namespace engine {

// Sets a flag for the guard's lifetime and gives it back its earlier value on every way out,
// exceptions included.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag, bool value = true) : _flag(flag), _previous(flag) { _flag = value; }
    ~ScopedFlag() { _flag = _previous; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& _flag;
    bool _previous;
};

}  // namespace engine
