/*
 * Turns triangles into the bytes of a one-tile Detour mesh, and such bytes into a live mesh. Build
 * chains the two halves, BuildData and FromData, which also work apart so that the bytes can be
 * stored in between. Input writes down what a build depends on, for comparing one build with
 * another. It shares MakeConfig with BuildData, so the derived voxel values it records are the
 * ones a build uses. No state is kept between calls; an empty or null result is the sign of
 * failure.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {

namespace {

// The walkable area's polygons all carry this flag; queries include it.
constexpr unsigned short WALKABLE_FLAG = 1;
// Raise with any change to how a mesh is made from its input (the steps below, their order):
// meshes kept from older builds then no longer count as this build's.
constexpr uint32_t BUILD_VERSION = 1;

// Recast has a separate free function for each of these types; the overloads let one deleter serve
// them all.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// Converts lengths to whole voxels. Height and radius round up and climb rounds down, so rounding
// never grants an agent more room than it has. With the defaults, height 2.0 / 0.1 gives 20 cells,
// climb 0.4 / 0.1 gives 4, and radius 0.5 / 0.2 = 2.5 becomes 3. There must be at least one
// vertex, as the bounds start from the first; both callers check this.
rcConfig MakeConfig(const NavMeshBuildSettings& settings, const float* vertices, int vertexCount) {
    rcConfig config{};
    config.cs = settings.CellSize;
    config.ch = settings.CellHeight;
    config.walkableSlopeAngle = settings.AgentSlope;
    config.walkableHeight = static_cast<int>(std::ceil(settings.AgentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.AgentClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.AgentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Region areas count cells, so their real size follows CellSize: at 0.2, 64 cells cover 2.56
    // square units and 400 cover 16.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    // Detour accepts at most 6 vertices per polygon, so this cannot be raised on its own.
    config.maxVertsPerPoly = 6;
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    rcCalcBounds(vertices, vertexCount, config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    return config;
}

// Copies raw memory in the machine's byte order, so T must be trivially copyable and free of
// padding, or equal values could give different bytes.
template <class T>
void Append(std::vector<unsigned char>& out, const T* values, size_t count) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(values);
    out.insert(out.end(), bytes, bytes + sizeof(T) * count);
}

}  // namespace

std::vector<unsigned char> NavMeshBuilder::Input(std::span<const Vector3> vertices,
                                                 std::span<const int> indices,
                                                 const NavMeshBuildSettings& settings) {
    std::vector<unsigned char> input;
    // The two counts fix where the vertices end and the indices begin, so different splits of the
    // same bytes stay distinct.
    const uint32_t versions[] = {BUILD_VERSION, DT_NAVMESH_VERSION, static_cast<uint32_t>(vertices.size()),
                                 static_cast<uint32_t>(indices.size())};
    Append(input, versions, std::size(versions));
    // The raw settings are needed beside the rounded config: heights 1.95 and 2.0 both make 20
    // cells of 0.1, but BuildData also stores the unrounded height in the mesh.
    const float agent[] = {settings.AgentRadius, settings.AgentHeight, settings.AgentClimb,
                           settings.AgentSlope,  settings.CellSize,    settings.CellHeight};
    Append(input, agent, std::size(agent));
    if (!vertices.empty()) {
        // Recording the whole config means that a changed constant in MakeConfig changes the input
        // too.
        const rcConfig config = MakeConfig(settings, &vertices.front().x, static_cast<int>(vertices.size()));
        Append(input, &config, 1);
    }
    Append(input, vertices.data(), vertices.size());
    Append(input, indices.data(), indices.size());
    return input;
}

dtNavMesh* NavMeshBuilder::Build(std::span<const Vector3> vertices, std::span<const int> indices,
                                 const NavMeshBuildSettings& settings, std::string& failure) {
    const std::vector<unsigned char> data = BuildData(vertices, indices, settings, failure);
    if (data.empty()) return nullptr;
    dtNavMesh* mesh = FromData(data);
    if (!mesh) failure = "the mesh data was rejected";
    return mesh;
}

// The mesh frees its tile with dtFree (DT_TILE_FREE_DATA), so it needs a buffer of its own from
// dtAlloc; the caller's bytes may go away afterwards.
dtNavMesh* NavMeshBuilder::FromData(std::span<const unsigned char> data) {
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
    if (!copy) return nullptr;
    std::memcpy(copy, data.data(), data.size());
    dtNavMesh* mesh = dtAllocNavMesh();
    // Detour takes over the buffer only when init succeeds, so on failure both are freed here.
    if (!mesh || dtStatusFailed(mesh->init(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
        dtFree(copy);
        dtFreeNavMesh(mesh);
        return nullptr;
    }
    return mesh;
}

// Runs the Recast steps in their fixed order, each working on what the earlier ones left, then
// packs the result for Detour. Every early return gives empty data and sets the failure text;
// success leaves that text alone.
std::vector<unsigned char> NavMeshBuilder::BuildData(std::span<const Vector3> vertices,
                                                     std::span<const int> indices,
                                                     const NavMeshBuildSettings& settings,
                                                     std::string& failure) {
    if (vertices.empty() || indices.size() < 3) {
        failure = "no static geometry";
        return {};
    }
    const float* points = &vertices.front().x;
    const int pointCount = static_cast<int>(vertices.size());
    const int* triangles = indices.data();
    // Leftover indices that make no full triangle are dropped: 7 indices give 2 triangles.
    const int triangleCount = static_cast<int>(indices.size() / 3);
    rcContext context(false);
    const rcConfig config = MakeConfig(settings, points, pointCount);

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                             config.cs, config.ch)) {
        failure = "the level is too large for its cell size";
        return {};
    }
    // Marking only sets triangles that are flat enough and leaves the rest as they were, so all
    // start as unwalkable. Steep ones are still rasterised and stand as obstacles.
    std::vector<unsigned char> areas(triangleCount, RC_NULL_AREA);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, points, pointCount, triangles, triangleCount,
                            areas.data());
    rcRasterizeTriangles(&context, points, pointCount, triangles, areas.data(), triangleCount, *solid,
                         config.walkableClimb);
    // This filter must come first: it makes low obstacles such as kerbs walkable again, and would
    // undo the other two if run after them. Those then remove ledges and spans without headroom.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    RecastPtr<rcPolyMesh> polygons(rcAllocPolyMesh());
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    // The chain stops at the first failure, so no step reads unfinished output. Erosion pulls the
    // walkable area in by the agent's radius, which lets paths treat the agent as a point; the
    // distance field has to exist before regions are grown from it.
    const bool built =
        rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact) &&
        rcErodeWalkableArea(&context, config.walkableRadius, *compact) &&
        rcBuildDistanceField(&context, *compact) &&
        rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea) &&
        rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours) &&
        rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons) &&
        rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                              config.detailSampleMaxError, *detail);
    // The steps can all succeed and still leave no polygons, for example when every triangle is
    // too steep, so the two cases get different reasons.
    if (!built || polygons->npolys == 0) {
        failure = built ? "no walkable surface" : "voxelisation failed";
        return {};
    }
    // Recast leaves the flags for the caller to fill, and a polygon with flag 0 is passed over by
    // Detour's standard filter.
    for (int i = 0; i < polygons->npolys; ++i) {
        polygons->flags[i] = polygons->areas[i] == RC_WALKABLE_AREA ? WALKABLE_FLAG : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour wants these three in world units, hence the settings and not the voxel counts in
    // config. The polygon vertices are in cells, which cs and ch scale back.
    params.walkableHeight = settings.AgentHeight;
    params.walkableRadius = settings.AgentRadius;
    params.walkableClimb = settings.AgentClimb;
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        failure = "too many polygons for one mesh";
        return {};
    }
    // Detour allocated the buffer, so it is copied out and given back through dtFree.
    std::vector<unsigned char> bytes(data, data + size);
    dtFree(data);
    return bytes;
}

}  // namespace engine
