// The engine core's side of the comparison of the library's math with the
// engine's.

#include "math_operation_list.h"

#include "core/math/basis.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/transform_2d.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"

namespace velmor_test {

namespace {

struct EngineMath {
	typedef ::Vector2 Vector2;
	typedef ::Vector3 Vector3;
	typedef ::Vector4 Vector4;
	typedef ::Quaternion Quaternion;
	typedef ::Plane Plane;
	typedef ::Basis Basis;
	typedef ::Transform2D Transform2D;
	typedef ::Projection Projection;

	static EulerOrder euler_order(int p_order) { return EulerOrder(p_order); }
	static Projection::Planes plane(int p_plane) { return Projection::Planes(p_plane); }
	static void rotate_sh(const Basis &p_basis, float *r_values) { p_basis.rotate_spherical_harmonics(r_values); }
};

} // namespace

const std::vector<MathOperation> &engine_math_operations() {
	static const std::vector<MathOperation> operations = MathOperationList<EngineMath>::list();
	return operations;
}

} // namespace velmor_test
