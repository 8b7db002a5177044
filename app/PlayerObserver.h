#pragma once

// Watches the player of a running match from outside: its kills and deaths as they happen, and
// the counters the game keeps for it. Call Attach once the scene has loaded.
class PlayerObserver {
public:
    // Finds the player and the game data; false when the scene has no player.
    bool Attach();

    int Kills() const { return _kills; }
    int Deaths() const { return _deaths; }
    int Respawns() const;
    int Shots() const;
    int Hits() const;
    int Grenades() const;

private:
    int _kills = 0;
    int _deaths = 0;
};
