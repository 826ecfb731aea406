#pragma once

// A loaded library at the scene level with the engine's class tree, and the
// small library classes the tests register: Probe (a class whose bound
// members record what reached them), ProbeChild (derived from Probe) and
// Unlisted (declared, never registered).

#include "engine_classes.h"
#include "library_fixture.h"

#include <velmor_cpp/classes/object.h>
#include <velmor_cpp/classes/ref.h>
#include <velmor_cpp/classes/ref_counted.h>
#include <velmor_cpp/classes/texture2d.h>
#include <velmor_cpp/core/class_callbacks.h>
#include <velmor_cpp/core/class_db.h>
#include <velmor_cpp/core/method_bind.h>
#include <velmor_cpp/variant/array.h>
#include <velmor_cpp/variant/color.h>
#include <velmor_cpp/variant/dictionary.h>
#include <velmor_cpp/variant/packed_arrays.h>
#include <velmor_cpp/variant/rect2.h>
#include <velmor_cpp/variant/string.h>
#include <velmor_cpp/variant/variant.h>
#include <velmor_cpp/variant/vector2.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmor_test {

// What the last bound call received.
struct ProbeRecord {
	int calls = 0;
	int int_value = 0;
	int second_int = 0;
	long long long_value = 0;
	double double_value = 0;
	bool bool_value = false;
	velmor::Object *object = reinterpret_cast<velmor::Object *>(1);
	velmor::Texture2D *texture = reinterpret_cast<velmor::Texture2D *>(1);
	// The engine object's reference count seen inside the call.
	int texture_references = -1;
	std::string text;
};

extern ProbeRecord probe_record;

class Probe : public velmor::RefCounted {
	VELMOR_CLASS(Probe, velmor::RefCounted)

public:
	int destroyed_marker = 0;

	void nothing() { probe_record.calls++; }
	void take_int(int p_value) {
		probe_record.calls++;
		probe_record.int_value = p_value;
	}
	void take_two(int p_first, int p_second) {
		probe_record.calls++;
		probe_record.int_value = p_first;
		probe_record.second_int = p_second;
	}
	void take_bool(bool p_value) {
		probe_record.calls++;
		probe_record.bool_value = p_value;
	}
	void take_long(long long p_value) {
		probe_record.calls++;
		probe_record.long_value = p_value;
	}
	void take_object(velmor::Object *p_object) {
		probe_record.calls++;
		probe_record.object = p_object;
	}
	void take_texture(const velmor::Ref<velmor::Texture2D> &p_texture) {
		probe_record.calls++;
		probe_record.texture = p_texture.ptr();
		probe_record.texture_references = p_texture.is_valid() ? reference_count(p_texture->_get_owner()) : -1;
	}
	void look(const velmor::Vector2 &p_at, const velmor::Rect2 &p_area, const velmor::Color &p_tint, const velmor::String &p_text) const {
		probe_record.calls++;
		probe_record.double_value = double(p_at.x + p_area.size.y + p_tint.a);
		probe_record.text = p_text.utf8().get_data();
	}
	int add(int p_a, double p_b) const { return p_a + int(p_b); }
	int minus_one() const { return -1; }
	long long wide() { return (1LL << 40) + 3; }
	bool truth() const { return true; }
	double half(int p_value) const { return p_value / 2.0; }
	velmor::Vector2 point(int p_x, int p_y) const { return velmor::Vector2(float(p_x), float(p_y)); }
	velmor::PackedInt64Array reversed(const velmor::PackedInt64Array &p_values) {
		velmor::PackedInt64Array result;
		for (int64_t i = p_values.size() - 1; i >= 0; i--) {
			result.push_back(p_values[i]);
		}
		return result;
	}
	velmor::Dictionary labelled(const velmor::String &p_key, double p_value) const {
		velmor::Dictionary result;
		result[p_key] = p_value;
		return result;
	}
	static double twice(double p_value) { return p_value * 2; }
	// Overridden in ProbeChild: a bind of the base member reaches it.
	virtual int which() const { return 1; }
};

class ProbeChild : public Probe {
	VELMOR_CLASS(ProbeChild, Probe)

public:
	int which() const override { return 2; }
};

class Unlisted : public velmor::RefCounted {
	VELMOR_CLASS(Unlisted, velmor::RefCounted)

public:
	void nothing() {}
};

// Registers and binds the method under the class's name; the bind or null.
template <typename M>
velmor::MethodBind *bind_probe_method(const velmor::MethodDecl &p_decl, M p_method, std::vector<velmor::Variant> p_defaults = {}) {
	std::vector<const velmor::Variant *> pointers;
	for (const velmor::Variant &value : p_defaults) {
		pointers.push_back(&value);
	}
	return velmor::ClassDB::bind_methodfi(velmor::METHOD_FLAGS_DEFAULT, velmor::create_method_bind(p_method), p_decl, pointers.data(), uint32_t(pointers.size()));
}

// The library loaded and raised to the scene level, Probe registered.
class ClassTest : public LoadedLibraryTest {
protected:
	void SetUp() override;
	void TearDown() override;

	// A new engine object of the Probe class and its library instance.
	void *make_probe(void **r_instance = nullptr);

	// The Variant call of the registered method, as the engine makes it.
	velmor::Variant call(const std::string &p_class, const std::string &p_method, void *p_instance, const std::vector<velmor::Variant> &p_arguments, VLExtensionCallError &r_error, int64_t p_count = -1);
	velmor::Variant call(const std::string &p_method, void *p_instance, const std::vector<velmor::Variant> &p_arguments);
	// The pointer call of the registered method.
	void ptrcall(const std::string &p_method, void *p_instance, const std::vector<const void *> &p_arguments, void *r_result);

	std::vector<Report> library_reports() const;
};

} // namespace velmor_test
