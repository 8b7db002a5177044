#pragma once

namespace engine {

// Raises a re-entrancy counter for the guard's lifetime and lowers it again on every way out,
// exceptions included, so that a failing call can never leave the counter raised.
class ScopedCount {
public:
    explicit ScopedCount(int& counter) : _counter(counter) { ++_counter; }
    ~ScopedCount() { --_counter; }
    ScopedCount(const ScopedCount&) = delete;
    ScopedCount& operator=(const ScopedCount&) = delete;

private:
    int& _counter;
};

}  // namespace engine
