#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/ContentReads.h"

namespace engine {

class SceneManager;

// Notices when content files the program has read change on disk and applies the change at the
// start of a frame. Assets of a kind with an updater (configuration records) are rewritten where
// they stand; a changed scene, template or other asset that the loaded scene was built from makes
// the scene be built again. Every changed file is read, and the scene built once on trial,
// before anything is applied: a file that does not parse, or a scene that would load with
// errors, is reported (file, line and column for JSON syntax) and the running content stays as it
// was until the files change again. One info line names what changed and what was done.
//
// Files are looked at by polling their status every POLL_INTERVAL of real time rather than
// through file-system notifications: it works alike on every platform and file system, follows
// editors that save by writing a new file and renaming it over the old one (the path is looked
// at, not the inode), and a few dozen status calls four times a second cost nothing measurable.
// A change is acted on once the file has looked the same on two looks in a row, so that a file
// caught while an editor is still writing it is not reported as broken.
class ContentWatch {
public:
    static constexpr float POLL_INTERVAL = 0.25f;

    // Builds the loaded scene again once its changed files have been checked; by default the
    // scene manager loads it again, taking effect later in the same frame start.
    using SceneReload = std::function<void(const std::string& path, int buildIndex)>;

    explicit ContentWatch(SceneManager& scenes);
    ContentWatch(const ContentWatch&) = delete;
    ContentWatch& operator=(const ContentWatch&) = delete;

    void SetSceneReload(SceneReload reload);
    // Called by the scene manager at each frame start with the frame's real time.
    void Poll(float unscaledDeltaTime);
    // Looks at the files now.
    void Check();
    bool Watches(const std::string& path) const { return _files.count(path) > 0; }

private:
    struct Stamp {
        bool Exists = false;
        std::timespec Modified{};
        long long Size = 0;
        unsigned long long Inode = 0;
        bool operator==(const Stamp& other) const;
    };
    struct Watched {
        Stamp Loaded;
        Stamp Seen;
    };
    using Attempt = std::map<std::string, Stamp>;

    static Stamp StampOf(const std::string& path);
    void Adopt(const std::string& path);
    Attempt Settled();
    bool Readable(const Attempt& changed) const;
    bool Apply(const std::set<std::string>& changed);
    bool TrialBuild() const;
    // What each changed file was used as: "scene", "template", asset ids.
    using Labels = std::map<std::string, std::vector<std::string>>;
    static std::string Describe(const std::set<std::string>& changed, const Labels& labels);

    SceneManager& _scenes;
    ContentReads::Recorder _reads;
    std::map<std::string, Watched> _files;
    // The changed files, as seen, of the last attempt that was refused: it is not tried again
    // (nor its errors repeated) until one of them changes.
    Attempt _refused;
    float _sinceCheck = 0.0f;
    SceneReload _reload;
};

}  // namespace engine
