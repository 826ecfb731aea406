#pragma once

#include "core/math/vector2i.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include <cstdint>

// Ranks candidate texts (targets) against a short typed query, as the
// popup-menu search does.
//
// The query is cut at spaces into tokens. A target matches when every token
// can be placed in it without two placements overlapping: as a subsequence
// with gaps and a limited number of missing characters (one limit shared by
// all tokens), or, with subsequences off, as a contiguous substring. Scores
// prefer long contiguous runs, runs in the last path component, runs at
// word boundaries, runs that cover a whole token, exact case and tokens in
// query order.
//
// Intervals are Vector2i (first, last) target positions, both inclusive;
// (-1, -1) is the empty interval. Runs are Vector2i (start, length).
//
// Nothing here locks: a FuzzySearch and its results belong to one thread
// at a time.

class FuzzyTokenMatch;

// One piece of the query.
struct FuzzySearchToken {
	// Position among the query's pieces.
	int32_t index = -1;
	// Lower-cased unless the query is case-sensitive.
	String text;

	// One attempt starting at p_offset of the (case-adjusted) target. The
	// subsequence form may miss up to p_miss_budget characters.
	bool try_fuzzy_match(FuzzyTokenMatch &r_match, const String &p_target, int32_t p_offset, int32_t p_miss_budget) const;
	bool try_exact_match(FuzzyTokenMatch &r_match, const String &p_target, int32_t p_offset) const;
};

// One placement of one token in one target.
class FuzzyTokenMatch {
public:
	// Token characters found: the sum of the run lengths.
	int32_t matched_length = 0;
	int32_t token_length = 0;
	// -1 in a match that was never attempted.
	int32_t token_index = -1;
	// The hull of the runs.
	Vector2i interval = Vector2i(-1, -1);
	int32_t score = 0;
	// The runs found, in target order.
	Vector<Vector2i> substrings;

	int32_t get_miss_count() const { return token_length - matched_length; }

	void add_substring(int32_t p_substring_start, int32_t p_substring_length);
	bool intersects(const Vector2i &p_other_interval) const;
	// True when the target's own characters differ from the adjusted ones
	// anywhere inside the runs.
	bool is_case_insensitive(const String &p_original, const String &p_adjusted) const;
};

// The outcome for one target.
class FuzzySearchResult {
public:
	// Misses still allowed for the tokens not yet placed.
	int32_t miss_budget = 0;
	// The hull of the intervals of all placed tokens.
	Vector2i match_interval = Vector2i(-1, -1);
	// The target in its own case.
	String target;
	int32_t score = 0;
	// Position in the list given to search_all().
	int32_t original_index = -1;
	int32_t last_slash_index = -1;
	// One per placed token, in matching order.
	Vector<FuzzyTokenMatch> token_matches;

	bool can_add_token_match(const FuzzyTokenMatch &p_match) const;
	void score_token_match(FuzzyTokenMatch &p_match, bool p_case_insensitive) const;
	void add_token_match(const FuzzyTokenMatch &p_match);
	// One point when the tokens were placed in query order.
	void apply_order_bonus();
};

// Removes every result scoring below p_cull_score; the kept results'
// order is not preserved.
void remove_low_scores(Vector<FuzzySearchResult> &p_results, float p_cull_score);

// The searcher: the tokens of the current query and the settings. Set
// everything, call set_query() once per query, then search_all() (or
// search() per target) any number of times.
class FuzzySearch {
public:
	// In matching order: longer tokens first, then query order.
	Vector<FuzzySearchToken> tokens;

	// When false, tokens and targets are compared in lower case.
	bool case_sensitive = false;
	// Where the first attempt of every token begins in a target.
	int32_t start_offset = 0;
	// The most results kept; a negative value keeps none.
	int32_t max_results = 100;
	// How many token characters in all may be missing from a target.
	int32_t max_misses = 2;
	// False: tokens match only as exact substrings.
	bool allow_subsequences = true;

	// Cuts the query at spaces (not other white space); empty pieces are
	// dropped.
	void set_query(const String &p_query, bool p_case_sensitive);
	// Case-sensitive exactly when the query holds an upper-case letter.
	void set_query(const String &p_query);

	// Places every token in the target; false (and a partly filled result
	// to be dropped) when one cannot be placed. p_result must be new.
	bool search(const String &p_target, FuzzySearchResult &p_result) const;
	// Replaces p_results with the ranked matches among p_targets.
	void search_all(const Vector<String> &p_targets, Vector<FuzzySearchResult> &p_results) const;
	// Culls results far below the best, sorts best first and keeps at most
	// max_results.
	void sort_and_filter(Vector<FuzzySearchResult> &p_results) const;
};
