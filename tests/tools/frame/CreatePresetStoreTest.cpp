/*
 * Checks the store behind the preset-name dialog. Its name starts empty and invalid. Validity
 * follows the name through a trim of spaces, tabs and Unicode space separators at both ends. Each
 * change of the name is announced together with the change of validity it causes.
 */
#include "tools/frame/CreatePresetStore.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(CreatePresetStore, ANameIsValidWhenSomethingIsLeftWithoutSpacesAndTabsAtItsEnds)
{
    CreatePresetStore store;
    EXPECT_FALSE(store.isNameValid.get());
    EXPECT_EQ(store.name.get(), "");
    const struct {
        QString name;
        bool valid;
        QString trimmed;
    } cases[] = {
        {"", false, ""},
        {"   \t", false, ""},
        {QString::fromUtf8("\u00a0\u2003 \t"), false, ""}, // no-break and em spaces are space separators
        {" a ", true, "a"},
        {"  my preset\t", true, "my preset"},
        {"a\n", true, "a\n"}, // line breaks stay
        {"\n", true, "\n"},
        {"\t two  words ", true, "two  words"},
    };
    // One store is reused across all cases, so each case also checks that validity is recomputed
    // for every new name. Line breaks are not trimmed, so a lone newline counts as a name.
    for (const auto& c : cases) {
        store.name = c.name;
        EXPECT_EQ(store.isNameValid.get(), c.valid) << c.name.toStdString();
        EXPECT_EQ(CreatePresetStore::trimmed(c.name), c.trimmed) << c.name.toStdString();
    }
}

TEST(CreatePresetStore, ChangesAreAnnounced)
{
    CreatePresetStore store;
    int announcements = 0;
    // The counter is attached before the assignment, so it counts only the changes that the
    // assignment causes.
    auto subscription = store.objectWillChange.sink([&](const Void&) { ++announcements; });
    store.name = "x";
    // The name and, through the validation, the validity.
    EXPECT_EQ(announcements, 2);
    EXPECT_TRUE(store.isNameValid.get());
}
