#include <gtest/gtest.h>

#include "core/text/codec.h"
#include "core/text/sjis.h"

using namespace trovel;

TEST(Text, Smoke) { EXPECT_EQ(sj::Len(Sj("表示abc")), 5); }
