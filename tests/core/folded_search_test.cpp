// The candidate search for several strings at once finds every place where a string stands
// with its letters compared without regard to case, in order, and nothing else: however many
// strings, of whatever length, wherever the places fall in the text.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/search/folded_search.h"

using namespace trovel;

namespace {

bool StandsAt(const std::string& text, std::size_t p, const std::string& needle)
{
    if (needle.empty() || p + needle.size() > text.size()) return false;
    for (std::size_t j = 0; j < needle.size(); ++j) {
        char a = text[p + j], b = needle[j];
        if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
        if (b >= 'A' && b <= 'Z' && a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
        if (a != b) return false;
    }
    return true;
}

void ExpectFound(const std::string& text, const std::vector<std::string>& strings, std::size_t base)
{
    std::vector<std::unique_ptr<FoldedNeedle>> owned;
    std::vector<const FoldedNeedle*> needles;
    for (const std::string& s : strings) {
        owned.push_back(std::make_unique<FoldedNeedle>(s));
        needles.push_back(owned.back().get());
    }
    std::vector<std::vector<std::size_t>> places;
    FindFolded(text, base, needles, places);
    ASSERT_EQ(places.size(), strings.size());
    for (std::size_t k = 0; k < strings.size(); ++k) {
        std::vector<std::size_t> expected;
        for (std::size_t p = 0; p < text.size(); ++p)
            if (StandsAt(text, p, strings[k])) expected.push_back(base + p);
        EXPECT_EQ(places[k], expected) << "string " << k << " of " << strings.size() << ", text size " << text.size();
    }
}

}  // namespace

TEST(FoldedSearchTest, FindsWhatAComparisonAtEveryPlaceFinds)
{
    // Letters in both cases, bytes that differ from a letter only in the 0x20 bit ('@', '`',
    // '[' and '{' against the letters), and bytes of double-byte characters.
    const std::string alphabet = "mMiIdDzZpP @`[{\x82\xA0\xCD\xED";
    std::mt19937 rng(7);
    const auto some = [&](std::size_t n) {
        std::string s;
        for (std::size_t k = 0; k < n; ++k) s += alphabet[rng() % 5 == 0 ? rng() % alphabet.size() : rng() % 4];
        return s;
    };
    for (const std::size_t size : {0u, 2u, 5u, 31u, 64u, 65u, 127u, 200u, 1000u, 3000u}) {
        for (std::size_t count = 1; count <= 7; ++count) {
            std::vector<std::string> strings;
            for (std::size_t k = 0; k < count; ++k) strings.push_back(some(1 + rng() % 5));
            ExpectFound(some(size), strings, size % 3 == 0 ? 0 : 1000);
        }
    }
}

TEST(FoldedSearchTest, EmptyAndOverlongStringsStandNowhere)
{
    ExpectFound("MID zip mid", {"", "mid", "a string longer than the text", "ZIP"}, 0);
    ExpectFound(std::string(100, 'a') + "Mid", {"MID", ""}, 5);
}
