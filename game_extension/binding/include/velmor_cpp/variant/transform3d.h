#pragma once

// Plain data of the library: a basis and an origin, the engine's layout. A
// point maps to basis * point + origin. The default is the identity.

#include <velmor_cpp/variant/basis.h>

namespace velmor {

struct Transform3D {
	Basis basis;
	Vector3 origin;

	Transform3D() {}
	Transform3D(const Basis &p_basis, const Vector3 &p_origin) :
			basis(p_basis), origin(p_origin) {}

	bool operator==(const Transform3D &p_other) const { return basis == p_other.basis && origin == p_other.origin; }
	bool operator!=(const Transform3D &p_other) const { return !(*this == p_other); }
};

static_assert(sizeof(Transform3D) == 48);

} // namespace velmor
