#include "core/variant/variant.h"

// The engine's wording for failed dynamic calls.

namespace {

String type_name_of_code(int32_t p_type) {
	return Variant::get_type_name(Variant::Type(p_type));
}

} // namespace

String Variant::get_call_error_text(Object *p_base, const StringName &p_method, const Variant **p_argptrs, int p_argcount, const Callable::CallError &ce) {
	String err_text;

	switch (ce.error) {
		case Callable::CallError::CALL_OK:
			return "Call OK";
		case Callable::CallError::CALL_ERROR_INVALID_METHOD:
			err_text = "Method not found";
			break;
		case Callable::CallError::CALL_ERROR_INVALID_ARGUMENT: {
			// The callee counted the same argument list, so the index should
			// name one of the given arguments; a record that does not is
			// never read past the list.
			const bool known = p_argptrs != nullptr && ce.argument >= 0 && ce.argument < p_argcount;
			const String from = known ? get_type_name(p_argptrs[ce.argument]->get_type()) : String("[missing argptr, type unknown]");
			err_text = "Cannot convert argument " + itos(ce.argument + 1) + " from " + from + " to " + type_name_of_code(ce.expected);
		} break;
		case Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS:
		case Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS:
			err_text = "Method expected " + itos(ce.expected) + " argument(s), but called with " + itos(p_argcount);
			break;
		case Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL:
			err_text = "Instance is null";
			break;
		case Callable::CallError::CALL_ERROR_METHOD_NOT_CONST:
			err_text = "Method not const in const instance";
			break;
		default:
			break;
	}

	const String base = p_base ? _call_error_base_text(p_base) : String();
	return "'" + base + String(p_method) + "': " + err_text;
}

String Variant::get_call_error_text(const StringName &p_method, const Variant **p_argptrs, int p_argcount, const Callable::CallError &ce) {
	return get_call_error_text(nullptr, p_method, p_argptrs, p_argcount, ce);
}

void Variant::_variant_call_error(const String &p_method, Callable::CallError &error) {
	switch (error.error) {
		case Callable::CallError::CALL_ERROR_INVALID_ARGUMENT: {
			// Counted from 0 here, unlike the call-error text.
			const String err = "Invalid type for argument #" + itos(error.argument) + ", expected '" + type_name_of_code(error.expected) + "'.";
			ERR_PRINT(err.utf8().get_data());
		} break;
		case Callable::CallError::CALL_ERROR_INVALID_METHOD: {
			const String err = "Invalid method '" + p_method + "' for type '" + get_type_name(type) + "'.";
			ERR_PRINT(err.utf8().get_data());
		} break;
		case Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS: {
			const String err = "Too many arguments for method '" + p_method + "'";
			ERR_PRINT(err.utf8().get_data());
		} break;
		default:
			break;
	}
}
