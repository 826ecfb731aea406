#include "core/math/triangle_mesh.h"

#include "core/object/class_db.h"
#include "core/object/object_test_utils.h"
#include "math_test_helpers.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <vector>

struct TriangleMeshTestAccess {
	static const Vector<TriangleMesh::BVH> &bvh(const TriangleMesh &p_mesh) { return p_mesh._bvh; }
	static const Vector<Vector3> &vertices(const TriangleMesh &p_mesh) { return p_mesh._vertices; }
	static const Vector<TriangleMesh::Triangle> &triangles(const TriangleMesh &p_mesh) { return p_mesh._triangles; }
	static int32_t max_depth(const TriangleMesh &p_mesh) { return p_mesh._max_depth; }
};

namespace {

typedef TriangleMeshTestAccess Access;

Vector<Vector3> corners(std::initializer_list<Vector3> p_points) {
	Vector<Vector3> v;
	for (const Vector3 &p : p_points) {
		v.push_back(p);
	}
	return v;
}

struct CapturedErrors {
	CapturedErrors() { testing::internal::CaptureStderr(); }
	std::string text() { return testing::internal::GetCapturedStderr(); }
};

// A unit right triangle in the plane z = p_z.
Vector<Vector3> flat_triangle(float p_z) {
	return corners({ Vector3(0, 0, p_z), Vector3(1, 0, p_z), Vector3(0, 1, p_z) });
}

TEST(TriangleMesh, OneTriangle) {
	TriangleMesh mesh;
	EXPECT_FALSE(mesh.is_valid());
	Vector3 point, normal;
	EXPECT_FALSE(mesh.intersect_segment(Vector3(0.2f, 0.2f, 1), Vector3(0.2f, 0.2f, -1), point, normal));

	mesh.create(flat_triangle(0));
	ASSERT_TRUE(mesh.is_valid());
	EXPECT_EQ(Access::bvh(mesh).size(), 1);
	EXPECT_EQ(Access::max_depth(mesh), 1);
	EXPECT_EQ(Access::bvh(mesh)[0].face_index, 0);

	int32_t surface = -5, face = -5;
	ASSERT_TRUE(mesh.intersect_segment(Vector3(0.2f, 0.2f, 1), Vector3(0.2f, 0.2f, -1), point, normal, &surface, &face));
	expect_near(point, Vector3(0.2f, 0.2f, 0));
	// Turned against the direction of travel.
	expect_near(normal, Vector3(0, 0, 1));
	EXPECT_EQ(surface, 0);
	EXPECT_EQ(face, 0);
	ASSERT_TRUE(mesh.intersect_segment(Vector3(0.2f, 0.2f, -1), Vector3(0.2f, 0.2f, 1), point, normal));
	expect_near(normal, Vector3(0, 0, -1));

	ASSERT_TRUE(mesh.intersect_ray(Vector3(0.2f, 0.2f, 5), Vector3(0, 0, -1), point, normal));
	expect_near(point, Vector3(0.2f, 0.2f, 0));
	expect_near(normal, Vector3(0, 0, 1));

	// Misses leave the outputs alone.
	point = Vector3(9, 9, 9);
	EXPECT_FALSE(mesh.intersect_segment(Vector3(0.2f, 0.2f, 2), Vector3(0.2f, 0.2f, 1), point, normal));
	EXPECT_FALSE(mesh.intersect_ray(Vector3(0.2f, 0.2f, 5), Vector3(0, 0, 1), point, normal));
	EXPECT_FALSE(mesh.intersect_ray(Vector3(0.9f, 0.9f, 5), Vector3(0, 0, -1), point, normal));
	EXPECT_TRUE(point.is_same(Vector3(9, 9, 9)));
}

TEST(TriangleMesh, SharedEdgeTree) {
	TriangleMesh mesh;
	mesh.create(corners({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0),
			Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0) }));
	ASSERT_TRUE(mesh.is_valid());
	EXPECT_EQ(Access::vertices(mesh).size(), 4);
	const Vector<TriangleMesh::BVH> &bvh = Access::bvh(mesh);
	ASSERT_EQ(bvh.size(), 3);
	EXPECT_EQ(Access::max_depth(mesh), 2);
	const TriangleMesh::BVH &root = bvh[2];
	EXPECT_EQ(root.face_index, -1);
	EXPECT_TRUE((root.left == 0 && root.right == 1) || (root.left == 1 && root.right == 0));
	EXPECT_TRUE(root.aabb.is_same(AABB(Vector3(0, 0, 0), Vector3(1, 1, 0))));
	EXPECT_TRUE(root.center.is_same(Vector3(0.5f, 0.5f, 0)));

	Vector<int32_t> indices;
	mesh.get_indices(&indices);
	ASSERT_EQ(indices.size(), 6);
	const int32_t expected[] = { 0, 1, 2, 1, 3, 2 };
	for (int i = 0; i < 6; i++) {
		EXPECT_EQ(indices[i], expected[i]);
	}
	const Vector<Face3> faces = mesh.get_faces();
	ASSERT_EQ(faces.size(), 2);
	EXPECT_TRUE(faces[1].vertex[1].is_same(Vector3(1, 1, 0)));
	const Vector<Vector3> fv = mesh.get_face_vertices();
	ASSERT_EQ(fv.size(), 6);
	EXPECT_TRUE(fv[4].is_same(Vector3(1, 1, 0)));

	int32_t face = -1;
	Vector3 point, normal;
	ASSERT_TRUE(mesh.intersect_ray(Vector3(0.8f, 0.8f, 1), Vector3(0, 0, -1), point, normal, nullptr, &face));
	EXPECT_EQ(face, 1);
}

TEST(TriangleMesh, WeldingSnapsVertices) {
	TriangleMesh mesh;
	// 1.00003 and 0.99998 both snap to 1 on the 0.0001 grid.
	mesh.create(corners({ Vector3(0, 0, 0), Vector3(1.00003f, 0, 0), Vector3(0, 1, 0),
			Vector3(0.99998f, 0, 0), Vector3(1, 1, 0.5f), Vector3(0, 1, 0) }));
	const Vector<Vector3> &v = Access::vertices(mesh);
	ASSERT_EQ(v.size(), 4);
	EXPECT_NEAR(v[1].x, 1.0f, 1e-6f);
	EXPECT_EQ(Access::triangles(mesh)[1].indices[0], 1);

	// The normal uses the unsnapped corners.
	TriangleMesh tilted;
	const Vector<Vector3> c = corners({ Vector3(0, 0, 0), Vector3(1, 0, 0.00004f), Vector3(0, 1, 0) });
	tilted.create(c);
	const Vector3 n = Access::triangles(tilted)[0].normal;
	expect_near(n, Face3(c[0], c[1], c[2]).get_plane().normal, 0);
	EXPECT_NE(n.x, 0.0f);
	EXPECT_TRUE(Access::vertices(tilted)[1].is_same(Vector3(1, 0, 0)));
}

TEST(TriangleMesh, DegenerateTriangle) {
	TriangleMesh mesh;
	mesh.create(corners({ Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0) }));
	ASSERT_TRUE(mesh.is_valid());
	EXPECT_TRUE(Access::triangles(mesh)[0].normal.is_same(Vector3()));
	Vector3 point, normal;
	EXPECT_FALSE(mesh.intersect_segment(Vector3(1, -1, 0), Vector3(1, 1, 0), point, normal));
	EXPECT_FALSE(mesh.intersect_segment(Vector3(1, 0, -1), Vector3(1, 0, 1), point, normal));
}

TEST(TriangleMesh, ClosestHitAndTies) {
	TriangleMesh mesh;
	Vector<Vector3> faces = flat_triangle(0);
	faces.append_array(flat_triangle(2));
	faces.append_array(flat_triangle(1));
	mesh.create(faces);
	Vector3 point, normal;
	int32_t face = -1;
	ASSERT_TRUE(mesh.intersect_segment(Vector3(0.2f, 0.2f, 5), Vector3(0.2f, 0.2f, -5), point, normal, nullptr, &face));
	EXPECT_EQ(face, 1);
	ASSERT_TRUE(mesh.intersect_segment(Vector3(0.2f, 0.2f, -5), Vector3(0.2f, 0.2f, 5), point, normal, nullptr, &face));
	EXPECT_EQ(face, 0);
	ASSERT_TRUE(mesh.intersect_ray(Vector3(0.2f, 0.2f, 1.5f), Vector3(0, 0, -1), point, normal, nullptr, &face));
	EXPECT_EQ(face, 2);

	// Two coincident triangles: the first found, left subtree first, wins.
	TriangleMesh twins;
	Vector<Vector3> same = flat_triangle(0);
	same.append_array(flat_triangle(0));
	twins.create(same);
	const TriangleMesh::BVH &root = Access::bvh(twins)[2];
	ASSERT_TRUE(twins.intersect_segment(Vector3(0.2f, 0.2f, 1), Vector3(0.2f, 0.2f, -1), point, normal, nullptr, &face));
	EXPECT_EQ(face, Access::bvh(twins)[root.left].face_index);
}

TEST(TriangleMesh, ZeroLengthSegment) {
	// With begin equal to end every hit has distance 0 and the normal is
	// never turned. The face's plane passes through the point: the hit
	// needs t > 0.00001, which a zero-length segment cannot give.
	TriangleMesh mesh;
	mesh.create(flat_triangle(0));
	Vector3 point, normal;
	EXPECT_FALSE(mesh.intersect_segment(Vector3(0.2f, 0.2f, 0), Vector3(0.2f, 0.2f, 0), point, normal));
}

TEST(TriangleMesh, FarHitsAreDropped) {
	TriangleMesh near_mesh, far_mesh;
	near_mesh.create(corners({ Vector3(-1e9f, -1e9f, 5e9f), Vector3(1e9f, -1e9f, 5e9f), Vector3(0, 1e9f, 5e9f) }));
	far_mesh.create(corners({ Vector3(-1e9f, -1e9f, 2e10f), Vector3(1e9f, -1e9f, 2e10f), Vector3(0, 1e9f, 2e10f) }));
	Vector3 point, normal;
	EXPECT_TRUE(near_mesh.intersect_segment(Vector3(0, 0, 0), Vector3(0, 0, 3e10f), point, normal));
	EXPECT_FALSE(far_mesh.intersect_segment(Vector3(0, 0, 0), Vector3(0, 0, 3e10f), point, normal));
}

TEST(TriangleMesh, CreateFailures) {
	struct Case {
		const char *name;
		Vector<Vector3> faces;
		Vector<int32_t> surfaces;
		const char *message;
	};
	Vector<int32_t> two;
	two.push_back(1);
	two.push_back(2);
	const Case cases[] = {
		{ "empty", Vector<Vector3>(), Vector<int32_t>(), "Condition \"!fc || ((fc % 3) != 0)\" is true." },
		{ "four positions", corners({ Vector3(), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0) }), Vector<int32_t>(), "Condition \"!fc || ((fc % 3) != 0)\" is true." },
		{ "surface count", flat_triangle(0), two, "Condition \"p_surface_indices.size() && p_surface_indices.size() != p_faces.size()\" is true." },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		TriangleMesh mesh;
		mesh.create(flat_triangle(3));
		ASSERT_TRUE(mesh.is_valid());
		CapturedErrors errors;
		mesh.create(c.faces, c.surfaces);
		const std::string text = errors.text();
		EXPECT_NE(text.find(c.message), std::string::npos) << text;
		EXPECT_FALSE(mesh.is_valid());
		// Queries on a mesh that is not valid report nothing.
		Vector3 point, normal;
		EXPECT_FALSE(mesh.intersect_ray(Vector3(0.2f, 0.2f, 5), Vector3(0, 0, -1), point, normal));
		EXPECT_EQ(mesh.get_faces().size(), 0);
		EXPECT_EQ(mesh.get_face_vertices().size(), 0);
		Vector<int32_t> untouched;
		untouched.push_back(42);
		mesh.get_indices(&untouched);
		ASSERT_EQ(untouched.size(), 1);
		EXPECT_EQ(untouched[0], 42);
	}
}

TEST(TriangleMesh, SurfaceIndices) {
	TriangleMesh mesh;
	Vector<Vector3> faces = flat_triangle(0);
	faces.append_array(flat_triangle(1));
	Vector<int32_t> surfaces;
	for (int32_t s : { 7, 8, 9, 10, 11, 12 }) {
		surfaces.push_back(s);
	}
	mesh.create(faces, surfaces);
	ASSERT_TRUE(mesh.is_valid());
	Vector3 point, normal;
	int32_t surface = -1;
	ASSERT_TRUE(mesh.intersect_ray(Vector3(0.2f, 0.2f, 5), Vector3(0, 0, -1), point, normal, &surface));
	EXPECT_EQ(surface, 8);
}

TEST(TriangleMesh, InsideConvexShape) {
	TriangleMesh mesh;
	Vector<Vector3> faces = flat_triangle(0);
	faces.append_array(flat_triangle(0.5f));
	mesh.create(faces);

	// The cube [-2, 2]³ by its six planes and eight corners.
	const Plane cube[6] = {
		Plane(Vector3(1, 0, 0), 2), Plane(Vector3(-1, 0, 0), 2),
		Plane(Vector3(0, 1, 0), 2), Plane(Vector3(0, -1, 0), 2),
		Plane(Vector3(0, 0, 1), 2), Plane(Vector3(0, 0, -1), 2)
	};
	Vector3 points[8];
	for (int i = 0; i < 8; i++) {
		points[i] = Vector3((i & 1) ? 2 : -2, (i & 2) ? 2 : -2, (i & 4) ? 2 : -2);
	}
	EXPECT_TRUE(mesh.inside_convex_shape(cube, 6, points, 8, Vector3(1, 1, 1)));
	// Scaled up the mesh pokes out of the cube.
	EXPECT_FALSE(mesh.inside_convex_shape(cube, 6, points, 8, Vector3(3, 1, 1)));
	// A negative scale mirrors it, still inside.
	EXPECT_TRUE(mesh.inside_convex_shape(cube, 6, points, 8, Vector3(-1, 1, -1)));
	// No points at all: false.
	EXPECT_FALSE(mesh.inside_convex_shape(cube, 6, points, 0, Vector3(1, 1, 1)));
	// No planes, points on both sides of every box: true.
	EXPECT_TRUE(mesh.inside_convex_shape(nullptr, 0, points, 8, Vector3(1, 1, 1)));
	// Points all beyond the boxes on one axis: false.
	const Vector3 far_points[2] = { Vector3(0, 0, 10), Vector3(1, 1, 11) };
	EXPECT_FALSE(mesh.inside_convex_shape(nullptr, 0, far_points, 2, Vector3(1, 1, 1)));

	TriangleMesh invalid;
	EXPECT_FALSE(invalid.inside_convex_shape(cube, 6, points, 8, Vector3(1, 1, 1)));
}

TEST(TriangleMesh, NaNCornersBuildSafely) {
	// NaN centres must not upset the median selection.
	const float nan = std::numeric_limits<float>::quiet_NaN();
	Vector<Vector3> faces;
	for (int i = 0; i < 40; i++) {
		const float x = (i % 3 == 0) ? nan : float(i);
		faces.append_array(corners({ Vector3(x, 0, 0), Vector3(x + 1, 0, 0), Vector3(x, 1, 0) }));
	}
	TriangleMesh mesh;
	mesh.create(faces);
	ASSERT_TRUE(mesh.is_valid());
	EXPECT_EQ(Access::bvh(mesh).size(), 79);
	Vector3 point, normal;
	int32_t face = -1;
	ASSERT_TRUE(mesh.intersect_segment(Vector3(4.2f, 0.2f, 1), Vector3(4.2f, 0.2f, -1), point, normal, nullptr, &face));
	EXPECT_EQ(face, 4);
}

// The tree must give the same closest hit as testing every face.
TEST(TriangleMesh, AgreesWithBruteForce) {
	std::mt19937 rng(777);
	std::uniform_real_distribution<float> coord(-10, 10);
	std::uniform_real_distribution<float> offset(-1, 1);
	Vector<Vector3> faces;
	for (int i = 0; i < 300; i++) {
		const Vector3 c(coord(rng), coord(rng), coord(rng));
		for (int j = 0; j < 3; j++) {
			faces.push_back(c + Vector3(offset(rng), offset(rng), offset(rng)));
		}
	}
	TriangleMesh mesh;
	mesh.create(faces);
	ASSERT_TRUE(mesh.is_valid());
	const Vector<TriangleMesh::BVH> &bvh = Access::bvh(mesh);
	ASSERT_EQ(bvh.size(), 2 * 300 - 1);
	EXPECT_LE(Access::max_depth(mesh), 10);
	// Every inner node's box holds its children's boxes (up to the rounding
	// of position + size).
	for (int64_t i = 300; i < bvh.size(); i++) {
		const AABB outer(bvh[i].aabb.position - Vector3(1e-5f, 1e-5f, 1e-5f), bvh[i].aabb.size + Vector3(2e-5f, 2e-5f, 2e-5f));
		EXPECT_TRUE(outer.encloses(bvh[bvh[i].left].aabb));
		EXPECT_TRUE(outer.encloses(bvh[bvh[i].right].aabb));
		EXPECT_LT(bvh[i].left, i);
		EXPECT_LT(bvh[i].right, i);
	}

	const Vector<Face3> welded = mesh.get_faces();
	int hits = 0;
	for (int q = 0; q < 200; q++) {
		const Vector3 from(coord(rng) * 2, coord(rng) * 2, coord(rng) * 2);
		const Vector3 to(coord(rng) * 2, coord(rng) * 2, coord(rng) * 2);
		const Vector3 n = (to - from).normalized();
		float best = 1e10f;
		int32_t best_face = -1;
		for (int64_t f = 0; f < welded.size(); f++) {
			Vector3 p;
			if (welded[f].intersects_segment(from, to, &p) && n.dot(p) < best) {
				best = n.dot(p);
				best_face = (int32_t)f;
			}
		}
		Vector3 point, normal;
		int32_t face = -1;
		const bool hit = mesh.intersect_segment(from, to, point, normal, nullptr, &face);
		EXPECT_EQ(hit, best_face >= 0) << q;
		if (hit && best_face >= 0) {
			hits++;
			EXPECT_EQ(n.dot(point), best) << q;
			EXPECT_LE(n.dot(normal), 0.0f);
		}
	}
	EXPECT_GT(hits, 10);
}

} // namespace

namespace {

// The four methods scripts call, through the class database.
Variant call_mesh(TriangleMesh *p_mesh, const char *p_method, std::initializer_list<Variant> p_arguments) {
	std::vector<const Variant *> pointers;
	for (const Variant &argument : p_arguments) {
		pointers.push_back(&argument);
	}
	MethodBind *bind = ClassDB::get_method("TriangleMesh", p_method);
	EXPECT_NE(bind, nullptr) << p_method;
	Callable::CallError error;
	return bind ? bind->call(p_mesh, pointers.data(), int(pointers.size()), error) : Variant();
}

TEST(TriangleMesh, ScriptMethods) {
	object_test_setup();
	ClassDB::register_class<TriangleMesh>();
	EXPECT_TRUE(ClassDB::is_parent_class("TriangleMesh", "RefCounted"));
	Ref<TriangleMesh> mesh(Object::cast_to<TriangleMesh>(ClassDB::instantiate("TriangleMesh")));
	ASSERT_TRUE(mesh.is_valid());

	EXPECT_EQ(Dictionary(call_mesh(mesh.ptr(), "intersect_ray", { Vector3(0.2f, 0.2f, 1), Vector3(0, 0, -1) })).size(), 0) << "not valid yet";
	CapturedErrors errors;
	EXPECT_FALSE(bool(call_mesh(mesh.ptr(), "create_from_faces", { corners({ Vector3(), Vector3(), Vector3(), Vector3() }) })));
	EXPECT_NE(errors.text().find("Condition \"!fc || ((fc % 3) != 0)\" is true."), std::string::npos);

	const Vector<Vector3> faces = flat_triangle(0);
	EXPECT_TRUE(bool(call_mesh(mesh.ptr(), "create_from_faces", { faces })));
	EXPECT_EQ(call_mesh(mesh.ptr(), "get_faces", {}), Variant(faces));

	const Dictionary hit = call_mesh(mesh.ptr(), "intersect_segment", { Vector3(0.2f, 0.2f, 1), Vector3(0.2f, 0.2f, -1) });
	ASSERT_EQ(hit.size(), 3);
	const Array keys = hit.keys();
	EXPECT_EQ(String(keys[0]), "position");
	EXPECT_EQ(String(keys[1]), "normal");
	EXPECT_EQ(String(keys[2]), "face_index");
	expect_near(Vector3(hit["position"]), Vector3(0.2f, 0.2f, 0));
	expect_near(Vector3(hit["normal"]), Vector3(0, 0, 1));
	EXPECT_EQ(int(hit["face_index"]), 0);

	const Dictionary ray = call_mesh(mesh.ptr(), "intersect_ray", { Vector3(0.2f, 0.2f, -1), Vector3(0, 0, 1) });
	expect_near(Vector3(ray["normal"]), Vector3(0, 0, -1));
	EXPECT_EQ(Dictionary(call_mesh(mesh.ptr(), "intersect_ray", { Vector3(5, 5, 1), Vector3(0, 0, -1) })).size(), 0) << "a miss";
}

} // namespace
