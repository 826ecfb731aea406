#include "core/string/fuzzy_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

struct Settings {
	int32_t max_misses = 2;
	bool allow_subsequences = true;
	int32_t start_offset = 0;
};

// The score of one target, or INT_MIN when it does not match.
int score_of(const char *p_query, const String &p_target, const Settings &p_settings = Settings()) {
	FuzzySearch search;
	search.max_misses = p_settings.max_misses;
	search.allow_subsequences = p_settings.allow_subsequences;
	search.start_offset = p_settings.start_offset;
	search.max_results = 100;
	search.set_query(p_query, false);
	FuzzySearchResult result;
	return search.search(p_target, result) ? result.score : INT_MIN;
}

std::string text_of(const String &p_string) {
	return p_string.utf8().get_data();
}

std::vector<std::string> ranked(FuzzySearch &p_search, const std::vector<const char *> &p_targets) {
	Vector<String> targets;
	for (const char *t : p_targets) {
		targets.push_back(String(t));
	}
	Vector<FuzzySearchResult> results;
	p_search.search_all(targets, results);
	std::vector<std::string> out;
	for (int64_t i = 0; i < results.size(); i++) {
		out.push_back(text_of(results[i].target));
		EXPECT_EQ(targets[results[i].original_index], results[i].target);
	}
	return out;
}

FuzzySearch ready_search(const char *p_query, int32_t p_max_results = 100) {
	FuzzySearch search;
	search.max_results = p_max_results;
	search.max_misses = 2;
	search.allow_subsequences = true;
	search.start_offset = 0;
	search.set_query(p_query, false);
	return search;
}

Vector<FuzzySearchResult> results_scoring(const std::vector<int> &p_scores) {
	Vector<FuzzySearchResult> results;
	for (size_t i = 0; i < p_scores.size(); i++) {
		FuzzySearchResult r;
		r.score = p_scores[i];
		r.target = String("t") + itos(int64_t(i));
		r.original_index = int32_t(i);
		results.push_back(r);
	}
	return results;
}

std::vector<int> scores_of(const Vector<FuzzySearchResult> &p_results) {
	std::vector<int> out;
	for (int64_t i = 0; i < p_results.size(); i++) {
		out.push_back(p_results[i].score);
	}
	return out;
}

} // namespace

TEST(FuzzySearch, QueryTokens) {
	struct Case {
		const char *query;
		// In matching order: longer first, then query order.
		std::vector<std::pair<std::string, int>> tokens;
	};
	const Case cases[] = {
		{ "", {} },
		{ "   ", {} },
		{ "a  b", { { "a", 0 }, { "b", 1 } } },
		{ "a\tb c", { { "a\tb", 0 }, { "c", 1 } } },
		{ "ab cde f gh", { { "cde", 1 }, { "ab", 0 }, { "gh", 3 }, { "f", 2 } } },
		{ " Foo BAR ", { { "foo", 0 }, { "bar", 1 } } },
	};
	for (const Case &c : cases) {
		FuzzySearch search;
		search.set_query(String(c.query), false);
		std::vector<std::pair<std::string, int>> tokens;
		for (int64_t i = 0; i < search.tokens.size(); i++) {
			tokens.push_back({ text_of(search.tokens[i].text), search.tokens[i].index });
		}
		EXPECT_EQ(tokens, c.tokens) << c.query;
		EXPECT_FALSE(search.case_sensitive);
	}

	// The case follows the query when not given.
	FuzzySearch search;
	search.set_query("Foo");
	EXPECT_TRUE(search.case_sensitive);
	EXPECT_EQ(text_of(search.tokens[0].text), "Foo");
	search.set_query("foo");
	EXPECT_FALSE(search.case_sensitive);
	search.set_query("FOO", false);
	EXPECT_EQ(text_of(search.tokens[0].text), "foo");
	// A later query replaces the tokens.
	search.set_query("x", true);
	EXPECT_EQ(search.tokens.size(), 1);
	EXPECT_TRUE(search.case_sensitive);
}

TEST(FuzzySearch, Scores) {
	struct Case {
		const char *query;
		const char *target;
		Settings settings;
		int score; // INT_MIN: no match
	};
	const Settings exact{ 2, false, 0 };
	const Settings no_misses{ 0, true, 0 };
	const Settings one_miss{ 1, true, 0 };
	const Case cases[] = {
		// One whole run: squared, doubled after the last "/", boundary and
		// whole-token bonuses, one point for the order.
		{ "foo", "foo", {}, 123 },
		{ "foo", "Foo", {}, 120 },
		{ "foo", "dir/foo", {}, 123 },
		{ "foo", "foo/bar", {}, 114 },
		{ "foo", "xfoo", {}, 123 },
		{ "foo", "bfoob", {}, 119 },
		{ "foo", "foobar", {}, 123 },
		{ "foo", "a.foo-b", {}, 123 },
		// Runs of a subsequence.
		{ "fb", "foo_bar", {}, 13 },
		{ "fb", "foo_bar", exact, INT_MIN },
		{ "bar", "foo_bar", exact, 123 },
		// A space is no boundary.
		{ "fo", "x fo", {}, 113 },
		{ "fo", "x fox", {}, 109 },
		// Overlapping placements are refused; misses cost 20 each.
		{ "foo fo", "foo fo", no_misses, 235 },
		{ "foo fo", "foo", no_misses, INT_MIN },
		{ "foo fo", "foo", {}, 82 },
		// Short and empty targets match only within the miss budget.
		{ "ab", "", {}, -39 },
		{ "ab", "", one_miss, INT_MIN },
		{ "abc", "ab", one_miss, -7 },
		{ "abc", "ab", no_misses, INT_MIN },
		// Past the end every character is a miss.
		{ "ab", "ab", { 2, true, 10 }, -39 },
		{ "ab", "ab", { 1, true, 10 }, INT_MIN },
		// Tokens found out of query order lose the order point.
		{ "a b", "a b", {}, 213 },
		{ "a b", "b a", {}, 212 },
		// No tokens: only the order point.
		{ "  ", "anything", {}, 1 },
		{ "x", "abc", no_misses, INT_MIN },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(score_of(c.query, String(c.target), c.settings), c.score) << "'" << c.query << "' in '" << c.target << "'";
	}
	// A negative miss limit fails every target that has a token to place.
	EXPECT_EQ(score_of("a", "a", { -1, true, 0 }), INT_MIN);
	EXPECT_EQ(score_of("", "a", { -1, true, 0 }), 1);
}

TEST(FuzzySearch, MatchDetails) {
	FuzzySearch search = ready_search("fb");
	FuzzySearchResult result;
	ASSERT_TRUE(search.search("foo_bar", result));
	ASSERT_EQ(result.token_matches.size(), 1);
	const FuzzyTokenMatch &match = result.token_matches[0];
	ASSERT_EQ(match.substrings.size(), 2);
	EXPECT_EQ(match.substrings[0], Vector2i(0, 1));
	EXPECT_EQ(match.substrings[1], Vector2i(4, 1));
	EXPECT_EQ(match.interval, Vector2i(0, 4));
	EXPECT_EQ(match.matched_length, 2);
	EXPECT_EQ(match.get_miss_count(), 0);
	EXPECT_EQ(result.match_interval, Vector2i(0, 4));
	EXPECT_EQ(result.last_slash_index, -1);
	EXPECT_EQ(result.miss_budget, 2);

	// The miss budget is shared: the second token may use what the first
	// left.
	FuzzySearch two = ready_search("axb cyd");
	FuzzySearchResult shared;
	ASSERT_TRUE(two.search("ab/cd", shared));
	EXPECT_EQ(shared.miss_budget, 0);
	EXPECT_EQ(shared.last_slash_index, 2);
	FuzzySearchResult over;
	EXPECT_FALSE(two.search("ab/c", over));

	// A case-sensitive search never pays the case penalty, and does not
	// find other cases.
	FuzzySearch sensitive;
	sensitive.max_misses = 0;
	sensitive.set_query("Foo");
	FuzzySearchResult exact_case;
	ASSERT_TRUE(sensitive.search("Foo", exact_case));
	EXPECT_EQ(exact_case.score, 123);
	FuzzySearchResult other_case;
	EXPECT_FALSE(sensitive.search("foo", other_case));
}

TEST(FuzzySearch, Ranking) {
	struct Case {
		const char *query;
		std::vector<const char *> targets;
		std::vector<std::string> expected;
	};
	const Case cases[] = {
		// No tokens: everything stays, shorter first, then text order.
		{ "  ", { "bb", "a", "ab", "b" }, { "a", "b", "ab", "bb" } },
		// Equal scores: the shorter target first.
		{ "foo", { "xfoo", "foo" }, { "foo", "xfoo" } },
		{ "foo", { "foo/bar", "yfoo", "xfoo", "dir/foo" }, { "xfoo", "yfoo", "dir/foo", "foo/bar" } },
		// 123 against 13: only the strong match is left.
		{ "fb", { "fb", "foo_bar" }, { "fb" } },
		// Both stay, in no defined order (same text, so the order is moot).
		{ "foo", { "foo", "foo" }, { "foo", "foo" } },
		{ "zzz", { "a", "b" }, {} },
	};
	for (const Case &c : cases) {
		FuzzySearch search = ready_search(c.query);
		EXPECT_EQ(ranked(search, c.targets), c.expected) << c.query;
	}

	// At most max_results, best first; none for 0 or less.
	const std::vector<const char *> targets = { "foo_x", "afoo", "foo", "bfoo", "foo.zz" };
	FuzzySearch two = ready_search("foo", 2);
	EXPECT_EQ(ranked(two, targets), (std::vector<std::string>{ "foo", "afoo" }));
	FuzzySearch none = ready_search("foo", 0);
	EXPECT_EQ(ranked(none, targets), (std::vector<std::string>{}));
	FuzzySearch negative = ready_search("foo", -3);
	EXPECT_EQ(ranked(negative, targets), (std::vector<std::string>{}));
	FuzzySearch all = ready_search("foo", 5);
	EXPECT_EQ(ranked(all, targets), (std::vector<std::string>{ "foo", "afoo", "bfoo", "foo_x", "foo.zz" }));

	// The results vector is replaced, not appended to.
	Vector<FuzzySearchResult> results = results_scoring({ 5, 6 });
	Vector<String> list;
	list.push_back("nothing here");
	FuzzySearch q = ready_search("zzzz");
	q.search_all(list, results);
	EXPECT_TRUE(results.is_empty());
}

TEST(FuzzySearch, Culling) {
	struct Case {
		std::vector<int> scores;
		std::vector<int> kept; // sorted, best first
	};
	const Case cases[] = {
		{ { 123, 13 }, { 123 } }, // cull score 30
		{ { 13, 12 }, { 13 } }, // 12.55
		{ { 1000, 30, 29 }, { 1000, 30 } }, // 30 or more always stays
		{ { -39 }, {} }, // -35.1: the maximum counts as 0
		{ { -10, -10 }, {} }, // -9
		// The rule is the formula: a negative score well above the average
		// survives (-24.75).
		{ { -5, -50 }, { -5 } },
		{ { 1, 1, 1 }, { 1, 1, 1 } },
		{ { 40, 5, 50, 3, 45, 2 }, { 50, 45, 40 } },
		{ {}, {} },
	};
	for (const Case &c : cases) {
		FuzzySearch search = ready_search("x");
		Vector<FuzzySearchResult> results = results_scoring(c.scores);
		search.sort_and_filter(results);
		EXPECT_EQ(scores_of(results), c.kept);
	}
}

TEST(FuzzySearch, RemoveLowScoresCompactsInPlace) {
	struct Case {
		std::vector<int> scores;
		float cull;
		std::vector<int> kept; // in any order
	};
	const Case cases[] = {
		{ { 5, 1, 6, 2, 7 }, 4.0f, { 5, 6, 7 } },
		{ { 1, 2, 3 }, 4.0f, {} },
		{ { 5, 6, 7 }, 4.0f, { 5, 6, 7 } },
		{ { 1, 5 }, 4.0f, { 5 } },
		{ { 5, 1 }, 4.0f, { 5 } },
		{ { 1, 1, 9, 9, 1, 1 }, 4.0f, { 9, 9 } },
		{ { 4 }, 4.0f, { 4 } },
	};
	for (const Case &c : cases) {
		Vector<FuzzySearchResult> results = results_scoring(c.scores);
		remove_low_scores(results, c.cull);
		std::vector<int> kept = scores_of(results);
		std::sort(kept.begin(), kept.end());
		EXPECT_EQ(kept, c.kept);
	}
}
