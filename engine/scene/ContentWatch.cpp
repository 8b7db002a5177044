/*
 * Keeps loaded content in step with the files on disk. Each path noted while loading gets a stamp;
 * a periodic check compares stamps, waits for changed files to settle, and reads them once as a
 * test. Apply then prepares in-place updates, forgets the templates and assets made from the other
 * files, and builds the current scene as a trial before the real reload. When the trial fails, the
 * caches are put back, and a refused set of stamps is not tried again.
 */
#include "engine/scene/ContentWatch.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {
bool Meets(const std::set<std::string>& a, const std::set<std::string>& b) {
    return std::any_of(a.begin(), a.end(), [&](const std::string& path) { return b.count(path) > 0; });
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}
}  // namespace

bool ContentWatch::Stamp::operator==(const Stamp& other) const {
    return Exists == other.Exists && Modified.tv_sec == other.Modified.tv_sec &&
           Modified.tv_nsec == other.Modified.tv_nsec && Size == other.Size && Inode == other.Inode;
}

// The recorder calls Adopt for each path when it is first noted, so content read before
// construction is not watched until noted again. Its callback holds `this`, so the watch must stay
// at its address.
ContentWatch::ContentWatch(SceneManager& scenes)
    : _scenes(scenes), _reads([this](const std::string& path) { Adopt(path); }) {
    SetSceneReload(nullptr);
}

void ContentWatch::SetSceneReload(SceneReload reload) {
    if (reload) {
        _reload = std::move(reload);
        return;
    }
    _reload = [this](const std::string& path, int buildIndex) {
        if (buildIndex >= 0) {
            _scenes.LoadScene(buildIndex);
        } else {
            _scenes.LoadScene(path);
        }
    };
}

ContentWatch::Stamp ContentWatch::StampOf(const std::string& path) {
    Stamp stamp;
    struct stat status {};
    if (::stat(ContentFolder::Resolve(path).c_str(), &status) != 0) return stamp;
    stamp.Exists = true;
    stamp.Modified = status.st_mtim;
    stamp.Size = static_cast<long long>(status.st_size);
    stamp.Inode = static_cast<unsigned long long>(status.st_ino);
    return stamp;
}

// Stamped as it is read, so that no edit after the read can slip past.
void ContentWatch::Adopt(const std::string& path) {
    const Stamp now = StampOf(path);
    // Both stamps start out equal, so a new file does not count as changed. A path already watched
    // keeps its stamps, since emplace does not overwrite.
    _files.emplace(path, Watched{now, now});
}

void ContentWatch::Poll(float unscaledDeltaTime) {
    _sinceCheck += unscaledDeltaTime;
    if (_sinceCheck < POLL_INTERVAL) return;
    _sinceCheck = 0.0f;
    Check();
}

void ContentWatch::Check() {
    const Attempt changed = Settled();
    // Paths and stamps are compared together: a refused set waits until a file in it is saved
    // again or another file changes, so its errors are not logged on every check.
    if (changed.empty() || changed == _refused) return;
    std::set<std::string> paths;
    for (const auto& [path, stamp] : changed) paths.insert(path);
    if (Readable(changed) && Apply(paths)) {
        // Uses the stamp that Settled took, so a save made while Apply ran still differs from
        // Loaded and is picked up by a later check.
        for (const std::string& path : paths) _files[path].Loaded = changed.at(path);
        _refused.clear();
    } else {
        _refused = changed;
    }
}

ContentWatch::Attempt ContentWatch::Settled() {
    Attempt changed;
    for (auto& [path, watched] : _files) {
        const Stamp now = StampOf(path);
        // A change has to show the same stamp in two checks running. With A loaded and B saved,
        // the first check only sets Seen to B; the second finds B again, unlike Loaded, and
        // reports it. A file still being written keeps moving Seen and is held back.
        if (!(now == watched.Seen)) {
            watched.Seen = now;
        } else if (!(now == watched.Loaded)) {
            changed.emplace(path, now);
        }
    }
    return changed;
}

bool ContentWatch::Readable(const Attempt& changed) const {
    bool readable = true;
    for (const auto& [path, stamp] : changed) {
        try {
            if (!stamp.Exists) throw ContentError(ContentFolder::Describe(path) + ": the file was removed");
            ContentFolder::Read(path);
        } catch (const ContentError& error) {
            Log::Error(std::string(error.what()) + "; the loaded content is unchanged");
            readable = false;
        }
    }
    return readable;
}

bool ContentWatch::Apply(const std::set<std::string>& changed) {
    Assets& assets = Assets::Instance();
    ContentLoader& loader = _scenes.Loader();
    // Records updated in place are checked first; their files then need no scene rebuild.
    std::vector<std::function<void()>> updates;
    std::set<std::string> updatedFiles;
    std::vector<std::string> updated;
    Labels labels;
    const auto label = [&](const std::set<std::string>& files, const std::string& what) {
        for (const std::string& file : files) {
            if (changed.count(file)) labels[file].push_back(what);
        }
    };
    for (const std::string& id : assets.MadeFrom(changed)) {
        const Assets::Updater* updater = assets.UpdaterOf(id);
        if (!updater) continue;
        const Assets::Cached& cached = assets.SavedCache().at(id);
        try {
            // The updater checks the new content and returns the step that applies it, which waits
            // until any trial build has passed. It gets the id after its first colon; with no
            // colon, npos + 1 wraps to 0 and it gets the whole id.
            updates.push_back((*updater)(*cached.Value, std::string_view(id).substr(id.find(':') + 1)));
        } catch (const ContentError& error) {
            Log::Error(std::string(error.what()) + "; " + id + " is unchanged");
            return false;
        }
        updatedFiles.insert(cached.Files.begin(), cached.Files.end());
        updated.push_back(id);
        label(cached.Files, id);
    }
    std::set<std::string> rebuilt;
    // Changed {a, b} with b in an updated record leaves {a}. set_difference needs sorted input,
    // which std::set gives.
    std::set_difference(changed.begin(), changed.end(), updatedFiles.begin(), updatedFiles.end(),
                        std::inserter(rebuilt, rebuilt.end()));

    const ContentLoader::TemplateCache savedTemplates = loader.SavedTemplates();
    const Assets::Cache savedAssets = assets.SavedCache();
    // Forgotten ahead of the trial, so that it reads the new files instead of reusing cached
    // results.
    for (const std::string& path : loader.ForgetTemplates(rebuilt)) label({path}, "template");
    for (const std::string& id : assets.MadeFrom(rebuilt)) {
        if (assets.UpdaterOf(id)) continue;
        label(savedAssets.at(id).Files, id);
        assets.Forget(id);
    }
    const bool reload = _scenes.HasLoaded() && Meets(rebuilt, _scenes.LoadedFiles());
    if (_scenes.HasLoaded()) label({_scenes.LoadedPath()}, "scene");
    if (reload && !TrialBuild()) {
        loader.RestoreTemplates(savedTemplates);
        assets.Restore(savedAssets);
        Log::Error("content reload: " + ContentFolder::Describe(_scenes.LoadedPath()) +
                   " would load with the errors above; the running scene is unchanged");
        return false;
    }
    for (const auto& update : updates) update();

    std::vector<std::string> done;
    if (!updated.empty()) done.push_back("updated " + Joined(updated) + " in place");
    if (reload) {
        done.push_back("reloading " + _scenes.LoadedPath());
    } else if (!rebuilt.empty()) {
        done.push_back("the loaded scene does not use " + Joined({rebuilt.begin(), rebuilt.end()}) +
                       " (objects kept across loads keep what they were made from)");
    }
    Log::Info("content changed: " + Describe(changed, labels) + "; " + Joined(done));
    if (!reload) return true;
    // Loading again would drop edits made in the inspector; its save asks about the file on disk.
    if (const SceneDocument* document = _scenes.Document(); document && document->HasUnsavedEdits()) {
        Log::Warning("content reload: " + _scenes.LoadedPath() +
                     " is not loaded again while the inspector has unsaved edits of it");
        // True although nothing was reloaded: Check then takes the stamps as loaded and does not
        // repeat the attempt.
        return true;
    }
    try {
        _reload(_scenes.LoadedPath(), _scenes.LoadedBuildIndex());
    } catch (const std::exception& error) {
        Log::Error("content reload: " + _scenes.LoadedPath() + " could not be loaded again: " + error.what());
    }
    return true;
}

bool ContentWatch::TrialBuild() const {
    ContentLoader& loader = _scenes.Loader();
    // Problems inside a file are logged and skipped without a throw, so success is judged by the
    // count: 3 before and 3 after passes, 3 and 5 fails.
    const int errorsBefore = loader.ErrorCount();
    const std::string& path = _scenes.LoadedPath();
    try {
        const std::vector<GameObject*> roots = loader.BuildScene(path, ContentFolder::Read(path));
        // The roots are outside any scene and have run nothing, so they can go at once. Templates
        // read for them stay cached for the real load.
        for (GameObject* root : roots) loader.GetEngine().DestroyImmediate(root);
    } catch (const ContentError& error) {
        loader.Report(error.what());
    }
    return loader.ErrorCount() == errorsBefore;
}

std::string ContentWatch::Describe(const std::set<std::string>& changed, const Labels& labels) {
    std::vector<std::string> parts;
    // Gives text such as "a.json (template, scene), b.json"; a file with no label stands alone.
    for (const std::string& path : changed) {
        const auto found = labels.find(path);
        parts.push_back(path + (found == labels.end() ? "" : " (" + Joined(found->second) + ")"));
    }
    return Joined(parts);
}

}  // namespace engine
