#pragma once

// TriangleMesh: a static triangle set with a box tree for picking.

#include "core/math/aabb.h"
#include "core/math/face3.h"
#include "core/object/ref_counted.h"
#include "core/templates/vector.h"
#include "core/variant/dictionary.h"

#include <cstdint>

// A static triangle set for picking: a flat list of corners becomes indexed
// triangles with welded vertices and a tree of boxes over them (two children
// per inner node). Built once by create and only read afterwards.
//
// Ownership: reference counted: made with memnew into a Ref (or by name
// through the class database) and freed by its last reference; the mesh
// resources and 3D nodes build their own.
// Threads: queries take no lock and allocate nothing, so they may run
// concurrently as long as no create runs on the same mesh.
class TriangleMesh : public RefCounted {
	VLCLASS(TriangleMesh, RefCounted);
	friend struct TriangleMeshTestAccess;

public:
	struct Triangle {
		// Unit normal from the unsnapped corners, clockwise winding; zero for
		// a degenerate triangle.
		Vector3 normal;
		int32_t indices[3] = {};
		int32_t surface_index = 0;
	};

	// One tree node. Leaves hold one triangle; internal nodes none.
	struct BVH {
		AABB aabb;
		Vector3 center;
		int32_t left = -1;
		int32_t right = -1;
		int32_t face_index = -1;
	};

private:
	Vector<Triangle> _triangles;
	Vector<Vector3> _vertices;
	// Leaves first, internal nodes after in post-order; the root is last.
	Vector<BVH> _bvh;
	// The root counts as depth 1; 0 before the first build.
	int32_t _max_depth = 0;
	bool _valid = false;

	int32_t _create_bvh(BVH *p_bvh, int32_t *p_refs, int32_t p_size, int32_t p_depth, int32_t &r_max_alloc);
	// The hit nearest along p_dir (distances measured as p_dir . point,
	// starting from p_far) among the faces p_face_hit reports inside the boxes
	// p_box_test lets through; the normal is turned against p_dir.
	template <typename BoxTest, typename FaceHit>
	bool _closest_hit(const Vector3 &p_dir, real_t p_far, BoxTest p_box_test, FaceHit p_face_hit, Vector3 &r_point, Vector3 &r_normal, int32_t *r_surf_index, int32_t *r_face_index) const;

public:
	// Builds from three corners per triangle. p_surface_indices is empty or
	// has one entry per corner position; triangle i takes entry i. On
	// failure the mesh is left not valid.
	void create(const Vector<Vector3> &p_faces, const Vector<int32_t> &p_surface_indices = Vector<int32_t>());

	// The closest hit along the segment (or ray); the normal is turned
	// against the direction of travel. Outputs are written only on a hit,
	// the optional ones only when given.
	bool intersect_segment(const Vector3 &p_begin, const Vector3 &p_end, Vector3 &r_point, Vector3 &r_normal, int32_t *r_surf_index = nullptr, int32_t *r_face_index = nullptr) const;
	bool intersect_ray(const Vector3 &p_begin, const Vector3 &p_dir, Vector3 &r_point, Vector3 &r_normal, int32_t *r_surf_index = nullptr, int32_t *r_face_index = nullptr) const;
	// Whether every vertex, scaled, lies within the convex shape bounded by
	// the planes; p_points are the shape's corners. False for an empty
	// point list.
	bool inside_convex_shape(const Plane *p_planes, int32_t p_plane_count, const Vector3 *p_points, int32_t p_point_count, const Vector3 &p_scale) const;

	Vector<Face3> get_faces() const;
	Vector<Vector3> get_face_vertices() const;
	// Leaves r_index_array untouched when the mesh is not valid.
	void get_indices(Vector<int32_t> *r_index_array) const;

	bool is_valid() const { return _valid; }

	// The script forms: build from corner positions (true on success), and
	// the closest hit as a Dictionary with "position", "normal" and
	// "face_index", empty when nothing is hit or the mesh is not valid.
	bool create_from_faces(const Vector<Vector3> &p_faces);
	Dictionary intersect_segment_dictionary(const Vector3 &p_begin, const Vector3 &p_end) const;
	Dictionary intersect_ray_dictionary(const Vector3 &p_begin, const Vector3 &p_dir) const;

protected:
	static void _bind_methods();

private:
	typedef bool (TriangleMesh::*Query)(const Vector3 &, const Vector3 &, Vector3 &, Vector3 &, int32_t *, int32_t *) const;
	Dictionary _hit_dictionary(Query p_query, const Vector3 &p_from, const Vector3 &p_towards) const;
};
