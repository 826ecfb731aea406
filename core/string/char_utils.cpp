#include "core/string/char_utils.h"

#include "core/string/char_range.inc"

// All lookups bisect a sorted constant table: at most 11 probes for the
// largest one, no allocation, safe to call from any thread.

static char32_t find_case_pair(const CharCasePair *p_pairs, int p_count, char32_t p_char) {
	int low = 0;
	int high = p_count - 1;
	while (low <= high) {
		const int middle = (low + high) / 2;
		const char32_t from = p_pairs[middle].from;
		if (p_char == from) {
			return p_pairs[middle].to;
		}
		if (p_char < from) {
			high = middle - 1;
		} else {
			low = middle + 1;
		}
	}
	return p_char;
}

static bool is_in_ranges(const CharRange *p_ranges, int p_count, char32_t p_char) {
	int low = 0;
	int high = p_count - 1;
	while (low <= high) {
		const int middle = (low + high) / 2;
		if (p_char < p_ranges[middle].first) {
			high = middle - 1;
		} else if (p_char > p_ranges[middle].last) {
			low = middle + 1;
		} else {
			return true;
		}
	}
	return false;
}

bool is_upper_case_letter(char32_t p_char) {
	return is_in_ranges(upper_case_ranges, upper_case_ranges_count, p_char);
}

bool is_lower_case_letter(char32_t p_char) {
	return is_in_ranges(lower_case_ranges, lower_case_ranges_count, p_char);
}

char32_t code_point_to_upper(char32_t p_char) {
	return find_case_pair(lower_to_upper_pairs, lower_to_upper_pairs_count, p_char);
}

char32_t code_point_to_lower(char32_t p_char) {
	return find_case_pair(upper_to_lower_pairs, upper_to_lower_pairs_count, p_char);
}
