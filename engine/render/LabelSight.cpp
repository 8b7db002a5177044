#include "engine/render/LabelSight.h"

#include "engine/render/QuadBatch.h"

namespace engine {
namespace {

// Half the side of the square asked about: a few pixels, so a single thin pole does not hide a name.
constexpr float HALF_SIDE = 2.0f;

}  // namespace

LabelSight::~LabelSight() {
    for (auto& [key, entry] : _entries) glDeleteQueries(1, &entry.Query);
}

bool LabelSight::Seen(const Key& key) {
    const auto found = _entries.find(key);
    if (found == _entries.end()) return false;
    Entry& entry = found->second;
    if (entry.Pending) {
        // Asked a frame ago: a window's swap has sent that frame through, so the answer is back; an
        // offscreen surface sends nothing by itself, and reading the answer sends it.
        GLuint passed = GL_FALSE;
        glGetQueryObjectuiv(entry.Query, GL_QUERY_RESULT, &passed);
        entry.Seen = passed != GL_FALSE;
        entry.Pending = false;
    }
    return entry.Seen;
}

void LabelSight::Ask(const Key& key, const Vector3& pixel) {
    Entry& entry = _entries[key];
    entry.Asked = true;
    if (entry.Pending) return;  // the last question is still out
    if (entry.Query == 0) {
        // Asked at once, then in its turn, so labels met together do not all ask in one frame.
        glGenQueries(1, &entry.Query);
        entry.Wait = static_cast<int>(_met++ % ASK_EVERY);
    } else if (entry.Wait > 0) {
        return;
    } else {
        entry.Wait = ASK_EVERY - 1;
    }
    entry.Pending = true;
    _questions.push_back({&entry, pixel});
}

bool LabelSight::OnFrame(const Vector3& pixel, const Vector2& screen) {
    return pixel.x + HALF_SIDE > 0.0f && pixel.x - HALF_SIDE < screen.x && pixel.y + HALF_SIDE > 0.0f &&
           pixel.y - HALF_SIDE < screen.y && pixel.z >= -1.0f && pixel.z <= 1.0f;
}

void LabelSight::Send(QuadBatch& batch) {
    if (_questions.empty()) return;
    batch.Flush();
    _queries.clear();
    for (const Question& question : _questions) {
        const Vector3& pixel = question.Pixel;
        const Vector3 low(pixel.x - HALF_SIDE, pixel.y - HALF_SIDE, pixel.z);
        const Vector3 high(pixel.x + HALF_SIDE, pixel.y + HALF_SIDE, pixel.z);
        batch.Quad({low, Vector3(low.x, high.y, pixel.z), high, Vector3(high.x, low.y, pixel.z)}, Rect{},
                   Color(1.0f), QuadMode::Plain);
        _queries.push_back(question.Asked->Query);
    }
    batch.FlushQuads(_queries);
    _questions.clear();
}

void LabelSight::EndFrame(const void* viewer) {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->first.first != viewer) {
            ++it;
        } else if (!it->second.Asked) {
            glDeleteQueries(1, &it->second.Query);
            it = _entries.erase(it);
        } else {
            Entry& entry = it->second;
            entry.Asked = false;
            if (!entry.Pending && entry.Wait > 0) --entry.Wait;
            ++it;
        }
    }
}

}  // namespace engine
