#pragma once

// Clipping of a segment against an axis-aligned box, shared by AABB and
// Rect2.

#include "core/math/math_defs.h"

// Clips a segment's parameter range [0, 1] against each slab of a box with
// corner p_begin and extent p_size (N axes). On a hit, r_enter is the
// parameter where the segment enters the box (0 when it starts inside),
// r_axis the axis of the face it enters through and r_sign that face's
// normal component along it (0 when it starts inside). Both boundaries belong
// to the box.
template <int N, typename V>
bool clip_segment_to_box(const V &p_from, const V &p_to, const V &p_begin, const V &p_size, real_t &r_enter, int &r_axis, real_t &r_sign) {
	real_t min = 0, max = 1;
	int axis = 0;
	real_t sign = 0;

	for (int i = 0; i < N; i++) {
		const real_t seg_from = p_from[i];
		const real_t seg_to = p_to[i];
		const real_t box_begin = p_begin[i];
		const real_t box_end = box_begin + p_size[i];
		real_t cmin, cmax;
		real_t csign;

		if (seg_from < seg_to) {
			if (seg_from > box_end || seg_to < box_begin) {
				return false;
			}
			const real_t length = seg_to - seg_from;
			cmin = (seg_from < box_begin) ? ((box_begin - seg_from) / length) : 0;
			cmax = (seg_to > box_end) ? ((box_end - seg_from) / length) : 1;
			csign = -1.0;
		} else {
			// Also a segment constant along this axis: both quotients are
			// then skipped, so its zero length is never divided by.
			if (seg_to > box_end || seg_from < box_begin) {
				return false;
			}
			const real_t length = seg_to - seg_from;
			cmin = (seg_from > box_end) ? (box_end - seg_from) / length : 0;
			cmax = (seg_to < box_begin) ? (box_begin - seg_from) / length : 1;
			csign = 1.0;
		}

		if (cmin > min) {
			min = cmin;
			axis = i;
			sign = csign;
		}
		if (cmax < max) {
			max = cmax;
		}
		if (max < min) {
			return false;
		}
	}
	r_enter = min;
	r_axis = axis;
	r_sign = sign;
	return true;
}
