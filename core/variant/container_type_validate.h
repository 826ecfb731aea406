#pragma once

#include "core/object/script_language.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"

// An element type as other code exchanges it: a builtin type, and for
// objects the required class and script.
struct ContainerType {
	Variant::Type builtin_type = Variant::NIL;
	StringName class_name;
	Ref<Script> script;
};

// The element rule of a typed container: decides whether a value may enter,
// converts it under the strict conversion rules where allowed, and checks
// the class and script of objects. Every refusal is reported.
struct ContainerTypeValidate {
	Variant::Type type = Variant::NIL;
	StringName class_name;
	Ref<Script> script;
	// The container kind named in messages.
	const char *where = "container";

	// Accepts (possibly converting r_variant in place) or reports and
	// refuses. p_operation names what the caller does, for the message.
	bool validate(Variant &r_variant, const char *p_operation = "use") const;
	// The object part of validate, for an OBJECT value against an OBJECT rule.
	bool validate_object(const Variant &p_variant, const char *p_operation = "use") const;
	// Whether every value p_other admits is admitted here unconverted.
	bool can_reference(const ContainerTypeValidate &p_other) const;

	// Rules are equal when type, class and script are; the label is ignored.
	bool operator==(const ContainerTypeValidate &p_other) const {
		return type == p_other.type && class_name == p_other.class_name && script == p_other.script;
	}
	bool operator!=(const ContainerTypeValidate &p_other) const { return !(*this == p_other); }

private:
	// The reports carry these functions' names.
	bool _internal_validate(Variant &r_variant, const char *p_operation) const;
	bool _internal_validate_object(const Variant &p_variant, const char *p_operation) const;
};
