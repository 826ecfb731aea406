#include "core/string/fuzzy_search.h"

#include "core/templates/sort_array.h"

#include <algorithm>

// Characters that end words for the boundary bonus. Space is not one of
// them.
static const String boundary_chars = "/\\-_.";

static bool _is_valid_interval(const Vector2i &p_interval) {
	return p_interval.x >= 0 && p_interval.y >= p_interval.x;
}

static bool _intervals_intersect(const Vector2i &p_a, const Vector2i &p_b) {
	return _is_valid_interval(p_a) && _is_valid_interval(p_b) && p_a.x <= p_b.y && p_b.x <= p_a.y;
}

static Vector2i _extend_interval(const Vector2i &p_a, const Vector2i &p_b) {
	if (!_is_valid_interval(p_a)) {
		return p_b;
	}
	if (!_is_valid_interval(p_b)) {
		return p_a;
	}
	return Vector2i(std::min(p_a.x, p_b.x), std::max(p_a.y, p_b.y));
}

// Scores are 32-bit; the sums are formed wider and saturate rather than
// wrap for absurdly long tokens.
static int32_t _saturate(int64_t p_value) {
	return int32_t(std::clamp<int64_t>(p_value, INT32_MIN, INT32_MAX));
}

static bool _is_word_boundary(const String &p_text, int64_t p_pos) {
	if (p_pos == -1 || p_pos == p_text.length()) {
		return true;
	}
	return p_pos >= 0 && p_pos < p_text.length() && boundary_chars.find_char(p_text[p_pos]) != -1;
}

// ---- FuzzyTokenMatch ----

void FuzzyTokenMatch::add_substring(int32_t p_substring_start, int32_t p_substring_length) {
	substrings.push_back(Vector2i(p_substring_start, p_substring_length));
	matched_length += p_substring_length;
	interval = _extend_interval(interval, Vector2i(p_substring_start, p_substring_start + p_substring_length - 1));
}

bool FuzzyTokenMatch::intersects(const Vector2i &p_other_interval) const {
	return _intervals_intersect(interval, p_other_interval);
}

bool FuzzyTokenMatch::is_case_insensitive(const String &p_original, const String &p_adjusted) const {
	const char32_t *original = p_original.get_data();
	const char32_t *adjusted = p_adjusted.get_data();
	for (int64_t i = 0; i < substrings.size(); i++) {
		const Vector2i &run = substrings[i];
		for (int32_t pos = run.x; pos < run.x + run.y; pos++) {
			if (original[pos] != adjusted[pos]) {
				return true;
			}
		}
	}
	return false;
}

// ---- FuzzySearchToken ----

bool FuzzySearchToken::try_fuzzy_match(FuzzyTokenMatch &r_match, const String &p_target, int32_t p_offset, int32_t p_miss_budget) const {
	r_match.token_index = index;
	r_match.token_length = text.length();

	int32_t run_start = -1;
	int32_t run_length = 0;
	const char32_t *chars = text.get_data();
	for (int32_t i = 0; i < r_match.token_length; i++) {
		const int32_t pos = p_target.find_char(chars[i], p_offset);
		if (pos == -1) {
			p_miss_budget--;
			if (p_miss_budget < 0) {
				return false;
			}
			continue;
		}
		if (run_start == -1) {
			run_start = pos;
			run_length = 1;
		} else if (pos == p_offset) {
			// Right after the last character found, whatever was missed in
			// between.
			run_length++;
		} else {
			r_match.add_substring(run_start, run_length);
			run_start = pos;
			run_length = 1;
		}
		p_offset = pos + 1;
	}
	if (run_start != -1) {
		r_match.add_substring(run_start, run_length);
	}
	return true;
}

bool FuzzySearchToken::try_exact_match(FuzzyTokenMatch &r_match, const String &p_target, int32_t p_offset) const {
	r_match.token_index = index;
	r_match.token_length = text.length();
	const int32_t pos = p_target.find(text, p_offset);
	if (pos == -1) {
		return false;
	}
	r_match.add_substring(pos, r_match.token_length);
	return true;
}

// ---- FuzzySearchResult ----

bool FuzzySearchResult::can_add_token_match(const FuzzyTokenMatch &p_match) const {
	if (p_match.get_miss_count() > miss_budget) {
		return false;
	}
	if (p_match.intersects(match_interval)) {
		if (token_matches.size() == 1) {
			return false;
		}
		for (int64_t i = 0; i < token_matches.size(); i++) {
			if (token_matches[i].intersects(p_match.interval)) {
				return false;
			}
		}
	}
	return true;
}

void FuzzySearchResult::score_token_match(FuzzyTokenMatch &p_match, bool p_case_insensitive) const {
	int64_t total = -20 * int64_t(p_match.get_miss_count());
	if (p_case_insensitive) {
		total -= 3;
	}
	for (int64_t i = 0; i < p_match.substrings.size(); i++) {
		const int64_t start = p_match.substrings[i].x;
		const int64_t length = p_match.substrings[i].y;
		int64_t value = length * length;
		if (start > last_slash_index) {
			value *= 2;
		}
		if (_is_word_boundary(target, start - 1) || _is_word_boundary(target, start + length)) {
			value += 4;
		}
		if (length == p_match.token_length) {
			value += 100;
		}
		total += value;
	}
	p_match.score = _saturate(total);
}

void FuzzySearchResult::add_token_match(const FuzzyTokenMatch &p_match) {
	score = _saturate(int64_t(score) + p_match.score);
	match_interval = _extend_interval(match_interval, p_match.interval);
	miss_budget -= p_match.get_miss_count();
	token_matches.push_back(p_match);
}

void FuzzySearchResult::apply_order_bonus() {
	const int64_t count = token_matches.size();
	if (count <= 1) {
		score = _saturate(int64_t(score) + 1);
		return;
	}
	// First positions by query order; queries rarely have more tokens than
	// fit on the stack.
	int32_t stack_positions[32];
	Vector<int32_t> heap_positions;
	int32_t *positions = stack_positions;
	if (count > 32) {
		heap_positions.resize(count);
		positions = heap_positions.ptrw();
	}
	for (int64_t i = 0; i < count; i++) {
		positions[i] = -1;
	}
	for (int64_t i = 0; i < count; i++) {
		const FuzzyTokenMatch &match = token_matches[i];
		if (match.token_index >= 0 && match.token_index < count) {
			positions[match.token_index] = match.substrings.is_empty() ? -1 : match.interval.x;
		}
	}
	for (int64_t i = 1; i < count; i++) {
		if (positions[i] < positions[i - 1]) {
			return;
		}
	}
	score = _saturate(int64_t(score) + 1);
}

void remove_low_scores(Vector<FuzzySearchResult> &p_results, float p_cull_score) {
	// Compacts from both ends: results to keep at the back fill the slots
	// of results to remove at the front.
	int64_t front = 0;
	int64_t back = p_results.size() - 1;
	FuzzySearchResult *results = p_results.ptrw();
	while (true) {
		while (back >= front && float(results[back].score) < p_cull_score) {
			back--;
		}
		while (front < back && float(results[front].score) >= p_cull_score) {
			front++;
		}
		if (front >= back) {
			break;
		}
		results[front] = results[back];
		front++;
		back--;
	}
	p_results.resize(back + 1);
}

// ---- FuzzySearch ----

namespace {

// Longer tokens claim their places first.
struct FuzzySearchTokenComparator {
	bool operator()(const FuzzySearchToken &p_a, const FuzzySearchToken &p_b) const {
		const int a_length = p_a.text.length();
		const int b_length = p_b.text.length();
		if (a_length == b_length) {
			return p_a.index < p_b.index;
		}
		return a_length > b_length;
	}
};

// Best score first, then the shorter target, then text order.
struct FuzzySearchResultComparator {
	bool operator()(const FuzzySearchResult &p_a, const FuzzySearchResult &p_b) const {
		if (p_a.score != p_b.score) {
			return p_a.score > p_b.score;
		}
		const int a_length = p_a.target.length();
		const int b_length = p_b.target.length();
		if (a_length != b_length) {
			return a_length < b_length;
		}
		return p_a.target < p_b.target;
	}
};

} // namespace

void FuzzySearch::set_query(const String &p_query, bool p_case_sensitive) {
	tokens.clear();
	case_sensitive = p_case_sensitive;

	const Vector<String> pieces = p_query.split(" ", false);
	for (int64_t i = 0; i < pieces.size(); i++) {
		FuzzySearchToken token;
		token.index = int32_t(tokens.size());
		token.text = p_case_sensitive ? pieces[i] : pieces[i].to_lower();
		tokens.push_back(token);
	}
	tokens.sort_custom<FuzzySearchTokenComparator>();
}

void FuzzySearch::set_query(const String &p_query) {
	set_query(p_query, !p_query.has_no_upper_case());
}

bool FuzzySearch::search(const String &p_target, FuzzySearchResult &p_result) const {
	p_result.target = p_target;
	p_result.last_slash_index = p_target.rfind_char(U'/');
	p_result.miss_budget = max_misses;

	const String adjusted_target = case_sensitive ? p_target : p_target.to_lower();

	for (int64_t t = 0; t < tokens.size(); t++) {
		const FuzzySearchToken &token = tokens[t];
		int32_t offset = start_offset;
		FuzzyTokenMatch best_match;
		bool has_best = false;

		// Each attempt starts one past the previous one's first position, so
		// the attempts move forward until one fails or places nothing.
		while (true) {
			FuzzyTokenMatch match;
			const bool attempted = allow_subsequences
					? token.try_fuzzy_match(match, adjusted_target, offset, p_result.miss_budget)
					: token.try_exact_match(match, adjusted_target, offset);
			if (!attempted) {
				break;
			}
			if (p_result.can_add_token_match(match)) {
				p_result.score_token_match(match, match.is_case_insensitive(p_target, adjusted_target));
				if (!has_best || match.score > best_match.score) {
					best_match = match;
					has_best = true;
				}
			}
			if (!_is_valid_interval(match.interval)) {
				break;
			}
			offset = match.interval.x + 1;
		}

		if (!has_best) {
			return false;
		}
		p_result.add_token_match(best_match);
	}

	p_result.apply_order_bonus();
	return true;
}

void FuzzySearch::search_all(const Vector<String> &p_targets, Vector<FuzzySearchResult> &p_results) const {
	p_results.clear();
	for (int64_t i = 0; i < p_targets.size(); i++) {
		FuzzySearchResult result;
		result.original_index = int32_t(i);
		if (search(p_targets[i], result)) {
			p_results.push_back(result);
		}
	}
	if (!p_results.is_empty()) {
		sort_and_filter(p_results);
	}
}

void FuzzySearch::sort_and_filter(Vector<FuzzySearchResult> &p_results) const {
	if (p_results.is_empty()) {
		return;
	}

	float average = 0.0f;
	float maximum = 0.0f;
	for (int64_t i = 0; i < p_results.size(); i++) {
		const float score = float(p_results[i].score);
		average += score;
		maximum = std::max(maximum, score);
	}
	average /= float(p_results.size());
	const float cull_score = std::min(30.0f, average + (maximum - average) * 0.1f);
	remove_low_scores(p_results, cull_score);

	const int64_t count = p_results.size();
	const int64_t limit = std::max<int64_t>(max_results, 0);
	SortArray<FuzzySearchResult, FuzzySearchResultComparator> sorter;
	if (count > limit) {
		sorter.partial_sort(0, limit, count, p_results.ptrw());
		p_results.resize(limit);
	} else {
		sorter.sort(p_results.ptrw(), count);
	}
}
