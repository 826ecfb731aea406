#pragma once

// The overridable-virtual macros: an engine class declares, for each method
// that a script or a native extension class may implement, a virtual of a
// fixed name (starting with an underscore) and signature. The declaration
// generates the dispatch function that the class's own code calls, a query,
// the virtual's description and a per-object cache slot.
//
// Usage (the signature is a function type; names and argument names are
// the class's own):
//
//     #include "core/object/vlvirtual.h"
//
//     class Panel : public Resource {
//         VLCLASS(Panel, Resource);
//
//     protected:
//         VLVIRTUAL_C_REQUIRED(_draw, void(RID, const Rect2 &));
//         VLVIRTUAL_C(_get_minimum_size, Vector2());
//
//     public:
//         void draw(RID p_item, const Rect2 &p_rect) const { _vlvirtual__draw_call(p_item, p_rect); }
//         Vector2 get_minimum_size() const {
//             Vector2 size; // the fallback when nothing implements it
//             _vlvirtual__get_minimum_size_call(size);
//             return size;
//         }
//     };
//
// The four forms: VLVIRTUAL (may be implemented), VLVIRTUAL_REQUIRED (a
// missing implementation is reported once per process), and the _C forms of
// both, whose dispatch function may be called from const methods.
// VLVIRTUAL_OLDER_FORM(m_name, m_form, signature) declares an earlier
// signature of a virtual, tried through the extension only (see below).
//
// Generated members, for a virtual named _draw:
//   bool _vlvirtual__draw_call(args..., [R &r_ret])  true when an
//        implementation ran (r_ret then holds its result); false leaves
//        r_ret as it was.
//   bool _vlvirtual__draw_overridden() const  whether a script method or an
//        extension implementation exists; never reports.
//   static MethodInfo _vlvirtual__draw_method_info()  the description
//        whose signature hash finds the extension implementation.
//   uintptr_t _vlvirtual__draw_cache  the object's resolved implementation:
//        0 not asked yet, all bits set none.
//
// Dispatch: the object's script instance first, by name (an error code
// other than CALL_OK means "not implemented here"); then the object's
// extension class, resolved once per object by name and signature hash and
// cached in the slot; then nothing. Objects without a script instance or an
// extension never build a description.
//
// Threads: the dispatch runs on the calling thread and takes no lock; two
// threads resolving one slot store the same answer.

#include "core/object/method_info.h"
#include "core/object/object.h"
#include "core/object/script_language.h"
#include "core/variant/bound_type_info.h"
#include "core/variant/typed_array.h"

#include <atomic>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

// What "no implementation" looks like in a cache slot.
inline constexpr uintptr_t VLVIRTUAL_NONE = ~uintptr_t(0);

// The calling form of an extension implementation resolved without call
// data: (extension instance, argument pointers, result pointer).
typedef void (*VLVirtualPtrCall)(void *p_instance, const void *const *p_args, void *r_ret);

// One argument or result in the pointer-call form that extension
// implementations receive: an encoded copy, and the pointer to hand over.
template <typename T, typename = void>
struct VLVirtualPtrValue {
	using Bound = BoundType<std::remove_cvref_t<T>>;
	using Storage = typename Bound::PtrEncoding;

	static Storage encode(const std::remove_cvref_t<T> &p_value) {
		Storage storage{};
		Bound::to_ptr(&storage, p_value);
		return storage;
	}
	static const void *address(const Storage &p_storage) { return &p_storage; }
	static std::remove_cvref_t<T> decode(const Storage &p_storage) { return Bound::from_ptr(&p_storage); }
};

// Native addresses travel as themselves.
template <typename T>
struct VLVirtualPtrValue<T, std::enable_if_t<BoundType<std::remove_cvref_t<T>>::PTR_IS_ADDRESS>> {
	using Storage = typename BoundType<std::remove_cvref_t<T>>::PtrEncoding;

	static Storage encode(const std::remove_cvref_t<T> &p_value) { return p_value.data; }
	static const void *address(const Storage &p_storage) { return p_storage; }
	static std::remove_cvref_t<T> decode(const Storage &p_storage) { return std::remove_cvref_t<T>(p_storage); }
};

// Everything of one declaration that does not depend on the object: its
// static names, its reported flag and its description. D is the
// declaration record the macros generate; S its signature.
template <typename D, typename S = typename D::Signature>
struct VLVirtualDispatch;

// The parts shared by every signature.
struct VLVirtualDispatchBase {
	// Resolves the object's slot for the declaration, once.
	static void resolve(const Object *p_object, uintptr_t &r_slot, const StringName &p_name, const MethodInfo &p_info, bool p_older_form) {
		p_object->_init_virtual_method_pointer(p_info.get_signature_hash(), &r_slot, p_name, p_older_form);
	}

	// The report of a required virtual nobody implements: the first time in
	// the process for that declaration only.
	static void report_missing(const Object *p_object, std::atomic<bool> &r_reported, const char *p_virtual, const char *p_function, const char *p_file, int p_line) {
		if (r_reported.exchange(true)) {
			return;
		}
		err_print_error(p_function, p_file, p_line, "Required virtual method " + String(p_object->get_class_name()) + "::" + String(p_virtual) + " must be overridden before calling.", false, ERROR_TYPE_ERROR);
	}

	// Runs the script's method of that name; true when it ran.
	static bool call_script(Object *p_object, const StringName &p_name, const Variant **p_args, int p_count, Variant &r_result) {
		ScriptInstance *script = p_object->get_script_instance();
		if (script == nullptr) {
			return false;
		}
		Callable::CallError error;
		r_result = script->call_method(p_name, p_count > 0 ? p_args : nullptr, p_count, error);
		return error.error == Callable::CallError::CALL_OK;
	}

	// Calls the resolved implementation with pointer-form arguments.
	static void call_extension(const Object *p_object, const StringName &p_name, uintptr_t p_slot, const void *const *p_args, void *r_ret) {
		const ObjectVLExtension *extension = p_object->_get_extension();
		void *instance = p_object->_get_extension_instance();
		if (extension->call_virtual_with_data != nullptr) {
			extension->call_virtual_with_data(instance, &p_name, reinterpret_cast<void *>(p_slot), p_args, r_ret);
		} else {
			reinterpret_cast<VLVirtualPtrCall>(p_slot)(instance, p_args, r_ret);
		}
	}

	static bool script_has(const Object *p_object, const StringName &p_name) {
		const ScriptInstance *script = p_object->get_script_instance();
		return script != nullptr && script->has_method(p_name);
	}
};

template <typename D, typename R, typename... A>
struct VLVirtualDispatch<D, R(A...)> : VLVirtualDispatchBase {
	static constexpr bool HAS_RESULT = !std::is_void_v<R>;
	static constexpr size_t COUNT = sizeof...(A);
	using Result = std::conditional_t<HAS_RESULT, std::remove_cvref_t<R>, char>;

	static MethodInfo method_info() {
		MethodInfo info;
		info.name = D::NAME;
		info.flags = uint32_t(METHOD_FLAG_VIRTUAL) | (D::IS_CONST ? uint32_t(METHOD_FLAG_CONST) : 0u) | (D::REQUIRED ? uint32_t(METHOD_FLAG_VIRTUAL_REQUIRED) : 0u);
		if constexpr (HAS_RESULT) {
			info.return_value = GetTypeInfo<R>::get_class_info();
			info.return_value_metadata = bound_type_metadata<R>();
		}
		if constexpr (COUNT > 0) {
			info.template set_argument_types<A...>();
		}
		return info;
	}

	// The shared body of the current and older forms; r_ret is ignored
	// without a result.
	static bool call(Object *p_object, uintptr_t &r_slot, A... p_args, Result &r_ret) {
		const StringName &name = D::call_name();

		if (!D::OLDER_FORM && p_object->get_script_instance() != nullptr) {
			const Variant values[COUNT + 1] = { BoundType<std::remove_cvref_t<A>>::to_variant(p_args)..., Variant() };
			const Variant *pointers[COUNT + 1];
			for (size_t i = 0; i < COUNT; i++) {
				pointers[i] = &values[i];
			}
			Variant result;
			if (call_script(p_object, name, pointers, int(COUNT), result)) {
				if constexpr (HAS_RESULT) {
					r_ret = BoundType<Result>::from_variant(result);
				}
				return true;
			}
		}

		if (p_object->_get_extension() != nullptr) {
			if (r_slot == 0) {
				resolve(p_object, r_slot, name, method_info(), D::OLDER_FORM);
			}
			if (r_slot != VLVIRTUAL_NONE) {
				_call_resolved(p_object, name, r_slot, r_ret, std::index_sequence_for<A...>(), p_args...);
				return true;
			}
		}

		if constexpr (D::REQUIRED) {
			report_missing(p_object, D::reported, D::NAME, D::CALL_FUNCTION, D::SOURCE_FILE, D::SOURCE_LINE);
		}
		return false;
	}

	static bool overridden(const Object *p_object, uintptr_t &r_slot) {
		const StringName &name = D::query_name();
		if (script_has(p_object, name)) {
			return true;
		}
		if (p_object->_get_extension() == nullptr) {
			return false;
		}
		if (r_slot == 0) {
			resolve(p_object, r_slot, name, method_info(), false);
		}
		return r_slot != VLVIRTUAL_NONE;
	}

private:
	template <size_t... I>
	static void _call_resolved(const Object *p_object, const StringName &p_name, uintptr_t p_slot, Result &r_ret, std::index_sequence<I...>, A... p_args) {
		// Encoded copies live until the call returns; a handle among them
		// holds its reference for that long.
		[[maybe_unused]] const std::tuple<typename VLVirtualPtrValue<A>::Storage...> encoded(VLVirtualPtrValue<A>::encode(p_args)...);
		const void *pointers[COUNT + 1] = { VLVirtualPtrValue<A>::address(std::get<I>(encoded))..., nullptr };
		if constexpr (HAS_RESULT) {
			typename VLVirtualPtrValue<Result>::Storage slot{};
			call_extension(p_object, p_name, p_slot, COUNT > 0 ? pointers : nullptr, &slot);
			r_ret = VLVirtualPtrValue<Result>::decode(slot);
		} else {
			(void)r_ret;
			call_extension(p_object, p_name, p_slot, COUNT > 0 ? pointers : nullptr, nullptr);
		}
	}
};

// Calls the dispatch with a throw-away result for virtuals without one.
template <typename Dispatch, typename... P>
bool vlvirtual_call(Object *p_object, uintptr_t &r_slot, P &&...p_args) {
	if constexpr (Dispatch::HAS_RESULT) {
		return Dispatch::call(p_object, r_slot, std::forward<P>(p_args)...);
	} else {
		char none = 0;
		return Dispatch::call(p_object, r_slot, std::forward<P>(p_args)..., none);
	}
}

// The declaration record: name, signature, flags and the place of the
// declaration (for the report), and the per-process static state. The
// signature comes last, as the variadic part, because its argument list
// holds commas.
#define VLVIRTUAL_RECORD_(m_record, m_name, m_const, m_required, m_older_form, m_function, ...) \
	struct m_record {                                                                            \
		using Signature = __VA_ARGS__;                                                           \
		static constexpr const char *NAME = #m_name;                                             \
		static constexpr const char *CALL_FUNCTION = m_function;                                 \
		static constexpr const char *SOURCE_FILE = __FILE__;                                     \
		static constexpr int SOURCE_LINE = __LINE__;                                             \
		static constexpr bool IS_CONST = m_const;                                                \
		static constexpr bool REQUIRED = m_required;                                             \
		static constexpr bool OLDER_FORM = m_older_form;                                         \
		static inline std::atomic<bool> reported{ false };                                       \
		static const StringName &call_name() {                                                   \
			static const StringName name(NAME, true);                                            \
			return name;                                                                         \
		}                                                                                        \
		static const StringName &query_name() {                                                  \
			static const StringName name(NAME, true);                                            \
			return name;                                                                         \
		}                                                                                        \
	}

#define VLVIRTUAL_DECLARE_(m_name, m_const, m_required, m_qualifier, ...)                                                                     \
	VLVIRTUAL_RECORD_(_vlvirtual_##m_name##_declaration, m_name, m_const, m_required, false, "_vlvirtual_" #m_name "_call", __VA_ARGS__);     \
	mutable uintptr_t _vlvirtual_##m_name##_cache = 0;                                                                                       \
	template <typename... P>                                                                                                                 \
	bool _vlvirtual_##m_name##_call(P &&...p_args) m_qualifier {                                                                             \
		return vlvirtual_call<VLVirtualDispatch<_vlvirtual_##m_name##_declaration>>(const_cast<Object *>(static_cast<const Object *>(this)), \
				_vlvirtual_##m_name##_cache, std::forward<P>(p_args)...);                                                                    \
	}                                                                                                                                        \
	bool _vlvirtual_##m_name##_overridden() const {                                                                                          \
		return VLVirtualDispatch<_vlvirtual_##m_name##_declaration>::overridden(this, _vlvirtual_##m_name##_cache);                          \
	}                                                                                                                                        \
	static MethodInfo _vlvirtual_##m_name##_method_info() {                                                                                  \
		return VLVirtualDispatch<_vlvirtual_##m_name##_declaration>::method_info();                                                          \
	}

#define VLVIRTUAL(m_name, ...) VLVIRTUAL_DECLARE_(m_name, false, false, , __VA_ARGS__)
#define VLVIRTUAL_REQUIRED(m_name, ...) VLVIRTUAL_DECLARE_(m_name, false, true, , __VA_ARGS__)
#define VLVIRTUAL_C(m_name, ...) VLVIRTUAL_DECLARE_(m_name, true, false, const, __VA_ARGS__)
#define VLVIRTUAL_C_REQUIRED(m_name, ...) VLVIRTUAL_DECLARE_(m_name, true, true, const, __VA_ARGS__)

// An older signature of the virtual m_name, told apart by m_form (any
// identifier). It is tried through the extension only, with its own slot
// and description, and never reported; call it when the current form's
// dispatch returned false:
//
//     VLVIRTUAL(_on_register_metadata, void(Dictionary));
//     VLVIRTUAL_OLDER_FORM(_on_register_metadata, no_arguments, void());
//     ...
//     if (!_vlvirtual__on_register_metadata_call(data)) {
//         _vlvirtual__on_register_metadata_no_arguments_call();
//     }
//
// and register the form in _bind_methods, so that extensions offering only
// name-based lookups are not handed it for the current form:
//
//     ClassDB::add_virtual_compatibility_method(get_class_static(), _vlvirtual__on_register_metadata_no_arguments_method_info());
#define VLVIRTUAL_OLDER_FORM_DECLARE_(m_name, m_form, m_const, m_qualifier, ...)                                                                           \
	VLVIRTUAL_RECORD_(_vlvirtual_##m_name##_##m_form##_declaration, m_name, m_const, false, true, "_vlvirtual_" #m_name "_" #m_form "_call", __VA_ARGS__); \
	mutable uintptr_t _vlvirtual_##m_name##_##m_form##_cache = 0;                                                                                       \
	template <typename... P>                                                                                                                            \
	bool _vlvirtual_##m_name##_##m_form##_call(P &&...p_args) m_qualifier {                                                                             \
		return vlvirtual_call<VLVirtualDispatch<_vlvirtual_##m_name##_##m_form##_declaration>>(                                                         \
				const_cast<Object *>(static_cast<const Object *>(this)), _vlvirtual_##m_name##_##m_form##_cache, std::forward<P>(p_args)...);           \
	}                                                                                                                                                   \
	static MethodInfo _vlvirtual_##m_name##_##m_form##_method_info() {                                                                                  \
		return VLVirtualDispatch<_vlvirtual_##m_name##_##m_form##_declaration>::method_info();                                                          \
	}

#define VLVIRTUAL_OLDER_FORM(m_name, m_form, ...) VLVIRTUAL_OLDER_FORM_DECLARE_(m_name, m_form, false, , __VA_ARGS__)
#define VLVIRTUAL_OLDER_FORM_C(m_name, m_form, ...) VLVIRTUAL_OLDER_FORM_DECLARE_(m_name, m_form, true, const, __VA_ARGS__)
