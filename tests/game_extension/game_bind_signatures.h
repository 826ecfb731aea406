#pragma once

// The 66 signatures the game's classes bind, as a list: each row names its
// bind kind (t, tc, tr, trc, trs) and its types, the result first for the
// kinds with one. SignatureProbe binds a member (or, for trs, a static
// function) of every signature, so that tests and the fuzz target can call
// each through the engine's entries.

#include "class_fixture.h"

#include <velmor_cpp/classes/texture2d.h>
#include <velmor_cpp/core/method_bind.h>

#include <cstdint>
#include <vector>

namespace velmor_test {

// Types named without their namespace in the list below.
using velmor::Array;
using velmor::Color;
using velmor::Dictionary;
using velmor::Object;
using velmor::PackedByteArray;
using velmor::PackedFloat32Array;
using velmor::PackedFloat64Array;
using velmor::PackedInt32Array;
using velmor::PackedInt64Array;
using velmor::PackedVector2Array;
using velmor::Rect2;
using velmor::Ref;
using velmor::String;
using velmor::Texture2D;
using velmor::Vector2;

#define VELMOR_GAME_BIND_SIGNATURES(m_t, m_tc, m_tr, m_trc, m_trs) \
	m_t() \
	m_t(PackedInt64Array const &, PackedInt32Array const &, PackedFloat64Array const &) \
	m_t(Ref<Texture2D> const &, Dictionary const &, int, Vector2 const &, double, Rect2 const &, double, double) \
	m_t(Array const &, Array const &, Dictionary const &, int, double, double) \
	m_t(Array const &, Array const &, PackedVector2Array const &, int, Vector2 const &, double, double, double, int, double, double, bool) \
	m_t(bool) \
	m_t(bool, Color const &, double, double, String const &) \
	m_t(double) \
	m_t(double, double, double, long long, bool, bool, int, double, double, bool) \
	m_t(int) \
	m_t(int, Dictionary const &) \
	m_t(int, Ref<Texture2D> const &, Array const &, PackedVector2Array const &, Vector2 const &, int, double, int, double, double, bool, bool) \
	m_t(int, Array const &, Array const &, double, double) \
	m_t(int, double, bool) \
	m_t(int, double, double, double) \
	m_t(int, double, double, double, double) \
	m_t(int, double, double, double, double, double, double, double) \
	m_t(int, double, int) \
	m_t(int, double, long long) \
	m_t(int, int) \
	m_t(int, int, Object*, Object*, Object*, Object*, bool, int) \
	m_t(int, int, Object*, Object*, int) \
	m_t(int, int, Vector2 const &, double, double, double, bool) \
	m_t(int, int, int, Object*, bool) \
	m_t(long long) \
	m_t(long long, Object*) \
	m_tc(Object*) \
	m_tr(PackedInt64Array, Object*, Dictionary const &, PackedVector2Array const &, double, Rect2 const &, double, double, double, long long, Vector2 const &, double, double, double, double, bool) \
	m_tr(PackedInt64Array, Object*, double, Rect2 const &, double, double, double, bool, double, long long, PackedInt64Array const &) \
	m_tr(PackedFloat32Array, Object*, Array const &, Array const &, PackedInt32Array const &, int, double, double, PackedFloat32Array const &) \
	m_tr(PackedFloat32Array, Array const &, Array const &, PackedInt32Array const &, int, double, double, PackedFloat32Array const &) \
	m_tr(PackedFloat64Array, double, double, long long) \
	m_tr(PackedVector2Array, double) \
	m_tr(Array, Object*, double, Rect2 const &, double, double, double, double, long long, Vector2 const &, double, PackedInt64Array const &, PackedInt64Array const &) \
	m_tr(Array, PackedByteArray const &, double) \
	m_tr(Array, double, Rect2 const &, double, long long) \
	m_tr(bool, int, double, double, double, double) \
	m_tr(int, Object*, double, Vector2 const &, Vector2 const &, double, double, double, long long, Vector2 const &, double, double, PackedInt64Array const &) \
	m_tr(int, PackedInt64Array const &, PackedInt32Array const &, PackedFloat32Array const &) \
	m_tr(int, Ref<Texture2D> const &, Array const &, PackedVector2Array const &, Vector2 const &, int, double, int, double, double, Object*, Ref<Texture2D> const &, Dictionary const &) \
	m_tr(int, long long) \
	m_tr(long long) \
	m_trc(Dictionary) \
	m_trc(PackedInt32Array, int) \
	m_trc(PackedInt64Array, double, double, long long) \
	m_trc(PackedFloat32Array) \
	m_trc(PackedFloat64Array) \
	m_trc(PackedFloat64Array, int) \
	m_trc(PackedFloat64Array, int, long long, long long) \
	m_trc(PackedVector2Array, double) \
	m_trc(Array) \
	m_trc(Vector2, int) \
	m_trc(Vector2, int, double) \
	m_trc(Vector2, int, int) \
	m_trc(bool, int) \
	m_trc(bool, long long) \
	m_trc(double) \
	m_trc(double, int) \
	m_trc(double, int, double) \
	m_trc(double, int, int) \
	m_trc(int) \
	m_trc(int, int) \
	m_trc(int, long long) \
	m_trc(long long) \
	m_trc(long long, int) \
	m_trs(double, double)

// Every bound member counts its calls; results are default values.
class SignatureProbe : public velmor::RefCounted {
	VELMOR_CLASS(SignatureProbe, velmor::RefCounted)

public:
	static inline int calls = 0;

	template <typename... P>
	void record(P...) { calls++; }
	template <typename... P>
	void record_const(P...) const { calls++; }
	template <typename R, typename... P>
	R produce(P...) {
		calls++;
		return R();
	}
	template <typename R, typename... P>
	R produce_const(P...) const {
		calls++;
		return R();
	}
	template <typename R, typename... P>
	static R produce_static(P...) {
		calls++;
		return R();
	}
};

// Binds one method per signature, named "s0" to "s65" in list order;
// SignatureProbe must be registered. Returns the binds.
std::vector<velmor::MethodBind *> bind_game_signatures();

} // namespace velmor_test
