/*
 * Writes a JSON value in one fixed layout and finds where a text departs from it. A writer walks
 * the value recursively and appends to a single string, sorting object keys by rank and passing a
 * path down so that errors can name the place. FirstDifferentLine parses a text, writes it again
 * through the same path and compares the two.
 */
#include "engine/core/CanonicalJson.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/JsonText.h"

namespace engine {

namespace {
// The position in this array is the sort rank, so reordering entries changes the layout of each
// file written.
constexpr std::array<std::string_view, 14> FIRST_KEYS = {
    "id",    "instance", "ref",     "template",  "type",     "name",     "tag",
    "layer", "active",   "enabled", "transform", "position", "rotation", "scale"};
constexpr std::array<std::string_view, 3> LAST_KEYS = {"components", "children", "objects"};

// Listed first keys rank 0 to 13, unlisted keys share 14, and the last keys take 15 to 17: "id" is
// 0, "mass" is 14 and "children" is 16.
int Rank(std::string_view key) {
    if (const auto first = std::find(FIRST_KEYS.begin(), FIRST_KEYS.end(), key); first != FIRST_KEYS.end())
        return static_cast<int>(first - FIRST_KEYS.begin());
    if (const auto last = std::find(LAST_KEYS.begin(), LAST_KEYS.end(), key); last != LAST_KEYS.end())
        return static_cast<int>(FIRST_KEYS.size() + 1 + (last - LAST_KEYS.begin()));
    return static_cast<int>(FIRST_KEYS.size());
}

// Only unlisted keys can tie on rank, and those fall back to byte order.
bool KeyBefore(const std::string& a, const std::string& b) {
    const int rankA = Rank(a);
    const int rankB = Rank(b);
    return rankA != rankB ? rankA < rankB : a < b;
}

// The empty check is needed because all_of is true for an empty list. [1, 2, true] counts as
// inline, while one string or nested list spreads the whole list over several lines.
bool IsInline(const Json& list) {
    return !list.empty() && std::all_of(list.begin(), list.end(),
                                        [](const Json& e) { return e.is_number() || e.is_boolean(); });
}

class Writer {
public:
    // Callable only on an expiring writer, because it moves the text out and leaves the writer
    // without it.
    std::string Text() && { return std::move(_out); }

    void Value(const Json& value, int depth, const std::string& where) {
        if (value.is_object()) return Object(value, depth, where);
        if (value.is_array()) return List(value, depth, where);
        Scalar(value, where);
    }

private:
    void Object(const Json& object, int depth, const std::string& where) {
        if (object.empty()) {
            _out += "{}";
            return;
        }
        // Pointers into the object's own keys are sorted, which avoids copying the strings.
        std::vector<const std::string*> keys;
        for (const auto& [key, member] : object.items()) keys.push_back(&key);
        std::sort(keys.begin(), keys.end(), [](const auto* a, const auto* b) { return KeyBefore(*a, *b); });
        _out += "{\n";
        for (size_t i = 0; i < keys.size(); ++i) {
            Indent(depth + 1);
            // Keys go through Scalar as well, so they get the same escaping and UTF-8 check; an
            // error in a key names the path of the object that holds it.
            Scalar(Json(*keys[i]), where);
            _out += ": ";
            // The path grows by one step per level, as in /objects/0/name.
            Value(object[*keys[i]], depth + 1, where + "/" + *keys[i]);
            _out += i + 1 < keys.size() ? ",\n" : "\n";
        }
        Indent(depth);
        _out += '}';
    }

    void List(const Json& list, int depth, const std::string& where) {
        if (list.empty()) {
            _out += "[]";
            return;
        }
        if (IsInline(list)) {
            _out += '[';
            for (size_t i = 0; i < list.size(); ++i) {
                if (i > 0) _out += ", ";
                Scalar(list[i], where);
            }
            _out += ']';
            return;
        }
        _out += "[\n";
        for (size_t i = 0; i < list.size(); ++i) {
            Indent(depth + 1);
            Value(list[i], depth + 1, where + "/" + std::to_string(i));
            _out += i + 1 < list.size() ? ",\n" : "\n";
        }
        Indent(depth);
        _out += ']';
    }

    void Scalar(const Json& value, const std::string& where) {
        // The library would write null for such a number and lose the value silently. An empty
        // path means the root, shown as "/".
        if (value.is_number_float() && !std::isfinite(value.get<double>())) {
            throw ContentError((where.empty() ? "/" : where) + ": not a finite number");
        }
        // The strict handler throws on invalid UTF-8, and the catch turns that into a ContentError
        // carrying the path.
        try {
            // The library writes the shortest text that reads back to the same double.
            _out += value.dump(-1, ' ', false, Json::error_handler_t::strict);
        } catch (const Json::exception& error) {
            throw ContentError((where.empty() ? "/" : where) + ": " + JsonText::Reason(error));
        }
    }

    void Indent(int depth) { _out.append(static_cast<size_t>(depth) * 2, ' '); }

    std::string _out;
};
}  // namespace

std::string CanonicalJson::Write(const Json& value) {
    Writer writer;
    writer.Value(value, 0, "");
    std::string text = std::move(writer).Text();
    text += '\n';
    return text;
}

int CanonicalJson::FirstDifferentLine(std::string_view text) {
    const std::string canonical = Write(JsonText::Parse(text));
    if (canonical == text) return 0;
    const size_t length = std::min(canonical.size(), text.size());
    size_t at = 0;
    while (at < length && canonical[at] == text[at]) ++at;
    // The line number is one plus the newlines before the first mismatch. For "{}" without its
    // final newline the shared part is the whole text, which holds no newline, so the answer is 1.
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

}  // namespace engine
