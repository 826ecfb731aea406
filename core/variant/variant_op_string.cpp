#include "core/variant/variant_op.h"

#include "core/object/object.h"

namespace {

// A name takes part through its text (empty for the empty name).
inline const String &text_of(const String &p_text) {
	return p_text;
}

inline String text_of(const StringName &p_name) {
	return String(p_name);
}

// Shares the operand's handle.
template <typename T>
T payload_of(const Variant &p_v) {
	return p_v.operator T();
}

// Concatenation of texts: always a String, also for two names.
template <typename A, typename B>
struct EvalConcatText {
	static String calc(const A &p_a, const B &p_b) { return text_of(p_a) + text_of(p_b); }
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		r_ret = Variant(calc(payload_of<A>(p_left), payload_of<B>(p_right)));
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_ret) {
		*r_ret = Variant(calc(payload_of<A>(*p_left), payload_of<B>(*p_right)));
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_ret) {
		*static_cast<String *>(r_ret) = calc(*static_cast<const A *>(p_left), *static_cast<const B *>(p_right));
	}
	static Variant::Type get_return_type() { return Variant::STRING; }
};

// Formatting: the left text is the format, the right operand supplies the
// values (an Array its elements, anything else itself).
String format_text(const String &p_format, const Variant &p_values, bool &r_error) {
	r_error = false;
	if (p_values.get_type() == Variant::ARRAY) {
		const Array &values = *VariantInternal::get_array(&p_values);
		const int count = values.size();
		return p_format.sprintf(count ? Span<Variant>(&values[0], uint64_t(count)) : Span<Variant>(), &r_error);
	}
	return p_format.sprintf(Span<Variant>(&p_values, 1), &r_error);
}

// The value list of the full and validated forms: a freed object goes in as
// a null object.
inline Variant checked_values(const Variant &p_right) {
	if (p_right.get_type() == Variant::OBJECT) {
		return Variant(p_right.get_validated_object());
	}
	return p_right;
}

template <typename A, Variant::Type B>
struct EvalStringFormat {
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		bool error = false;
		r_ret = Variant(format_text(text_of(payload_of<A>(p_left)), checked_values(p_right), error));
		r_valid = !error;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_ret) {
		bool error = false;
		const String format = text_of(payload_of<A>(*p_left));
		const String text = format_text(format, checked_values(*p_right), error);
		if (error) {
			*r_ret = Variant(format);
			err_print_error("validated_evaluate", "core/variant/variant_op", __LINE__, "Method/function failed.", vformat("String formatting error: %s.", text));
			return;
		}
		*r_ret = Variant(text);
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_ret) {
		bool error = false;
		*static_cast<String *>(r_ret) = format_text(text_of(*static_cast<const A *>(p_left)), variant_from_bare<B>(p_right), error);
	}
	static Variant::Type get_return_type() { return Variant::STRING; }
};

template <Variant::Type B>
struct RegisterFormat {
	static void run() {
		register_operator_evaluator<EvalStringFormat<String, B>>(Variant::OP_MODULE, Variant::STRING, B);
		register_operator_evaluator<EvalStringFormat<StringName, B>>(Variant::OP_MODULE, Variant::STRING_NAME, B);
	}
};

// A in B: whether B's text holds A's text. find answers -1 for an empty
// needle, so the empty text is never found.
template <typename A, typename B>
struct EvalInString {
	static bool calc(const A &p_a, const B &p_b) { return text_of(p_b).find(text_of(p_a)) != -1; }
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		r_ret = Variant(calc(payload_of<A>(p_left), payload_of<B>(p_right)));
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_ret) {
		*VariantInternal::get_bool(r_ret) = calc(payload_of<A>(*p_left), payload_of<B>(*p_right));
	}
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_ret) {
		*static_cast<bool *>(r_ret) = calc(*static_cast<const A *>(p_left), *static_cast<const B *>(p_right));
	}
	static Variant::Type get_return_type() { return Variant::BOOL; }
};

// A in an object: whether the object answers a property of that name. The
// read may run a getter; its value is dropped.
template <typename A>
struct EvalInObject {
	static bool has_property(const Object *p_object, const A &p_name) {
		bool valid = false;
		p_object->get(StringName(text_of(p_name)), &valid);
		return valid;
	}
	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid) {
		const Object *object = p_right.get_validated_object();
		if (!object) {
			r_ret = Variant(String("Invalid base object for 'in'"));
			r_valid = false;
			return;
		}
		r_ret = Variant(has_property(object, payload_of<A>(p_left)));
		r_valid = true;
	}
	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_ret) {
		const Object *object = p_right->get_validated_object();
		if (!object) {
			*VariantInternal::get_bool(r_ret) = false;
			err_print_error("validated_evaluate", "core/variant/variant_op", __LINE__, "Method/function failed.", "Invalid base object for 'in'.");
			return;
		}
		*VariantInternal::get_bool(r_ret) = has_property(object, payload_of<A>(*p_left));
	}
	// Trusts the caller's pointer; a null one holds no properties.
	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_ret) {
		const Object *object = *static_cast<Object *const *>(p_right);
		*static_cast<bool *>(r_ret) = object && has_property(object, *static_cast<const A *>(p_left));
	}
	static Variant::Type get_return_type() { return Variant::BOOL; }
};

template <typename A, typename B>
void register_text_pair(Variant::Type p_a, Variant::Type p_b) {
	register_operator_evaluator<EvalConcatText<A, B>>(Variant::OP_ADD, p_a, p_b);
	register_operator_evaluator<EvalInString<A, B>>(Variant::OP_IN, p_a, p_b);
}

} //namespace

void register_string_operators() {
	register_text_pair<String, String>(Variant::STRING, Variant::STRING);
	register_text_pair<String, StringName>(Variant::STRING, Variant::STRING_NAME);
	register_text_pair<StringName, String>(Variant::STRING_NAME, Variant::STRING);
	register_text_pair<StringName, StringName>(Variant::STRING_NAME, Variant::STRING_NAME);

	for_each_type<RegisterFormat>();

	register_operator_evaluator<EvalInObject<String>>(Variant::OP_IN, Variant::STRING, Variant::OBJECT);
	register_operator_evaluator<EvalInObject<StringName>>(Variant::OP_IN, Variant::STRING_NAME, Variant::OBJECT);
}
