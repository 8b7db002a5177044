#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// The material patterns as layers of one array texture, so that meshes of every material draw
// together: each instance names its layer instead of the draw binding a texture. Layer 0 is plain
// white. A pattern is generated and added the first time it is asked for; the array is then made
// anew with one more layer, which happens a handful of times a run.
class PatternLayers {
public:
    // Texels a side of every layer; patterns of another size are scaled to it.
    static constexpr int SIZE = 128;

    PatternLayers();
    ~PatternLayers();
    PatternLayers(const PatternLayers&) = delete;
    PatternLayers& operator=(const PatternLayers&) = delete;

    // The layer of pattern `name`: 0 for none, and (after one warning) for a name no pattern has.
    // Ask before drawing with the array: adding a layer makes a new texture.
    int Layer(std::string_view name);
    void Bind(int unit) const;
    int Count() const { return static_cast<int>(_pixels.size() / LAYER_BYTES); }

private:
    static constexpr size_t LAYER_BYTES = static_cast<size_t>(SIZE) * SIZE * 4;

    void Upload();

    GLuint _id = 0;
    std::vector<uint8_t> _pixels;
    std::unordered_map<std::string, int> _layers;
};

}  // namespace engine
