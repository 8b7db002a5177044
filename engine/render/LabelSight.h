#pragma once

#include <epoxy/gl.h>

#include <map>
#include <utility>

#include "engine/core/Vector.h"

namespace engine {

class QuadBatch;

// Whether the point each label hangs from (above a fighter's head) could be seen, asked of the
// depth buffer with an occlusion query on a few pixels at the point's depth. A label is then drawn
// whole or not at all, over anything in front of its letters, instead of being cut where a wall
// edge crosses it. Answers are read a frame later, by when the frame that asked has been drawn; a
// new label counts as unseen until its first answer.
class LabelSight {
public:
    LabelSight() = default;
    ~LabelSight();
    LabelSight(const LabelSight&) = delete;
    LabelSight& operator=(const LabelSight&) = delete;

    // A label as one camera sees it: each camera has its own answers.
    using Key = std::pair<const void*, const void*>;

    // The last answer for the label `key`.
    bool Seen(const Key& key);
    // Asks about `key`'s point, at `pixel` (x, y in pixels, z the depth in the batch's projection)
    // with the batch begun in pixels and depth testing on; draws nothing on the screen.
    void Ask(const Key& key, const Vector3& pixel, QuadBatch& batch);
    // Forgets the labels `viewer` did not ask about since its last call.
    void EndFrame(const void* viewer);

private:
    struct Entry {
        GLuint Query = 0;
        bool Pending = false;
        bool Seen = false;
        bool Asked = false;
    };

    std::map<Key, Entry> _entries;
};

}  // namespace engine
