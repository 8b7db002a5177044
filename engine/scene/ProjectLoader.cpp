/*
 * Fills a ProjectSettings from the project's JSON file, one member at a time. Each piece is read
 * inside Section::Run, which turns an exception into a logged line and a count, so a bad entry
 * costs only itself and reading goes on with the next. The readers run from a fixed table rather
 * than in file order, because physics looks up names in the layer table that the layers reader has
 * just filled. One Section and one RecordContext are shared by the whole load, and the Section's
 * count becomes the return value.
 */
#include "engine/scene/ProjectLoader.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/ValueTraits.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/RecordContext.h"
#include "engine/scene/SceneTypes.h"

namespace engine {

namespace {
// The accepted values of an axis's source. ReadInput's error message spells out the same four, so
// a new one has to be added in both places.
constexpr const char* SOURCES[] = {"keys", "mouseX", "mouseY", "mouseWheel"};

// Runs one piece of the reading; a content error becomes one line naming the member.
class Section {
public:
    explicit Section(std::string file) : _file(std::move(file)) {}

    // The exception ends here, so whatever `read` did before throwing stays done. Readers
    // therefore check a value first and store it last wherever a half-read piece must not be kept.
    void Run(const std::string& member, const std::function<void()>& read) {
        try {
            read();
        } catch (const std::exception& error) {
            // Content errors, and also the file system's and the JSON library's own.
            ++_errors;
            Log::Error(_file + ": " + member + ": " + JsonText::Reason(error));
        }
    }
    int Errors() const { return _errors; }
    // A warning is logged in the same form as an error but leaves the count alone, so it does not
    // show in what Load returns.
    void Warn(const std::string& member, const std::string& what) const {
        Log::Warning(_file + ": " + member + ": " + what);
    }

private:
    std::string _file;
    int _errors = 0;
};

// The member must exist: indexing a const Json with a missing key is undefined, which is why Load
// tests contains() first.
const Json& Member(const Json& object, const char* name, Json::value_t type, const char* expected) {
    const Json& value = object[name];
    if (value.type() != type)
        throw ContentError(std::string("expected ") + expected + ", got " + value.dump());
    return value;
}

// %g drops trailing zeros and float noise, so 0.02f is printed as "0.02 s".
std::string FormatSeconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g s", static_cast<double>(seconds));
    return text;
}

// The whole key has to be digits: "7" gives 7, while "7a" stops before the end of the key, " 7"
// does not parse and "32" is out of range, and all three throw.
int LayerNumber(const std::string& key) {
    int layer = -1;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), layer);
    if (error != std::errc() || end != key.data() + key.size() || layer < 0 || layer > 31) {
        throw ContentError("\"" + key + "\" is not a layer number 0..31");
    }
    return layer;
}

// Takes a layer by name or by number. With "layers": {"4": "Water"}, both "Water" and 4 give 4;
// the name works only once ReadLayers has run.
int LayerOf(const Json& value, const ProjectSettings& settings) {
    if (value.is_string()) {
        const int layer = settings.LayerByName(value.get_ref<const std::string&>());
        if (layer < 0) throw ContentError("no layer is named " + value.dump());
        return layer;
    }
    // Read as long long and range-checked before narrowing, so a huge number is refused instead of
    // wrapping into 0..31.
    const long long layer = detail::ReadInteger(value);
    if (layer < 0 || layer > 31) throw ContentError("layer " + std::to_string(layer) + " is not in 0..31");
    return static_cast<int>(layer);
}

// The list's positions are the build indices. From ["a.json", 5, "b.json"] entry 1 becomes an
// empty path and b.json stays at index 2.
void ReadScenes(const Json& list, ProjectSettings& settings, Section& section) {
    settings.Scenes.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        // An unusable entry keeps its place, so that later build indices do not shift.
        settings.Scenes.emplace_back();
        section.Run("scenes[" + std::to_string(i) + "]", [&] {
            const std::string& path = detail::ReadString(list[i]);
            // Stored before the file is looked for, so a missing scene is an error but its path
            // stays in the list.
            settings.Scenes.back() = path;
            if (!std::filesystem::is_regular_file(ContentFolder::Resolve(path))) {
                throw ContentError("no scene file " + ContentFolder::Describe(path));
            }
        });
    }
}

// Tags are compared with those accepted so far, so of ["Player", "Player"] the first is kept and
// the second is reported.
void ReadTags(const Json& list, ProjectSettings& settings, Section& section) {
    settings.Tags.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        section.Run("tags[" + std::to_string(i) + "]", [&] {
            const std::string& tag = detail::ReadString(list[i]);
            if (tag.empty() || settings.HasTag(tag))
                throw ContentError("tag \"" + tag + "\" is empty or listed twice");
            settings.Tags.push_back(tag);
        });
    }
    // The tag of new objects has to exist whatever the file says, so it is put at the front, and
    // its absence still counts as an error.
    if (!settings.HasTag("Untagged")) {
        settings.Tags.insert(settings.Tags.begin(), "Untagged");
        section.Run("tags",
                    [] { throw ContentError("the list must hold \"Untagged\", the tag of new objects"); });
    }
}

// All 32 names are blanked first, so layers the file leaves out end up unnamed rather than keeping
// an earlier load's name.
void ReadLayers(const Json& layers, ProjectSettings& settings, Section& section) {
    settings.Layers.fill("");
    for (const auto& item : layers.items()) {
        const std::string& key = item.key();
        const Json& value = item.value();
        section.Run("layers." + key, [&] {
            const int layer = LayerNumber(key);
            const std::string& name = detail::ReadString(value);
            if (name.empty() || settings.LayerByName(name) >= 0) {
                throw ContentError("layer name \"" + name + "\" is empty or used twice");
            }
            settings.Layers[layer] = name;
        });
    }
}

// Nothing is reset here: a member the file omits, or one that fails its check, leaves what the
// settings held before.
void ReadPhysics(const Json& physics, ProjectSettings& settings, Section& section, ValueContext& context) {
    for (const auto& item : physics.items()) {
        const std::string& name = item.key();
        const Json& value = item.value();
        section.Run("physics." + name, [&] {
            if (name == "gravity") {
                ValueTraits<Vector3>::Read(settings.Physics.Gravity, value, context);
            } else if (name == "fixedDeltaTime") {
                const float step = detail::ReadFloat(value);
                // Written as a negated range test so that NaN, which fails both comparisons, is
                // refused too.
                if (!(step >= Time::MIN_FIXED_DELTA_TIME && step <= Time::MAX_FIXED_DELTA_TIME)) {
                    throw ContentError("the fixed step must be from " +
                                       FormatSeconds(Time::MIN_FIXED_DELTA_TIME) + " to " +
                                       FormatSeconds(Time::MAX_FIXED_DELTA_TIME) + ", got " + value.dump());
                }
                settings.Physics.FixedDeltaTime = step;
            } else if (name == "ignoreCollisions") {
                if (!value.is_array()) throw ContentError("expected a list of layer pairs");
                // A bad pair throws out of the loop: the pairs before it stay applied and those
                // after it are not read.
                for (const Json& pair : value) {
                    if (!pair.is_array() || pair.size() != 2)
                        throw ContentError("expected a pair of layers, got " + pair.dump());
                    settings.Physics.SetLayersCollide(LayerOf(pair[0], settings), LayerOf(pair[1], settings),
                                                      false);
                }
            } else {
                throw ContentError("unknown member");
            }
        });
    }
}

// Reads a list of records with unique names. Each entry is built in a local and moved into `out`
// only after its fields, its name and the caller's `check` have passed, so a refused entry leaves
// no trace. Duplicates are looked for among accepted entries only.
template <class Entry>
void ReadNamedList(const Json& list, std::vector<Entry>& out, const std::string& member, Section& section,
                   ValueContext& context, const std::function<void(const Entry&)>& check) {
    out.clear();
    if (!list.is_array()) {
        section.Run(member, [&] { throw ContentError("expected a list, got " + list.dump()); });
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = member + "[" + std::to_string(i) + "]";
        section.Run(where, [&] {
            Entry entry;
            detail::ReadRecord(RecordType::Of<Entry>(), &entry, list[i], context);
            // The context outlives the entry, so its warnings are taken now, while `where` still
            // names the place they belong to.
            for (const std::string& warning : context.TakeWarnings()) section.Warn(where, warning);
            if (entry.Name.empty()) throw ContentError("needs a name");
            for (const Entry& known : out) {
                if (known.Name == entry.Name) throw ContentError("\"" + entry.Name + "\" is listed twice");
            }
            check(entry);
            out.push_back(std::move(entry));
        });
    }
}

// A list the file does not mention is left as it was; one that is mentioned is replaced as a
// whole.
void ReadInput(const Json& input, ProjectSettings& settings, Section& section, ValueContext& context) {
    for (const auto& [name, value] : input.items()) {
        if (name == "axes") {
            ReadNamedList<InputAxisSettings>(
                value, settings.Axes, "input.axes", section, context, [](const InputAxisSettings& axis) {
                    for (const char* source : SOURCES) {
                        if (axis.Source == source) return;
                    }
                    throw ContentError("source \"" + axis.Source +
                                       "\" is not keys, mouseX, mouseY or mouseWheel");
                });
        } else if (name == "buttons") {
            ReadNamedList<InputButtonSettings>(value, settings.Buttons, "input.buttons", section, context,
                                               [](const InputButtonSettings&) {});
        } else {
            section.Run("input." + name, [] { throw ContentError("unknown member"); });
        }
    }
}
}  // namespace

int ProjectLoader::Load(ProjectSettings& settings, std::string_view path) {
    // ReadNamedList reads axes and buttons through their registered fields, so the types have to
    // be registered before anything is parsed.
    if (!RecordType::Of<InputAxisSettings>().IsRegistered()) RegisterSceneTypes(Registry::Instance());
    Section section(ContentFolder::Describe(path));
    Json file;
    section.Run("file", [&] {
        file = ContentFolder::Read(path);
        if (!file.is_object()) throw ContentError("the project file is a JSON object");
    });
    // `file` is still null when reading threw, and the error has been counted already. There is
    // nothing to walk, so the settings stay untouched.
    if (!file.is_object()) return section.Errors();
    RecordContext context;
    // Layers before physics, whatever the file's order: layer pairs may name layers.
    const std::pair<const char*, std::function<void(const Json&)>> readers[] = {
        {"scenes", [&](const Json& v) { ReadScenes(v, settings, section); }},
        {"tags", [&](const Json& v) { ReadTags(v, settings, section); }},
        {"layers", [&](const Json& v) { ReadLayers(v, settings, section); }},
        {"physics", [&](const Json& v) { ReadPhysics(v, settings, section, context); }},
        {"input", [&](const Json& v) { ReadInput(v, settings, section, context); }},
    };
    for (const auto& [name, read] : readers) {
        if (!file.contains(name)) continue;
        const bool isList = std::string_view(name) == "scenes" || std::string_view(name) == "tags";
        // Called only for its exception: a value of the wrong type is reported here, and the test
        // further down then keeps it from its reader.
        section.Run(name, [&, name = name] {
            Member(file, name, isList ? Json::value_t::array : Json::value_t::object,
                   isList ? "a list" : "an object");
        });
        const Json& value = file[name];
        // Readers rely on this test and do not check the outer type themselves. They run outside
        // Run, so each piece is counted once, by its own Run.
        if (value.is_array() == isList && (isList || value.is_object())) read(value);
    }
    // A misspelt member would otherwise be ignored in silence, so every name without a reader is
    // an error.
    for (const auto& [name, value] : file.items()) {
        const bool known = std::any_of(std::begin(readers), std::end(readers),
                                       [&name = name](const auto& reader) { return name == reader.first; });
        if (!known) section.Run(name, [] { throw ContentError("unknown member"); });
    }
    return section.Errors();
}

int ProjectLoader::Load(Engine& engine, std::string_view path) {
    const int errors = Load(engine.Settings(), path);
    // Set even when there were errors, since a refused step leaves the previous value in the
    // settings.
    Time::SetFixedDeltaTime(engine.Settings().Physics.FixedDeltaTime);
    return errors;
}

}  // namespace engine
