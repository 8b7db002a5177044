/*
 * Checks that built navigation meshes are kept in a folder and found again by the exact bytes they
 * were built from. The first test uses the cache directly and damages its file in several ways.
 * The others build whole levels through the navigation system and tell which mesh was used by
 * asking whether a way leads through a wall. Tests on the fixture share one folder path, which is
 * removed after each of them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using Bytes = std::vector<unsigned char>;

class NavMeshCacheTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so files left by one test do not reach the next. A folder
    // that was not created is no error for remove_all.
    ~NavMeshCacheTest() override { std::filesystem::remove_all(folder); }

    std::filesystem::path OnlyFile() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
        // A fatal assertion cannot be used in a function that returns a value, so a wrong count is
        // recorded and the empty path returned below avoids reading front() of an empty vector.
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? std::filesystem::path() : files.front();
    }

    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("navmesh-cache-test-" + std::to_string(::getpid()));
};

Bytes Read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void Write(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(NavMeshCacheTest, AKeptMeshIsFoundOnlyByItsOwnIntactInput) {
    const Bytes input = {1, 2, 3, 4, 5, 6, 7, 8};
    const Bytes mesh = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    const NavMeshCache cache(folder);
    EXPECT_FALSE(cache.Find(input));
    cache.Keep(input, mesh);
    EXPECT_EQ(cache.Find(input), mesh);
    // Differs from the kept input in the last byte alone.
    EXPECT_FALSE(cache.Find(Bytes{1, 2, 3, 4, 5, 6, 7, 9}));
    EXPECT_EQ(NavMeshCache(folder).Find(input), mesh) << "another run finds it";

    const std::filesystem::path file = OnlyFile();
    const Bytes kept = Read(file);
    struct Damage {
        const char* what;
        size_t at;  // counted from the end
        bool cut;
    };
    // Offsets count back from the end: 1 is the last byte and kept.size() is the first. The mesh
    // has 10 bytes and ends the file, so 11 lands on the byte just before it, in the kept input.
    // The offset is not used for the cut.
    const Damage damages[] = {{"the mesh's last byte", 1, false},
                              {"a byte of the kept input", mesh.size() + 1, false},
                              {"the header", kept.size(), false},
                              {"a cut-off end", 1, true}};
    for (const Damage& damage : damages) {
        // Starts from the intact bytes each time, so the kinds of damage do not add up.
        Bytes broken = kept;
        if (damage.cut) {
            broken.pop_back();
        } else {
            // Flipping one bit is certain to change the byte, whereas writing a fixed value might
            // match what is there.
            broken[broken.size() - damage.at] ^= 0x40;
        }
        Write(file, broken);
        EXPECT_FALSE(cache.Find(input)) << damage.what;
    }
}

// A floor cut in two by a wall; with `gap` the wall leaves a way round its end.
struct Level {
    // With the gap the wall runs from x = -10 to x = 6 and leaves 4 units open on a floor that
    // ends at 10. Without it the wall covers the full width. The floor is created first, so it is
    // the first root object and the wall the second.
    explicit Level(bool gap) {
        world.GetEngine().AddModule(std::make_unique<PhysicsWorld>());
        world.GetEngine().AddModule(std::make_unique<NavMeshSystem>());
        Box(Vector3(0.0f, -0.5f, 0.0f), Vector3(20.0f, 1.0f, 20.0f));
        Box(Vector3(gap ? -2.0f : 0.0f, 1.0f, 0.0f), Vector3(gap ? 16.0f : 20.0f, 2.0f, 0.5f));
    }
    NavMeshSystem& Navigation() { return *world.GetEngine().GetModule<NavMeshSystem>(); }
    void Box(const Vector3& position, const Vector3& size) {
        GameObject* object = world.CreateObject("box");
        object->GetTransform()->SetPosition(position);
        object->AddComponent<BoxCollider>()->Size = size;
    }
    bool Build() { return Navigation().Build(*world.GetEngine().ActiveScene(), NavMeshBuildSettings{}); }
    // Asks for a connection between points on opposite sides of the wall, so the answer tells an
    // open mesh from a closed one.
    bool Through() {
        return world.GetEngine().GetModule<NavMeshSystem>()->Connects(Vector3(0.0f, 0.0f, 5.0f),
                                                                      Vector3(0.0f, 0.0f, -5.0f), 0.5f);
    }
    // What the build reads from this level, and the mesh it makes of it.
    Bytes Input() {
        Geometry();
        return NavMeshBuilder::Input(_vertices, _indices, NavMeshBuildSettings{});
    }
    Bytes Mesh() {
        Geometry();
        std::string failure;
        return NavMeshBuilder::BuildData(_vertices, _indices, NavMeshBuildSettings{}, failure);
    }

    TestWorld world;

private:
    void Geometry() {
        // Input and Mesh both come through here, so the lists are emptied first. Otherwise a
        // second call would append the same triangles again.
        _vertices.clear();
        _indices.clear();
        // Expects a BoxCollider on each root object, which holds for levels made by the
        // constructor.
        for (const GameObject* root : world.GetEngine().ActiveScene()->RootObjects())
            root->GetComponent<BoxCollider>()->AppendTriangles(_vertices, _indices);
    }
    std::vector<Vector3> _vertices;
    std::vector<int> _indices;
};

TEST_F(NavMeshCacheTest, ALevelBuiltBeforeIsTakenFromTheFolderAndADamagedOneIsBuiltAgain) {
    {
        Level first(true);
        first.Navigation().SetCacheFolder(folder);
        ASSERT_TRUE(first.Build());
        EXPECT_TRUE(first.Through());
    }
    Bytes input;
    Bytes halls;
    {
        // This level is given no cache folder, so its mesh is a fresh result to compare with what
        // the first build stored.
        Level shape(true);
        input = shape.Input();
        halls = shape.Mesh();
    }
    EXPECT_EQ(NavMeshCache(folder).Find(input), halls) << "the build kept what it made";
    // Plant the closed level's mesh under this level's input: a run that takes it walks no way
    // through, so what it walks on came from the folder.
    NavMeshCache(folder).Keep(input, Level(false).Mesh());
    {
        Level second(true);
        second.Navigation().SetCacheFolder(folder);
        ASSERT_TRUE(second.Build());
        EXPECT_FALSE(second.Through());
    }
    // There is still one file, because the planted mesh was kept under the same input and took the
    // place of the first.
    const std::filesystem::path file = OnlyFile();
    Bytes damaged = Read(file);
    damaged.back() ^= 0x01;
    Write(file, damaged);
    {
        Level third(true);
        third.Navigation().SetCacheFolder(folder);
        ASSERT_TRUE(third.Build());
        // A way through shows that the mesh was built anew, since the damaged file held the closed
        // level's mesh.
        EXPECT_TRUE(third.Through());
    }
    EXPECT_EQ(NavMeshCache(folder).Find(input), halls) << "the damaged file was replaced";
}

// The system reuses its last mesh only for the very same level: a wall moved between two builds
// is walked round as it now stands.
TEST(NavMeshRebuildTest, ALevelChangedBetweenBuildsGetsItsOwnMesh) {
    Level level(true);
    ASSERT_TRUE(level.Build());
    EXPECT_TRUE(level.Through());
    // An unchanged level is built a second time, so a reused mesh has to answer as the first one
    // did.
    ASSERT_TRUE(level.Build());
    EXPECT_TRUE(level.Through());
    Transform* wall = level.world.GetEngine().ActiveScene()->RootObjects()[1]->GetTransform();
    // Gives the wall the position and size of the level without a gap, so a mesh left over from
    // the earlier builds would still report a way through.
    wall->SetPosition(Vector3(0.0f, 1.0f, 0.0f));
    wall->GetGameObject()->GetComponent<BoxCollider>()->Size = Vector3(20.0f, 2.0f, 0.5f);
    ASSERT_TRUE(level.Build());
    EXPECT_FALSE(level.Through());
}

}  // namespace
}  // namespace engine
