#pragma once

namespace engine {

// What the last frame cost: draw calls, triangles and the renderer's own CPU time.
class RenderStats {
public:
    int DrawCalls = 0;
    int Triangles = 0;
    int MeshesDrawn = 0;
    int MeshesCulled = 0;
    // Shadow casters drawn into this frame's shadow map, and those standing still whose depth came
    // from the kept map instead.
    int CastersDrawn = 0;
    int CastersKept = 0;
    // The size the world was drawn at: the render scale's share of the window (the screen's
    // canvases are drawn at the window's size).
    int WorldWidth = 0;
    int WorldHeight = 0;
    // Processor time of the frame's drawing on the game's thread.
    double CpuMilliseconds = 0.0;

    void CountDraw(int triangles) {
        ++DrawCalls;
        Triangles += triangles;
    }
    void Reset() { *this = RenderStats(); }
};

}  // namespace engine
