// TriangleMesh: building the box tree and the picking queries.

#include "core/math/triangle_mesh.h"

#include "core/math/basis.h"
#include "core/object/class_db.h"
#include "core/templates/hash_map.h"

#include <algorithm>
#include <cmath>
#include <utility>

#ifdef _WIN32
#include <malloc.h>
#else
#include <alloca.h>
#endif

namespace {

// Welding key: the default float hashing (both zeros alike, all NaNs alike)
// and exact equality in which NaN matches NaN.
struct WeldHasher {
	static uint32_t hash(const Vector3 &p_v) {
		uint32_t h = hash_murmur3_one_float(p_v.x);
		h = hash_murmur3_one_float(p_v.y, h);
		h = hash_murmur3_one_float(p_v.z, h);
		return hash_murmur3_finish(h);
	}
};

struct WeldEqual {
	static bool compare(const Vector3 &p_lhs, const Vector3 &p_rhs) {
		return p_lhs.is_same(p_rhs);
	}
};

// Node references ordered by their centre on one axis. NaN centres sort last
// so that the order stays strict and weak whatever the input.
struct CenterLess {
	const TriangleMesh::BVH *bvh;
	int axis;

	bool operator()(int32_t p_a, int32_t p_b) const {
		const real_t a = bvh[p_a].center[axis];
		const real_t b = bvh[p_b].center[axis];
		if (std::isnan(a)) {
			return false;
		}
		return std::isnan(b) || a < b;
	}
};

// The traversal stack packs a node index and its visit state into one word,
// which limits the tree to 2^29 nodes.
enum : uint32_t {
	TEST_AABB_BIT = 0,
	VISIT_LEFT_BIT = 1,
	VISIT_RIGHT_BIT = 2,
	VISIT_DONE_BIT = 3,
	VISITED_BIT_SHIFT = 29,
	NODE_IDX_MASK = (1u << VISITED_BIT_SHIFT) - 1,
	VISITED_BIT_MASK = ~NODE_IDX_MASK,
};

// What a node or leaf test tells the traversal.
enum class Visit {
	CONTINUE, // Descend (internal node) or go on (leaf).
	SKIP, // The subtree needs no visit.
	ABORT, // The whole query is decided.
};

// Depth-first, left before right. p_stack must hold _max_depth entries.
template <typename NodeTest, typename LeafTest>
bool traverse(const TriangleMesh::BVH *p_bvh, int32_t p_root, uint32_t *p_stack, NodeTest p_node_test, LeafTest p_leaf_test) {
	int level = 0;
	p_stack[0] = (uint32_t)p_root | (TEST_AABB_BIT << VISITED_BIT_SHIFT);

	while (true) {
		const uint32_t node = p_stack[level] & NODE_IDX_MASK;
		const TriangleMesh::BVH &b = p_bvh[node];
		bool done = false;

		switch (p_stack[level] >> VISITED_BIT_SHIFT) {
			case TEST_AABB_BIT: {
				const Visit v = p_node_test(b);
				if (v == Visit::ABORT) {
					return false;
				}
				if (v == Visit::SKIP) {
					p_stack[level] = (VISIT_DONE_BIT << VISITED_BIT_SHIFT) | node;
				} else if (b.face_index >= 0) {
					if (p_leaf_test(b) == Visit::ABORT) {
						return false;
					}
					p_stack[level] = (VISIT_DONE_BIT << VISITED_BIT_SHIFT) | node;
				} else {
					p_stack[level] = (VISIT_RIGHT_BIT << VISITED_BIT_SHIFT) | node;
					level++;
					p_stack[level] = (uint32_t)b.left | (TEST_AABB_BIT << VISITED_BIT_SHIFT);
				}
			} break;
			case VISIT_LEFT_BIT: {
				p_stack[level] = (VISIT_RIGHT_BIT << VISITED_BIT_SHIFT) | node;
				level++;
				p_stack[level] = (uint32_t)b.left | (TEST_AABB_BIT << VISITED_BIT_SHIFT);
			} break;
			case VISIT_RIGHT_BIT: {
				p_stack[level] = (VISIT_DONE_BIT << VISITED_BIT_SHIFT) | node;
				level++;
				p_stack[level] = (uint32_t)b.right | (TEST_AABB_BIT << VISITED_BIT_SHIFT);
			} break;
			case VISIT_DONE_BIT: {
				if (level == 0) {
					done = true;
				} else {
					level--;
				}
			} break;
		}
		if (done) {
			break;
		}
	}
	return true;
}

// Half the tree's node limit: the tree of fc triangles has 2 · fc - 1 nodes.
const int64_t MAX_TRIANGLES = int64_t(1) << 28;

} // namespace

int32_t TriangleMesh::_create_bvh(BVH *p_bvh, int32_t *p_refs, int32_t p_size, int32_t p_depth, int32_t &r_max_alloc) {
	if (p_depth > _max_depth) {
		_max_depth = p_depth;
	}
	if (p_size == 1) {
		return p_refs[0];
	}
	if (p_size == 0) {
		return -1;
	}

	AABB aabb = p_bvh[p_refs[0]].aabb;
	for (int32_t i = 1; i < p_size; i++) {
		aabb.merge_with(p_bvh[p_refs[i]].aabb);
	}

	// Median split along the longest axis, by selection rather than a full
	// sort.
	const int axis = aabb.get_longest_axis_index();
	const int32_t mid = p_size / 2;
	std::nth_element(p_refs, p_refs + mid, p_refs + p_size, CenterLess{ p_bvh, axis });

	const int32_t left = _create_bvh(p_bvh, p_refs, mid, p_depth + 1, r_max_alloc);
	const int32_t right = _create_bvh(p_bvh, &p_refs[mid], p_size - mid, p_depth + 1, r_max_alloc);

	const int32_t index = r_max_alloc++;
	BVH *_new = &p_bvh[index];
	_new->aabb = aabb;
	_new->center = aabb.position + aabb.size * 0.5f;
	_new->face_index = -1;
	_new->left = left;
	_new->right = right;
	return index;
}

void TriangleMesh::create(const Vector<Vector3> &p_faces, const Vector<int32_t> &p_surface_indices) {
	_valid = false;

	ERR_FAIL_COND(p_surface_indices.size() && p_surface_indices.size() != p_faces.size());

	int64_t fc = p_faces.size();
	ERR_FAIL_COND(!fc || ((fc % 3) != 0));
	fc /= 3;
	// Node indices share a word with the traversal state.
	ERR_FAIL_COND_MSG(fc > MAX_TRIANGLES, "Too many triangles for one triangle mesh.");
	const int32_t face_count = (int32_t)fc;

	_triangles.resize(face_count);
	_bvh.resize(face_count * 3);
	BVH *bw = _bvh.ptrw();
	// Nodes kept from an earlier build are reset like new ones.
	for (int32_t i = 0; i < face_count * 3; i++) {
		bw[i] = BVH();
	}

	{
		const Vector3 *r = p_faces.ptr();
		const int32_t *si = p_surface_indices.ptr();
		Triangle *w = _triangles.ptrw();
		HashMap<Vector3, int32_t, WeldHasher, WeldEqual> db;

		for (int32_t i = 0; i < face_count; i++) {
			const Vector3 *f = &r[i * 3];
			Triangle &t = w[i];
			AABB aabb;

			for (int j = 0; j < 3; j++) {
				const Vector3 vs = f[j].snappedf(0.0001f);
				int32_t vidx;
				const int32_t *found = db.get_or_null(vs);
				if (found) {
					vidx = *found;
				} else {
					vidx = (int32_t)db.size();
					db.insert(vs, vidx);
				}
				t.indices[j] = vidx;

				if (j == 0) {
					aabb.position = vs;
				} else {
					aabb.expand_to(vs);
				}
			}

			t.normal = Face3(f[0], f[1], f[2]).get_plane(CLOCKWISE).normal;
			t.surface_index = si ? si[i] : 0;

			bw[i].left = -1;
			bw[i].right = -1;
			bw[i].face_index = i;
			bw[i].aabb = aabb;
			bw[i].center = aabb.position + aabb.size * 0.5f;
		}

		_vertices.resize(db.size());
		Vector3 *vw = _vertices.ptrw();
		for (const HashMapElement<Vector3, int32_t> &E : db) {
			vw[E.value] = E.key;
		}
	}

	Vector<int32_t> bwptrs;
	bwptrs.resize(face_count);
	int32_t *bwp = bwptrs.ptrw();
	for (int32_t i = 0; i < face_count; i++) {
		bwp[i] = i;
	}

	_max_depth = 1;
	int32_t max_alloc = face_count;
	if (face_count == 1) {
		// The single leaf is the root.
		_bvh.resize(1);
	} else {
		_create_bvh(bw, bwp, face_count, 1, max_alloc);
		_bvh.resize(max_alloc);
	}
	_valid = true;
}

template <typename BoxTest, typename FaceHit>
bool TriangleMesh::_closest_hit(const Vector3 &p_dir, real_t p_far, BoxTest p_box_test, FaceHit p_face_hit, Vector3 &r_point, Vector3 &r_normal, int32_t *r_surf_index, int32_t *r_face_index) const {
	real_t d = p_far;
	bool inters = false;

	const Vector3 *vertexptr = _vertices.ptr();
	const Triangle *triangleptr = _triangles.ptr();
	uint32_t *stack = (uint32_t *)alloca(sizeof(uint32_t) * _max_depth);

	traverse(
			_bvh.ptr(), (int32_t)_bvh.size() - 1, stack,
			[&](const BVH &p_node) {
				return p_box_test(p_node.aabb) ? Visit::CONTINUE : Visit::SKIP;
			},
			[&](const BVH &p_node) {
				const Triangle &s = triangleptr[p_node.face_index];
				const Face3 f3(vertexptr[s.indices[0]], vertexptr[s.indices[1]], vertexptr[s.indices[2]]);
				Vector3 res;
				if (p_face_hit(f3, res)) {
					const real_t nd = p_dir.dot(res);
					// An equal distance keeps the earlier hit.
					if (nd < d) {
						d = nd;
						r_point = res;
						r_normal = f3.get_plane().get_normal();
						if (r_surf_index) {
							*r_surf_index = s.surface_index;
						}
						if (r_face_index) {
							*r_face_index = p_node.face_index;
						}
						inters = true;
					}
				}
				return Visit::CONTINUE;
			});

	if (inters && p_dir.dot(r_normal) > 0) {
		r_normal = -r_normal;
	}
	return inters;
}

bool TriangleMesh::intersect_segment(const Vector3 &p_begin, const Vector3 &p_end, Vector3 &r_point, Vector3 &r_normal, int32_t *r_surf_index, int32_t *r_face_index) const {
	if (!_valid) {
		return false;
	}
	return _closest_hit(
			(p_end - p_begin).normalized(), 1e10,
			[&](const AABB &p_box) { return p_box.find_intersects_segment(p_begin, p_end); },
			[&](const Face3 &p_face, Vector3 &r_hit) { return p_face.intersects_segment(p_begin, p_end, &r_hit); },
			r_point, r_normal, r_surf_index, r_face_index);
}

bool TriangleMesh::intersect_ray(const Vector3 &p_begin, const Vector3 &p_dir, Vector3 &r_point, Vector3 &r_normal, int32_t *r_surf_index, int32_t *r_face_index) const {
	if (!_valid) {
		return false;
	}
	return _closest_hit(
			p_dir, 1e20,
			[&](const AABB &p_box) {
				bool inside;
				return p_box.find_intersects_ray(p_begin, p_dir, inside);
			},
			[&](const Face3 &p_face, Vector3 &r_hit) { return p_face.intersects_ray(p_begin, p_dir, &r_hit); },
			r_point, r_normal, r_surf_index, r_face_index);
}

bool TriangleMesh::inside_convex_shape(const Plane *p_planes, int32_t p_plane_count, const Vector3 *p_points, int32_t p_point_count, const Vector3 &p_scale) const {
	if (!_valid) {
		return false;
	}

	const Vector3 *vertexptr = _vertices.ptr();
	const Triangle *triangleptr = _triangles.ptr();
	const Basis scale = Basis().scaled(p_scale);
	uint32_t *stack = (uint32_t *)alloca(sizeof(uint32_t) * _max_depth);

	return traverse(
			_bvh.ptr(), (int32_t)_bvh.size() - 1, stack,
			[&](const BVH &p_node) {
				// The node's box in the scaled frame.
				AABB box;
				for (int k = 0; k < 3; k++) {
					real_t lo = p_node.aabb.position[k] * p_scale[k];
					real_t hi = (p_node.aabb.position[k] + p_node.aabb.size[k]) * p_scale[k];
					if (p_scale[k] < 0) {
						std::swap(lo, hi);
					}
					box.position[k] = lo;
					box.size[k] = hi - lo;
				}
				const Vector3 half = box.size * 0.5f;
				const Vector3 ofs = box.position + half;

				// A box wholly above one plane: a vertex is outside.
				for (int32_t i = 0; i < p_plane_count; i++) {
					const Plane &p = p_planes[i];
					const Vector3 corner(
							(p.normal.x > 0) ? -half.x : half.x,
							(p.normal.y > 0) ? -half.y : half.y,
							(p.normal.z > 0) ? -half.z : half.z);
					if (p.is_point_over(corner + ofs)) {
						return Visit::ABORT;
					}
				}

				// The shape wholly on one side of the box on some axis.
				for (int k = 0; k < 3; k++) {
					int32_t bad_point_counts_positive = 0;
					int32_t bad_point_counts_negative = 0;
					for (int32_t i = 0; i < p_point_count; i++) {
						if (p_points[i][k] > ofs[k] + half[k]) {
							bad_point_counts_positive++;
						}
						if (p_points[i][k] < ofs[k] - half[k]) {
							bad_point_counts_negative++;
						}
					}
					if (bad_point_counts_negative == p_point_count || bad_point_counts_positive == p_point_count) {
						return Visit::ABORT;
					}
				}

				// A box wholly inside every plane needs no closer look.
				bool all_inside = true;
				for (int32_t i = 0; i < p_plane_count; i++) {
					const Plane &p = p_planes[i];
					const Vector3 corner(
							(p.normal.x > 0) ? half.x : -half.x,
							(p.normal.y > 0) ? half.y : -half.y,
							(p.normal.z > 0) ? half.z : -half.z);
					if (p.is_point_over(corner + ofs)) {
						all_inside = false;
						break;
					}
				}
				return all_inside ? Visit::SKIP : Visit::CONTINUE;
			},
			[&](const BVH &p_node) {
				const Triangle &s = triangleptr[p_node.face_index];
				for (int j = 0; j < 3; ++j) {
					const Vector3 point = scale.xform(vertexptr[s.indices[j]]);
					for (int32_t i = 0; i < p_plane_count; i++) {
						if (p_planes[i].is_point_over(point)) {
							return Visit::ABORT;
						}
					}
				}
				return Visit::CONTINUE;
			});
}

Vector<Face3> TriangleMesh::get_faces() const {
	if (!_valid) {
		return Vector<Face3>();
	}

	Vector<Face3> faces;
	const int64_t ts = _triangles.size();
	faces.resize(ts);

	Face3 *w = faces.ptrw();
	const Triangle *r = _triangles.ptr();
	const Vector3 *rv = _vertices.ptr();
	for (int64_t i = 0; i < ts; i++) {
		for (int j = 0; j < 3; j++) {
			w[i].vertex[j] = rv[r[i].indices[j]];
		}
	}
	return faces;
}

Vector<Vector3> TriangleMesh::get_face_vertices() const {
	if (!_valid) {
		return Vector<Vector3>();
	}

	Vector<Vector3> faces;
	const int64_t ts = _triangles.size();
	faces.resize(ts * 3);

	Vector3 *w = faces.ptrw();
	const Triangle *r = _triangles.ptr();
	const Vector3 *rv = _vertices.ptr();
	for (int64_t i = 0; i < ts; i++) {
		for (int j = 0; j < 3; j++) {
			w[i * 3 + j] = rv[r[i].indices[j]];
		}
	}
	return faces;
}

void TriangleMesh::get_indices(Vector<int32_t> *r_index_array) const {
	if (!_valid) {
		return;
	}

	const int64_t triangles_num = _triangles.size();
	r_index_array->resize(triangles_num * 3);
	int32_t *w = r_index_array->ptrw();
	const Triangle *r = _triangles.ptr();
	for (int64_t i = 0; i < triangles_num; i++) {
		for (int j = 0; j < 3; j++) {
			w[i * 3 + j] = r[i].indices[j];
		}
	}
}

// Script forms

bool TriangleMesh::create_from_faces(const Vector<Vector3> &p_faces) {
	create(p_faces);
	return _valid;
}

// The closest hit of a query as scripts see it: "position", "normal" and
// "face_index", or empty; the surface index is not part of it.
Dictionary TriangleMesh::_hit_dictionary(Query p_query, const Vector3 &p_from, const Vector3 &p_towards) const {
	Vector3 point;
	Vector3 normal;
	int32_t face_index = -1;
	Dictionary result;
	if ((this->*p_query)(p_from, p_towards, point, normal, nullptr, &face_index)) {
		result["position"] = point;
		result["normal"] = normal;
		result["face_index"] = face_index;
	}
	return result;
}

Dictionary TriangleMesh::intersect_segment_dictionary(const Vector3 &p_begin, const Vector3 &p_end) const {
	return _hit_dictionary(&TriangleMesh::intersect_segment, p_begin, p_end);
}

Dictionary TriangleMesh::intersect_ray_dictionary(const Vector3 &p_begin, const Vector3 &p_dir) const {
	return _hit_dictionary(&TriangleMesh::intersect_ray, p_begin, p_dir);
}

void TriangleMesh::_bind_methods() {
	ClassDB::bind_method("create_from_faces", &TriangleMesh::create_from_faces);
	ClassDB::bind_method("get_faces", &TriangleMesh::get_face_vertices);
	ClassDB::bind_method("intersect_segment", &TriangleMesh::intersect_segment_dictionary);
	ClassDB::bind_method("intersect_ray", &TriangleMesh::intersect_ray_dictionary);
}
