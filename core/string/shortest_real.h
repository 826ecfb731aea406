#pragma once

// Shortest decimal text that reads back as the same real number.
//
// Writes ASCII characters (no terminator) to p_buffer and returns the
// position after the last one. The buffer must hold at least
// SHORTEST_REAL_MAX_LENGTH characters. NaN and the infinities are the
// caller's business and must not be passed.
//
// Layout, with k significant digits d and decimal exponent n (the value is
// d * 10^(n - k)):
//   k <= n <= 15        digits and n - k zeros, no point       123, 100
//   0 < n <= 15, n < k  digits with a point after n of them   1.5
//   -4 < n <= 0         "0.", -n zeros, the digits             0.001
//   otherwise           d[.ddd]e+XX / e-XX (at least two exponent digits)
// A set sign bit writes "-" first, so negative zero gives "-0".

constexpr int SHORTEST_REAL_MAX_LENGTH = 24;

char *write_shortest_real(char *p_buffer, double p_value);
// Digits bounded by the neighbours of the single-precision value.
char *write_shortest_real(char *p_buffer, float p_value);
