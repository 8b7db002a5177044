#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

// Which content files went into what is being loaded. Reading a file notes its content path;
// so does taking a template or an asset from a cache, with the files it was first made from.
// A recorder collects what is noted while it lives, nested recorders each their own copy, so
// that a scene knows every file it stands on, cached or not.
class ContentReads {
public:
    class Recorder {
    public:
        // `onNew`, when given, is called with each path the first time it is noted.
        explicit Recorder(std::function<void(const std::string&)> onNew = nullptr);
        ~Recorder();
        Recorder(const Recorder&) = delete;
        Recorder& operator=(const Recorder&) = delete;

        const std::set<std::string>& Paths() const { return _paths; }

    private:
        friend class ContentReads;
        std::set<std::string> _paths;
        std::function<void(const std::string&)> _onNew;
    };

    // `path` is a content path; it is kept in its normal form ("scenes/./a.json" as
    // "scenes/a.json").
    static void Note(std::string_view path);
    static void Note(const std::set<std::string>& paths);
};

}  // namespace engine
