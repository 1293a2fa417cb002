/*
 * Checks that UniqueOutputName keeps a wanted name that is free both in the folder and in the list
 * of names taken, and otherwise puts the first free number in place of the extension.
 */
#include <gtest/gtest.h>

#include "core/platform/paths.h"
#include "support/temp_dir.h"

using namespace trovel;
using trovel::test::TempDir;

TEST(Paths, ANewFileNameIsFreeOnDiskAndAmongTheNamesTakenAlready)
{
    TempDir dir;
    dir.write("LIB.DAT", "x");
    struct Case {
        std::string wanted;
        std::vector<std::string> taken;
        std::string name;
    };
    // LIB.DAT exists on disk, so with LIB.1 and LIB.2 taken the answer is LIB.3. A name without an
    // extension gets the number appended, as "_" becomes "_.1".
    const Case cases[] = {
        {"NEW.DAT", {}, "NEW.DAT"},        {"LIB.DAT", {}, "LIB.1"}, {"LIB.DAT", {"LIB.1", "LIB.2"}, "LIB.3"},
        {"NEW.DAT", {"NEW.DAT"}, "NEW.1"}, {"_", {"_"}, "_.1"},
    };
    for (const Case& c : cases) EXPECT_EQ(UniqueOutputName(dir.path().string(), c.wanted, c.taken), c.name) << c.wanted;
}
