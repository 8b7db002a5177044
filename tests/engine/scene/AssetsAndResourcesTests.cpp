/*
 * Checks how content ids turn into shared assets, and how a named JSON file under resources/ turns
 * into a plain record. An id is a kind prefix and a name; the generator registered for the prefix
 * makes the asset on the first request, and later requests get the cached pointer. Resource
 * records are filled through the fields registered for their type. In both halves a bad input has
 * to surface as a ContentError whose text says what was asked for.
 */
#include <gtest/gtest.h>

#include "engine/scene/Assets.h"
#include "engine/scene/Resources.h"
#include "tests/engine/scene/ContentFixture.h"

namespace engine::testing {
namespace {

class AssetsTest : public ContentTest {};

TEST_F(AssetsTest, AnAssetIsGeneratedOnceAndShared) {
    int made = 0;
    Assets::Instance().RegisterGenerator(
        "clip:", [&made](std::string_view name) -> std::shared_ptr<const Asset> {
            // Counts the real generator runs; the second Load of the same id must leave this at 1.
            ++made;
            // An ordinary exception from a generator reaches the caller as a ContentError that
            // carries both the id and this text.
            if (name == "broken") throw std::runtime_error("cannot synthesize");
            return std::make_shared<Asset>("clip:" + std::string(name));
        });
    const auto shot = Assets::Instance().Load("clip:rifle_shot");
    EXPECT_EQ(shot->Id(), "clip:rifle_shot");
    EXPECT_EQ(Assets::Instance().Load("clip:rifle_shot"), shot);
    EXPECT_EQ(made, 1);
    // The id is already cached, but as a plain Asset, so asking for it as a TestMesh must throw.
    EXPECT_THROW(Assets::Instance().Load<TestMesh>("clip:rifle_shot"), ContentError);
    EXPECT_NE(Assets::Instance().Load<TestMesh>("mesh:cube"), nullptr);

    struct Case {
        const char* id;
        const char* error;
    };
    for (const Case& c : {Case{"clip:broken", "cannot make asset clip:broken: cannot synthesize"},
                          Case{"mesh:missing", "unknown asset mesh:missing"},
                          Case{"font:dejavu", "no generator for assets of kind \"font:\""},
                          Case{"cube", "not an asset id"}}) {
        try {
            Assets::Instance().Load(c.id);
            ADD_FAILURE() << c.id << " must not load";
        } catch (const ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
}

struct KitSettings {
    bool ShowWarnings = true;
    int Retries = 3;
    std::shared_ptr<const TestMesh> Icon;
};

class ResourcesTest : public ContentTest {
protected:
    ResourcesTest() {
        Registry::Instance()
            .Record<KitSettings>("KitSettings")
            .Field("ShowWarnings", &KitSettings::ShowWarnings)
            .Field("Retries", &KitSettings::Retries)
            .Field("Icon", &KitSettings::Icon);
    }
};

TEST_F(ResourcesTest, ANamedResourceIsReadIntoANewRecord) {
    // Retries is left out on purpose: the record starts from its member defaults, so 3 must
    // survive the read.
    Write("resources/Settings.json", R"({"ShowWarnings": false, "Icon": "mesh:gear"})");
    const KitSettings settings = Resources::Load<KitSettings>("Settings");
    EXPECT_FALSE(settings.ShowWarnings);
    EXPECT_EQ(settings.Retries, 3);
    EXPECT_EQ(settings.Icon->Id(), "mesh:gear");
}

TEST_F(ResourcesTest, BadResourcesThrowNamingTheFile) {
    Write("resources/Typo.json", R"({"ShowWarning": false})");
    Write("resources/Wrong.json", R"({"Retries": "three"})");
    // In order: a misspelt field, text where a number belongs, a file that does not exist, and a
    // name that climbs out of resources/.
    for (const char* name : {"Typo", "Wrong", "Missing", "../project"}) {
        EXPECT_THROW(Resources::Load<KitSettings>(name), ContentError) << name;
    }
    // The loop above already demands the throw, so this block only looks at the wording.
    try {
        Resources::Load<KitSettings>("Wrong");
    } catch (const ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("resources/Wrong.json: Retries: expected a whole number"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace engine::testing
