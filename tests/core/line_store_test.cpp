#include <gtest/gtest.h>

#include <string>

#include "core/data/line_store.h"

using namespace trovel;

TEST(LineStore, ALineCopiedFromTheStoreItselfSurvivesTheBufferGrowing)
{
    ByteBuffer bytes;
    const std::string file = "first\r\nsecond";
    bytes.append(file.data(), file.size());
    LineStore s;
    s.adopt(std::move(bytes));
    s.pushRange(0, 5);
    s.pushRange(7, 6);
    // Each insert appends a view of the store's own buffer, which must move to grow.
    for (int i = 0; i < 200; ++i) s.insert(0, s[s.size() - 1 - (i % 2)]);
    EXPECT_EQ(s.size(), 202);
    EXPECT_EQ(s[0], "first");
    EXPECT_EQ(s[1], "second");
    EXPECT_EQ(s[200], "first");
    EXPECT_EQ(s[201], "second");
}

TEST(LineStore, ReplacedLinesAreDroppedOnceTheyOutweighTheLiveOnes)
{
    LineStore s;
    const std::string big(1000, 'x');
    for (int i = 0; i < 10; ++i) s.push_back(big);
    for (int round = 0; round < 100; ++round)
        for (int i = 0; i < 10; ++i) s.set(i, std::string(1000, static_cast<char>('a' + i)));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s[i], std::string(1000, static_cast<char>('a' + i)));
    // 100 rounds wrote a megabyte; the buffer keeps no more than a few times the live bytes.
    EXPECT_LT(s.capacityBytes(), 80000u);
}
