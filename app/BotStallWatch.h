#pragma once

#include <cstdint>
#include <map>
#include <vector>

// Watches every bot of a running match once per frame for waits: time a living bot spends with
// a living target in its sight without firing a shot. A shot, or losing the target or the sight
// of it, ends the wait.
class BotStallWatch {
public:
    struct Wait {
        bool IsCommandos = false;
        int Id = 0;
        double Seconds = 0.0;
        // Game time at which the wait ended (or was last seen going on).
        double At = 0.0;
    };

    // Call after every frame.
    void Observe();

    // The longest wait seen so far, including any still going on.
    const Wait& Longest() const { return _longest; }
    // Bot-seconds spent in waits longer than `seconds`, counted from the start of each.
    double SecondsInWaitsOver(double seconds) const;

private:
    struct Watch {
        int shots = 0;
        bool waiting = false;
        double since = 0.0;
    };

    void Track(Watch& watch, bool isCommandos, int id, double now);

    std::map<uint64_t, Watch> _bots;
    Wait _longest;
    // Length of every wait, finished or still going on (updated each frame).
    std::map<uint64_t, std::vector<double>> _waits;
};
