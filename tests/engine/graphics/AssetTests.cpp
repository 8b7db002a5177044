/*
 * Checks the built-in meshes, materials and sprites that code can ask for by name. Meshes are
 * tested for size, matching array lengths and winding that agrees with their normals, materials
 * for named and hex colours, and sprites for their pixels and for when painting happens. Names or
 * triangle data that cannot be used must raise ContentError and not yield a substitute asset.
 */
#include <gtest/gtest.h>

#include "engine/core/ContentError.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Sprite.h"

namespace engine {
namespace {

TEST(MeshTest, PrimitivesAreClosedConsistentlyWoundAndSized) {
    struct Case {
        const char* name;
        Vector3 low;
        Vector3 high;
    };
    // The expected corners of each shape about its own origin. The plane and the quad are flat, so
    // low and high agree on one axis, and the quad is asked for with its "mesh:" prefix.
    const Case cases[] = {
        {"cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {"cylinder", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {"plane", {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
        {"mesh:quad", {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        const auto mesh = Mesh::Primitive(c.name);
        ASSERT_GT(mesh->TriangleCount(), 0) << c.name;
        EXPECT_EQ(mesh->Normals.size(), mesh->Vertices.size());
        EXPECT_EQ(mesh->Uvs.size(), mesh->Vertices.size());
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh->BoundsMin()[axis], c.low[axis], 1e-4f) << c.name << " axis " << axis;
            EXPECT_NEAR(mesh->BoundsMax()[axis], c.high[axis], 1e-4f) << c.name << " axis " << axis;
        }
        // Three indices make a triangle. They are checked against the vertex count before use, so
        // a bad index stops the test and does not read outside the array.
        for (size_t i = 0; i < mesh->Indices.size(); i += 3) {
            const uint32_t a = mesh->Indices[i], b = mesh->Indices[i + 1], d = mesh->Indices[i + 2];
            ASSERT_LT(std::max({a, b, d}), mesh->Vertices.size());
            // The cross product of two edges points to the side given by the winding, and its
            // length is twice the area. A triangle with almost no area has no usable direction, so
            // it is skipped below.
            const Vector3 face =
                glm::cross(mesh->Vertices[b] - mesh->Vertices[a], mesh->Vertices[d] - mesh->Vertices[a]);
            if (glm::length(face) < 1e-7f) continue;  // sliver at a pole
            // Corner normals differ on curved shapes, so their sum stands for the whole triangle.
            // A positive dot product means winding and normals face the same side.
            EXPECT_GT(glm::dot(face, mesh->Normals[a] + mesh->Normals[b] + mesh->Normals[d]), 0.0f)
                << c.name << " triangle " << i / 3;
        }
    }
    EXPECT_THROW(Mesh::Primitive("teapot"), ContentError);
}

TEST(MeshTest, TriangleListsGetFlatNormals) {
    const auto ramp = Mesh::FromTriangles("mesh:ramp", {{0, 0, 0}, {0, 1, 1}, {1, 0, 0}});
    EXPECT_EQ(ramp->TriangleCount(), 1);
    // The edges from the first corner are (0, 1, 1) and (1, 0, 0), and their cross product is (0,
    // 1, -1).
    const Vector3 expected = glm::normalize(Vector3(0, 1, -1));
    for (const Vector3& n : ramp->Normals) EXPECT_NEAR(glm::dot(n, expected), 1.0f, 1e-5f);
    // Two points cannot form a triangle, so the list is refused.
    EXPECT_THROW(Mesh::FromTriangles("mesh:broken", {{0, 0, 0}, {1, 0, 0}}), ContentError);
}

TEST(MaterialTest, PaletteNamesAndColoursResolve) {
    const auto flash = Material::Named("material:muzzle_flash");
    EXPECT_FALSE(flash->Lit);
    EXPECT_EQ(flash->Texture, "glow");
    const auto red = Material::Named("#ff000080");
    EXPECT_EQ(red->Id(), "material:#ff000080");
    EXPECT_NEAR(red->Colour.x, 1.0f, 1e-6f);
    // The last two hex digits are the opacity: 80 in hex is 128, giving 128 / 255, or about 0.502.
    EXPECT_NEAR(red->Colour.w, 128.0f / 255.0f, 1e-6f);
    EXPECT_TRUE(red->Lit);
    EXPECT_THROW(Material::Named("chrome"), ContentError);
    // The leading # marks a colour, but g is not a hex digit.
    EXPECT_THROW(Material::Named("#ggg"), ContentError);
}

TEST(SpriteTest, GeneratedIconsHaveShapeAndTransparency) {
    for (const std::string& name : Sprite::GeneratorNames()) {
        const auto sprite = Sprite::Generate(name);
        ASSERT_EQ(sprite->Pixels().size(), static_cast<size_t>(sprite->Width() * sprite->Height() * 4));
        int opaque = 0;
        for (int y = 0; y < sprite->Height(); ++y) {
            // The comparison yields 0 or 1, so the sum counts the pixels that are more than half
            // opaque.
            for (int x = 0; x < sprite->Width(); ++x) opaque += sprite->PixelAt(x, y).w > 0.5f;
        }
        EXPECT_GT(opaque, 0) << name;
        // The plain white sprite is exempt because it may be opaque all over, while the others
        // must leave some pixels see-through.
        if (name != "white") {
            EXPECT_LT(opaque, sprite->Width() * sprite->Height()) << name;
        }
    }
    const auto reticle = Sprite::Generate("sprite:scope_reticle");
    EXPECT_EQ(reticle->PixelAt(0, 0).w, 1.0f);      // dark outside the lens
    EXPECT_LT(reticle->PixelAt(60, 60).w, 0.01f);   // clear inside it
    EXPECT_GT(reticle->PixelAt(128, 128).x, 0.5f);  // red dot in the middle
    EXPECT_THROW(Sprite::Generate("icon_rocket"), ContentError);
}

// A painted picture is painted once, on its first read, and strokes drawn on it from outside
// land over the painting rather than under it.
TEST(SpriteTest, APaintedPictureIsPaintedOnceWhenFirstReadAndStrokesGoOverIt) {
    int paintings = 0;
    Sprite sprite("sprite:test", 8, 8, [&paintings](Sprite& self) {
        // Fill is called on the sprite while it is being painted, so drawing from inside the
        // painter must not start the painter again. The count would show it.
        ++paintings;
        self.Fill({1.0f, 0.0f, 0.0f, 1.0f});
    });
    EXPECT_EQ(sprite.Width(), 8);
    // Asking for the size must not trigger the painting. The pixel read that follows does.
    EXPECT_EQ(paintings, 0);
    EXPECT_EQ(sprite.PixelAt(1, 1).x, 1.0f);
    sprite.FillRect(4, 4, 8, 8, {0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_EQ(sprite.Pixels().size(), 8u * 8u * 4u);
    EXPECT_EQ(paintings, 1);
    EXPECT_EQ(sprite.PixelAt(1, 1).x, 1.0f);
    EXPECT_EQ(sprite.PixelAt(6, 6).z, 1.0f);

    Sprite stroked("sprite:test", 8, 8, [](Sprite& self) { self.Fill({1.0f, 0.0f, 0.0f, 1.0f}); });
    // Here the stroke comes before any read. If the painter ran only at the later read, its red
    // fill would cover the blue, so the painting has to happen before the stroke lands.
    stroked.FillRect(4, 4, 8, 8, {0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_EQ(stroked.PixelAt(6, 6).z, 1.0f);
    EXPECT_EQ(stroked.PixelAt(1, 1).x, 1.0f);
}

}  // namespace
}  // namespace engine
