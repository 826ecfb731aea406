#include "variant_call_fuzzing.h"

#include "game_bind_signatures.h"

#include <velmor_cpp/variant/string_name.h>

#include <cstring>
#include <string>

namespace velmor_test {

namespace {

using velmor::Variant;

// Reads the input front to back; past its end every read is zero.
class InputReader {
	const uint8_t *_data;
	size_t _size;
	size_t _at = 0;

public:
	InputReader(const uint8_t *p_data, size_t p_size) :
			_data(p_data), _size(p_size) {}

	uint8_t byte() { return _at < _size ? _data[_at++] : 0; }
	template <typename T>
	T value() {
		uint8_t bytes[sizeof(T)] = {};
		for (uint8_t &b : bytes) {
			b = byte();
		}
		T result;
		std::memcpy(&result, bytes, sizeof(T));
		return result;
	}
	std::string text() {
		const size_t length = byte() % 16;
		std::string result;
		for (size_t i = 0; i < length; i++) {
			result.push_back(char(byte() | 0x20));
		}
		return result;
	}
};

Variant fuzzed_value(const VariantCallFuzzContext &p_context, InputReader &r_input) {
	switch (r_input.byte() % 18) {
		case 0:
			return Variant();
		case 1:
			return Variant(bool(r_input.byte() & 1));
		case 2:
			return Variant(r_input.value<int64_t>());
		case 3:
			return Variant(r_input.value<double>());
		case 4:
			return Variant(velmor::String(r_input.text().c_str()));
		case 5:
			return Variant(velmor::Vector2(r_input.value<float>(), r_input.value<float>()));
		case 6:
			return Variant(velmor::Rect2(r_input.value<float>(), r_input.value<float>(), r_input.value<float>(), r_input.value<float>()));
		case 7:
			return Variant(velmor::Color(r_input.value<float>(), r_input.value<float>(), r_input.value<float>(), r_input.value<float>()));
		case 8:
		case 9:
		case 10: {
			alignas(8) uint8_t bytes[24];
			make_object_variant(bytes, p_context.objects[r_input.byte() % 3]);
			Variant object(*reinterpret_cast<Variant *>(bytes));
			destroy_variant(bytes);
			return object;
		}
		case 11: {
			velmor::Array array;
			const int count = r_input.byte() % 4;
			for (int i = 0; i < count; i++) {
				array.push_back(Variant(r_input.value<int32_t>()));
			}
			return Variant(array);
		}
		case 12: {
			velmor::Dictionary dictionary;
			dictionary.set(Variant(velmor::String(r_input.text().c_str())), Variant(r_input.value<int32_t>()));
			return Variant(dictionary);
		}
		case 13: {
			velmor::PackedInt64Array array;
			array.push_back(r_input.value<int64_t>());
			return Variant(array);
		}
		case 14: {
			velmor::PackedInt32Array array;
			array.push_back(r_input.value<int32_t>());
			return Variant(array);
		}
		case 15: {
			velmor::PackedFloat32Array array;
			array.push_back(r_input.value<float>());
			return Variant(array);
		}
		case 16: {
			velmor::PackedVector2Array array;
			array.push_back(velmor::Vector2(r_input.value<float>(), r_input.value<float>()));
			return Variant(array);
		}
		default:
			return Variant(velmor::StringName(r_input.text().c_str()));
	}
}

} // namespace

VariantCallFuzzContext make_variant_call_fuzz_context() {
	VariantCallFuzzContext context;
	velmor::ClassDB::register_class<SignatureProbe>();
	const std::vector<velmor::MethodBind *> binds = bind_game_signatures();
	const ExtensionClassCopy *copy = extension_class("SignatureProbe");
	for (size_t i = 0; i < binds.size(); i++) {
		context.methods.push_back(copy->method("s" + std::to_string(i)));
		context.argument_counts.push_back(binds[i]->get_argument_count());
	}
	context.instance = extension_instance(new_engine_object("SignatureProbe"));
	context.objects[0] = new_engine_object("ImageTexture");
	context.objects[1] = new_engine_object("Node");
	context.objects[2] = new_engine_object("Resource");
	return context;
}

bool run_variant_call_input(const VariantCallFuzzContext &p_context, const uint8_t *p_data, size_t p_size) {
	InputReader input(p_data, p_size);
	const size_t signature = input.byte() % p_context.methods.size();
	const int count = input.byte() % 21;
	std::vector<Variant> values;
	std::vector<VLExtensionConstVariantPtr> pointers;
	values.reserve(size_t(count));
	for (int i = 0; i < count; i++) {
		values.push_back(fuzzed_value(p_context, input));
		pointers.push_back(values.back()._native_ptr());
	}

	const MethodCopy &method = *p_context.methods[signature];
	const int32_t needed = p_context.argument_counts[signature];
	const int calls_before = SignatureProbe::calls;
	VLExtensionCallError error = { 0, 0, 0 };
	Variant result;
	method.call(method.userdata, p_context.instance, pointers.data(), count, result._native_ptr(), &error);
	if (count < needed) {
		return error.error == VLEXTENSION_CALL_ERROR_TOO_FEW_ARGUMENTS && error.expected == needed && SignatureProbe::calls == calls_before && result.get_type() == Variant::NIL;
	}
	return error.error == VLEXTENSION_CALL_OK && SignatureProbe::calls == calls_before + 1;
}

} // namespace velmor_test
