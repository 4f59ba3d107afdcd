// The chunked size list must answer exactly what plain sums over a vector give.
#include "grid/celltext.h"
#include "grid/grid_sizes.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <numeric>
#include <random>

namespace {

// Sums the first i elements, with i clamped to 0..size, so a negative i gives 0 and an i past the
// end gives the total; for v = {3, 0, 5}, i = 2 gives 3.
long long NaivePrefix(const std::vector<int>& v, int i) {
    return std::accumulate(v.begin(), v.begin() + std::clamp(i, 0, int(v.size())), 0LL);
}

// Linear reference: the first j in [lo, hi) whose prefix reaches target, or hi if none does. For v
// = {3, 0, 5} and target 3, prefix(1) and prefix(2) are both 3 because of the zero, and the first
// one, 1, is the answer.
int NaiveLowerBound(const std::vector<int>& v, long long target, int lo, int hi) {
    for (int j = lo; j < hi; ++j)
        if (NaivePrefix(v, j) >= target) return j;
    return hi;
}

void ExpectSame(const CSizeList& list, const std::vector<int>& ref, std::mt19937& rng) {
    ASSERT_EQ(list.size(), int(ref.size()));
    // sums[k] holds the sum of the first k entries, so sums.back() is the total and sums[hi] -
    // sums[lo] is the sum over [lo, hi).
    std::vector<long long> sums(ref.size() + 1, 0);
    for (size_t i = 0; i < ref.size(); ++i) sums[i + 1] = sums[i] + ref[i];
    ASSERT_EQ(list.total(), sums.back());
    // With an empty vector no probes run, because rng() % ref.size() would divide by zero.
    for (int probe = 0; probe < 20 && !ref.empty(); ++probe) {
        int i = int(rng() % ref.size());
        ASSERT_EQ(list.at(i), ref[i]);
        ASSERT_EQ(list.prefix(i), sums[i]);
        // Both ends are drawn from 0..size inclusive, so empty ranges and a range ending one past
        // the last entry are covered.
        int lo = int(rng() % (ref.size() + 1)), hi = int(rng() % (ref.size() + 1));
        if (lo > hi) std::swap(lo, hi);
        // Targets run from -5 to total + 14, so some lie below every prefix (answer lo) and some
        // above the total (answer hi).
        long long target = (long long)(rng() % (list.total() + 20)) - 5;
        ASSERT_EQ(list.lowerBoundPrefix(target, lo, hi), NaiveLowerBound(ref, target, lo, hi))
            << "target " << target << " lo " << lo << " hi " << hi;
        ASSERT_EQ(list.range(lo, hi), sums[hi] - sums[lo]);
        std::vector<int> out(size_t(hi - lo));
        list.CopyOut(lo, out);
        ASSERT_TRUE(std::equal(out.begin(), out.end(), ref.begin() + lo)) << "lo " << lo << " hi " << hi;
    }
}

// Random edits in the diary's patterns (front removals, appends, middle inserts,
// resizes, zero sizes) checked against a vector after each step.
TEST(SizeList, MatchesPlainSumsThroughRandomEdits) {
    // A fixed seed makes any failing step come back with the same sequence.
    std::mt19937 rng(7);
    CSizeList list;
    std::vector<int> ref;
    for (int step = 0; step < 4000; ++step) {
        const int op = int(rng() % 10);
        // One value in five is forced to zero, so runs of equal prefixes appear for
        // lowerBoundPrefix to choose among.
        const int v = (rng() % 5 == 0) ? 0 : int(rng() % 40);
        if (op < 3) {
            list.push_back(v); ref.push_back(v);
        } else if (op < 5 && !ref.empty()) {
            // Index 1 when there are two or more entries, else 0; op 4 replaces it with a random
            // index.
            int i = std::min<int>(1, int(ref.size()) - 1);
            if (op == 4) i = int(rng() % ref.size());
            list.erase(i); ref.erase(ref.begin() + i);
        } else if (op < 7) {
            int i = ref.empty() ? 0 : int(rng() % (ref.size() + 1));
            list.insert(i, v); ref.insert(ref.begin() + i, v);
        } else if (op < 9 && !ref.empty()) {
            int i = int(rng() % ref.size());
            list.set(i, v); ref[i] = v;
        } else {
            int n = int(rng() % 1500);
            list.resize(n, v); ref.resize(n, v);
        }
        ExpectSame(list, ref, rng);
        // ASSERT inside ExpectSame only returns from the helper, so the loop has to stop here on a
        // fatal failure.
        if (HasFatalFailure()) return;
    }
    list.clear();
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(list.total(), 0);
    // An empty range on an empty list answers its lower end, 0.
    EXPECT_EQ(list.lowerBoundPrefix(5, 0, 0), 0);
}

// The sort reads the first eight units straight from the stored text: they
// must match the text through every change.
void ExpectLeadingUnits(const CCellText& t, const CString& s) {
    char16_t units[8];
    // Filling with '?' makes any slot that LeadingUnits leaves unwritten fail the comparison
    // below.
    std::fill(std::begin(units), std::end(units), u'?');
    t.LeadingUnits(units);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(units[i], i < s.size() ? s[i] : u'\0') << i;
    // The one-byte copy kept beside the text, when all eight fit a byte.
    std::uint64_t expected = 0;
    bool narrow = true;
    // Packs the eight units first-unit-highest, one byte each; "ab" gives 0x6162000000000000. A
    // single unit above 0xFF makes narrow false, and the packed value is then not compared.
    for (size_t i = 0; i < 8; ++i) {
        const char16_t unit = i < s.size() ? s[i] : u'\0';
        narrow = narrow && unit <= 0xFF;
        expected = (expected << 8) | (unit & 0xFF);
    }
    std::uint64_t lead = 0;
    EXPECT_EQ(t.NarrowLead(lead), narrow);
    if (narrow) {
        EXPECT_EQ(lead, expected);
    }
}

TEST(CellText, KeepsEveryCharacterInBothWidths) {
    const CString cases[] = {u"", u"A", u"plain latin text", u"caf\u00e9 \u00ff", u"\u20ac wide", u"x\u4e2dy",
                             CString(1000, u'z'), CString(70000, u'q'), CString(65535, u'\u20ac'),
                             u"\u00e9\u00e9ab\u00ff", u"pair \U0001F600", u"eight ok\u20ac", u"seven o\u20ac", CString{u'a', char16_t(0xD800), u'b'}};
    for (const CString& s : cases) {
        CCellText t(s);
        EXPECT_EQ(t.str(), s);
        // Copying writes texts straight into the block, into room reserved
        // from their bounds.
        std::string block = "x";
        // The block already starts with "x", so the text must be appended after it; the bound is
        // checked against the bytes added only.
        t.AppendUtf8To(block);
        EXPECT_EQ(block, "x" + ToUtf8(s));
        EXPECT_LE(block.size() - 1, t.Utf8SizeBound());
        EXPECT_EQ(t.length(), s.size());
        EXPECT_EQ(t.empty(), s.empty());
        EXPECT_TRUE(t.equals(s));
        // A text extended by one unit must not compare equal, so equality is not a prefix match.
        EXPECT_FALSE(t.equals(s + u"!"));
        ExpectLeadingUnits(t, s);
        CCellText copy = t;
        EXPECT_EQ(copy.str(), s);
        ExpectLeadingUnits(copy, s);
    }
    CCellText t(u"\u0100");  // first character past Latin-1
    EXPECT_EQ(t.str(), u"\u0100");
    // Moving from a text with a unit past 0xFF back to a one-byte text must give the same string
    // and leading units.
    t.assign(u"back to narrow");
    EXPECT_EQ(t.str(), u"back to narrow");
    ExpectLeadingUnits(t, u"back to narrow");
    // A shorter text written over a longer one must leave no units of the longer one among the
    // first eight.
    t.assign(u"ab");   // shorter, over a longer one
    ExpectLeadingUnits(t, u"ab");
    t.assign(u"back to narrow");
    CCellText other(u"\u20ac other");
    // The swap exchanges a one-byte text with one holding a unit past 0xFF, and each side's
    // leading units must follow its new text.
    t.swap(other);
    ExpectLeadingUnits(t, u"\u20ac other");
    ExpectLeadingUnits(other, u"back to narrow");
    t.clear();
    EXPECT_TRUE(t.empty());
    ExpectLeadingUnits(t, u"");
}

}  // namespace
