/*
 * Checks that bound text is stored as data, not run as SQL, and that opening a non-database file
 * throws.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/SqliteDatabase.h"
#include "tests/support/TestWorld.h"

namespace engine {

TEST(SqliteDatabase, BoundTextIsStoredVerbatimAndSurvivesReopening) {
    TestWorld world;
    const auto file = world.DataFolder() / "store.db";
    const std::string tricky = "it's'); DROP TABLE t; --";
    {
        SqliteDatabase db(file);
        db.Execute("CREATE TABLE t (v TEXT)");
        db.Prepare("INSERT INTO t VALUES (?1)").Bind(1, tricky).Run();
    }
    // The block above has closed the first connection, so this one must get the row from the file
    // and not from the earlier object.
    SqliteDatabase db(file);
    auto select = db.Prepare("SELECT v FROM t");
    ASSERT_TRUE(select.Step());
    EXPECT_EQ(select.Text(0), tricky);
}

TEST(SqliteDatabase, AFileThatIsNotADatabaseFailsToOpen) {
    TestWorld world;
    const auto file = world.DataFolder() / "garbage.db";
    std::ofstream(file) << std::string(4096, 'x');
    EXPECT_THROW(SqliteDatabase{file}, SqliteError);
}

}  // namespace engine
