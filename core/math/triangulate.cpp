// Ear-clipping triangulation.

#include "core/math/triangulate.h"

real_t Triangulate::signed_area(const Vector<Vector2> &p_contour) {
	const int64_t n = p_contour.size();
	const Vector2 *c = p_contour.ptr();

	real_t a = 0.0f;
	for (int64_t p = n - 1, q = 0; q < n; p = q++) {
		a += c[p].cross(c[q]);
	}
	return a * 0.5f;
}

bool Triangulate::point_in_triangle(real_t p_ax, real_t p_ay, real_t p_bx, real_t p_by, real_t p_cx, real_t p_cy, real_t p_px, real_t p_py, bool p_exclude_edges) {
	const real_t ax = p_cx - p_bx;
	const real_t ay = p_cy - p_by;
	const real_t bx = p_ax - p_cx;
	const real_t by = p_ay - p_cy;
	const real_t cx = p_bx - p_ax;
	const real_t cy = p_by - p_ay;
	const real_t apx = p_px - p_bx;
	const real_t apy = p_py - p_by;
	const real_t bpx = p_px - p_cx;
	const real_t bpy = p_py - p_cy;
	const real_t cpx = p_px - p_ax;
	const real_t cpy = p_py - p_ay;

	const real_t a_cross_bp = ax * apy - ay * apx;
	const real_t c_cross_ap = cx * cpy - cy * cpx;
	const real_t b_cross_cp = bx * bpy - by * bpx;

	if (p_exclude_edges) {
		return (a_cross_bp > 0.0f) && (b_cross_cp > 0.0f) && (c_cross_ap > 0.0f);
	}
	return (a_cross_bp >= 0.0f) && (b_cross_cp >= 0.0f) && (c_cross_ap >= 0.0f);
}

bool Triangulate::is_ear(const Vector<Vector2> &p_contour, int32_t p_u, int32_t p_v, int32_t p_w, int32_t p_n, const int32_t *p_indices, bool p_relaxed) {
	const Vector2 *c = p_contour.ptr();
	const real_t ax = c[p_indices[p_u]].x;
	const real_t ay = c[p_indices[p_u]].y;
	const real_t bx = c[p_indices[p_v]].x;
	const real_t by = c[p_indices[p_v]].y;
	const real_t cx = c[p_indices[p_w]].x;
	const real_t cy = c[p_indices[p_w]].y;

	// Strict mode needs a clearly convex corner; relaxed mode also takes a
	// flat one, so that collinear remainders can be cut off.
	const real_t threshold = p_relaxed ? -(real_t)CMP_EPSILON : (real_t)CMP_EPSILON;
	if (threshold > (((bx - ax) * (cy - ay)) - ((by - ay) * (cx - ax)))) {
		return false;
	}

	for (int32_t p = 0; p < p_n; p++) {
		if ((p == p_u) || (p == p_v) || (p == p_w)) {
			continue;
		}
		const real_t px = c[p_indices[p]].x;
		const real_t py = c[p_indices[p]].y;
		if (point_in_triangle(ax, ay, bx, by, cx, cy, px, py, p_relaxed)) {
			return false;
		}
	}
	return true;
}

bool Triangulate::triangulate(const Vector<Vector2> &p_contour, Vector<int32_t> &r_result) {
	// Corner indices are stored as 32-bit integers.
	ERR_FAIL_COND_V(p_contour.size() > INT32_MAX, false);
	const int32_t n = (int32_t)p_contour.size();
	if (n < 3) {
		return false;
	}

	Vector<int32_t> indices;
	indices.resize(n);
	int32_t *V = indices.ptrw();

	// Walk the corners counter-clockwise.
	if (0.0f < signed_area(p_contour)) {
		for (int32_t v = 0; v < n; v++) {
			V[v] = v;
		}
	} else {
		for (int32_t v = 0; v < n; v++) {
			V[v] = (n - 1) - v;
		}
	}

	bool relaxed = false;
	int32_t nv = n;

	// Each ear removes one corner; a run of 2 · nv attempts without one means
	// the polygon is not simple (or only flat ears are left).
	int32_t count = 2 * nv;

	for (int32_t v = nv - 1; nv > 2;) {
		if (0 >= (count--)) {
			if (relaxed) {
				return false;
			}
			// One more sweep that also accepts flat ears.
			count = 2 * nv;
			relaxed = true;
		}

		int32_t u = v;
		if (nv <= u) {
			u = 0;
		}
		v = u + 1;
		if (nv <= v) {
			v = 0;
		}
		int32_t w = v + 1;
		if (nv <= w) {
			w = 0;
		}

		if (is_ear(p_contour, u, v, w, nv, V, relaxed)) {
			r_result.push_back(V[u]);
			r_result.push_back(V[v]);
			r_result.push_back(V[w]);

			for (int32_t s = v, t = v + 1; t < nv; s++, t++) {
				V[s] = V[t];
			}
			nv--;
			count = 2 * nv;
		}
	}
	return true;
}
