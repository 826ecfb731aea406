#include <velmor_cpp/variant/plane.h>

#include <velmor_cpp/variant/string.h>
#include <velmor_cpp/variant/variant.h>

namespace velmor {

void Plane::normalize() {
	const real_t len = normal.length();
	if (len == 0) {
		*this = Plane(0, 0, 0, 0);
		return;
	}
	normal /= len;
	d /= len;
}

Plane Plane::normalized() const {
	Plane p = *this;
	p.normalize();
	return p;
}

Vector3 Plane::get_perpendicular_normal() const {
	// Set up once, under the language's thread-safe initialisation.
	static const Vector3 x_axis(1, 0, 0);
	static const Vector3 y_axis(0, 1, 0);

	Vector3 p = std::fabs(normal.dot(x_axis)) > 0.99f ? y_axis : x_axis;
	p -= normal * normal.dot(p);
	return p.normalized();
}

bool Plane::intersect_3(const Plane &p_plane_1, const Plane &p_plane_2, Vector3 *r_result) const {
	const Vector3 &normal0 = normal;
	const Vector3 &normal1 = p_plane_1.normal;
	const Vector3 &normal2 = p_plane_2.normal;

	const real_t denom = normal0.cross(normal1).dot(normal2);
	if (Math::is_zero_approx(denom)) {
		return false;
	}
	if (r_result != nullptr) {
		*r_result = ((normal1.cross(normal2) * d) +
							(normal2.cross(normal0) * p_plane_1.d) +
							(normal0.cross(normal1) * p_plane_2.d)) /
				denom;
	}
	return true;
}

bool Plane::intersects_ray(const Vector3 &p_from, const Vector3 &p_dir, Vector3 *r_intersection) const {
	const real_t den = normal.dot(p_dir);
	if (Math::is_zero_approx(den)) {
		return false;
	}
	const real_t dist = (normal.dot(p_from) - d) / den;
	if (dist > Math::CMP_EPSILON) {
		// The plane lies behind the ray's origin.
		return false;
	}
	*r_intersection = p_from + p_dir * -dist;
	return true;
}

bool Plane::intersects_segment(const Vector3 &p_begin, const Vector3 &p_end, Vector3 *r_intersection) const {
	const Vector3 segment = p_begin - p_end;
	const real_t den = normal.dot(segment);
	if (Math::is_zero_approx(den)) {
		return false;
	}
	const real_t dist = (normal.dot(p_begin) - d) / den;
	if (dist < -Math::CMP_EPSILON || dist > (1.0f + Math::CMP_EPSILON)) {
		return false;
	}
	*r_intersection = p_begin + segment * -dist;
	return true;
}

Variant Plane::intersect_3_variant(const Plane &p_plane_1, const Plane &p_plane_2) const {
	Vector3 result;
	if (intersect_3(p_plane_1, p_plane_2, &result)) {
		return Variant(result);
	}
	return Variant();
}

Variant Plane::intersects_ray_variant(const Vector3 &p_from, const Vector3 &p_dir) const {
	Vector3 result;
	if (intersects_ray(p_from, p_dir, &result)) {
		return Variant(result);
	}
	return Variant();
}

Variant Plane::intersects_segment_variant(const Vector3 &p_begin, const Vector3 &p_end) const {
	Vector3 result;
	if (intersects_segment(p_begin, p_end, &result)) {
		return Variant(result);
	}
	return Variant();
}

bool Plane::is_equal_approx(const Plane &p_plane) const {
	return normal.is_equal_approx(p_plane.normal) && Math::is_equal_approx(d, p_plane.d);
}

bool Plane::is_equal_approx_either_side(const Plane &p_plane) const {
	return (normal.is_equal_approx(p_plane.normal) && Math::is_equal_approx(d, p_plane.d)) || (normal.is_equal_approx(-p_plane.normal) && Math::is_equal_approx(d, -p_plane.d));
}

bool Plane::is_finite() const {
	return normal.is_finite() && Math::is_finite(d);
}

Plane::operator String() const {
	return "[N: " + String(normal) + ", D: " + String::num_real(d, false) + "]";
}

} // namespace velmor
