// The library's math against the engine core's: the operations that the
// library computes as the engine does give the same bits on the same inputs.

#include "math_operation_list.h"

#include <velmor_cpp/variant/basis.h>
#include <velmor_cpp/variant/plane.h>
#include <velmor_cpp/variant/projection.h>
#include <velmor_cpp/variant/quaternion.h>
#include <velmor_cpp/variant/transform2d.h>
#include <velmor_cpp/variant/vector2.h>
#include <velmor_cpp/variant/vector3.h>
#include <velmor_cpp/variant/vector4.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace velmor_test {
namespace {

struct LibraryMath {
	typedef velmor::Vector2 Vector2;
	typedef velmor::Vector3 Vector3;
	typedef velmor::Vector4 Vector4;
	typedef velmor::Quaternion Quaternion;
	typedef velmor::Plane Plane;
	typedef velmor::Basis Basis;
	typedef velmor::Transform2D Transform2D;
	typedef velmor::Projection Projection;

	static int euler_order(int p_order) { return p_order; }
	static Projection::Planes plane(int p_plane) { return static_cast<Projection::Planes>(p_plane); }
	static void rotate_sh(const Basis &p_basis, float *r_values) { p_basis.rotate_sh_coefficients(r_values); }
};

// Inputs in [-2, 2) from a fixed generator seeded by the operation's name,
// so that a failure repeats.
class Inputs {
	uint32_t _state = 2166136261u;

public:
	explicit Inputs(const char *p_name) {
		for (const char *c = p_name; *c != '\0'; c++) {
			_state = (_state ^ uint8_t(*c)) * 16777619u;
		}
	}
	float next() {
		_state = _state * 1664525u + 1013904223u;
		return float(_state >> 8) / float(1 << 24) * 4.0f - 2.0f;
	}
};

bool same_bits(float p_a, float p_b) {
	return (std::isnan(p_a) && std::isnan(p_b)) || std::memcmp(&p_a, &p_b, sizeof(float)) == 0;
}

TEST(LibraryMathAgreesWithTheEngine, SameBitsForTheSameInputs) {
	const std::vector<MathOperation> library = MathOperationList<LibraryMath>::list();
	const std::vector<MathOperation> &engine = engine_math_operations();
	ASSERT_EQ(library.size(), engine.size());
	for (size_t n = 0; n < library.size(); n++) {
		const MathOperation &operation = library[n];
		const MathOperation &reference = engine[n];
		ASSERT_STREQ(operation.name, reference.name);
		Inputs generator(operation.name);
		for (int round = 0; round < 200; round++) {
			float inputs[32];
			for (int i = 0; i < operation.inputs; i++) {
				inputs[i] = generator.next();
			}
			float expected[32];
			float actual[32];
			reference.run(inputs, expected);
			operation.run(inputs, actual);
			for (int i = 0; i < operation.outputs; i++) {
				ASSERT_TRUE(same_bits(actual[i], expected[i])) << operation.name << " round " << round << " output " << i << ": " << actual[i] << " against the engine's " << expected[i];
			}
		}
	}
}

} // namespace
} // namespace velmor_test
