#pragma once

#include <epoxy/gl.h>

#include <map>
#include <utility>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

class QuadBatch;

// Whether the point each label hangs from (above a fighter's head) could be seen, asked of the
// depth buffer with an occlusion query on a few pixels at the point's depth. A label is then drawn
// whole or not at all, over anything in front of its letters, instead of being cut where a wall
// edge crosses it. Answers are read a frame later, by when the frame that asked has been drawn; a
// new label counts as unseen until its first answer. Each label is asked every ASK_EVERY frames,
// labels taking turns, since each question costs the driver a pass over every tile.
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
    // Asks about `key`'s point, at `pixel` (x, y in pixels, z the depth in the batch's projection).
    // The question goes out with the frame's others at Send.
    void Ask(const Key& key, const Vector3& pixel);
    // Sends the questions asked since the last call in one batch, begun in pixels with depth
    // testing on and colour writes off: each its own small draw under its own query.
    void Send(QuadBatch& batch);
    // Whether any of the square asked about at `pixel` lies on a frame of `screen` pixels and
    // within the depth range: a point off it is never seen.
    static bool OnFrame(const Vector3& pixel, const Vector2& screen);
    // Forgets the labels `viewer` did not ask about since its last call.
    void EndFrame(const void* viewer);

    // Frames between two questions about one label: an answer is at most this many frames old.
    static constexpr int ASK_EVERY = 2;

private:
    struct Entry {
        GLuint Query = 0;
        bool Pending = false;
        bool Seen = false;
        bool Asked = false;
        // Frames to go before its next question.
        int Wait = 0;
    };

    struct Question {
        Entry* Asked;
        Vector3 Pixel;
    };

    std::map<Key, Entry> _entries;
    std::vector<Question> _questions;
    std::vector<GLuint> _queries;
    // Labels met so far, to set each new one's turn.
    unsigned _met = 0;
};

}  // namespace engine
