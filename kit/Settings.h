#pragma once

namespace Tessivar {

// The kit's configuration record, kept among the resources under Constants::SETTINGS.
struct Settings {
    // Whether kit components check their own set-up when they start.
    bool ShowWarnings = true;

    // Read afresh on every call, so a changed file counts at the next check. A record that cannot
    // be read is reported and its defaults apply: set-up checks then still run.
    static Settings Load();
};

}  // namespace Tessivar
