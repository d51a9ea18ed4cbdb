/*
 * Binds a fake scene class into the static screen table and checks which names are accepted, which
 * lookups find it, and that a reset forgets it.
 */
#include "architecture/ScreenTable.h"
#include "dravik/scene/GpuScene.h"
#include <gtest/gtest.h>

using architecture::ScreenTable;

namespace {
class FakeStore : public dravik::scene::GpuScene {
    ZV_CLASS_DECL()
};
ZV_CLASS_DEF(FakeStore, "scenes", dravik::scene::GpuScene)
} // namespace

TEST(ScreenTable, OpensOnlyTheGamesOwnScreensByName) {
    EXPECT_FALSE(ScreenTable::bind("Evil", FakeStore::staticClass()));
    EXPECT_TRUE(ScreenTable::bind("Store", FakeStore::staticClass()));
    EXPECT_EQ(ScreenTable::find("Store"), &FakeStore::staticClass());
    EXPECT_EQ(ScreenTable::find("scenes.Store"), &FakeStore::staticClass());
    // Matching is exact: "store" and "Store " both miss, and "Evil" stays unknown because its bind
    // was refused.
    for (const char* name : {"Evil", "", "scenes.", "store", "Store ", "Menu"})
        EXPECT_EQ(ScreenTable::find(name), nullptr) << name;
    ScreenTable::reset();
    EXPECT_EQ(ScreenTable::find("Store"), nullptr);
}
