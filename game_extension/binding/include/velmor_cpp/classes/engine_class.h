#pragma once

// What every engine-class wrapper carries: its class-name static, its
// instance binding callbacks, and the registration that enters the two in
// the class registry's binding table at start-up.
//
// Usage, at the top of the wrapper's body:
//
//     class Node2D : public CanvasItem {
//         VELMOR_ENGINE_CLASS(Node2D, CanvasItem, "Node2D")
//     public:
//         ...
//     };

#include <velmor_cpp/classes/wrapped.h>
#include <velmor_cpp/core/class_db.h>
#include <velmor_cpp/core/memory.h>
#include <velmor_cpp/variant/string_name.h>

namespace velmor {

namespace internal {

// The binding callbacks of one wrapper class: the engine makes the wrapper
// of one of its objects through create and frees it through free.
template <typename T>
struct EngineClassBinding {
	static void *create(void *p_token, void *p_instance) {
		(void)p_token;
		return static_cast<Wrapped *>(memnew(T(static_cast<VLExtensionObjectPtr>(p_instance))));
	}
	static void free(void *p_token, void *p_instance, void *p_binding) {
		(void)p_token;
		(void)p_instance;
		memdelete(static_cast<Wrapped *>(p_binding));
	}
	static VLExtensionBool reference(void *p_token, void *p_binding, VLExtensionBool p_reference) {
		(void)p_token;
		(void)p_binding;
		(void)p_reference;
		return 1;
	}
	static constexpr VLExtensionInstanceBindingCallbacks callbacks = { &create, &free, &reference };

	static void register_class() {
		ClassDB::binding_callbacks.insert(T::get_class_static(), &callbacks);
	}
};

} // namespace internal

} // namespace velmor

// The class-name static is made from the engine name on first use (a
// thread-safe one-time initialization) and released when the library is
// unloaded. The queued flag is one per class, whatever number of files
// include the header, so the registration is queued once.
#define VELMOR_ENGINE_CLASS(m_class, m_inherits, m_engine_name) \
	friend struct ::velmor::internal::EngineClassBinding<m_class>; \
\
public: \
	typedef m_class self_type; \
	typedef m_inherits parent_type; \
	static const ::velmor::StringName &get_class_static() { \
		static const ::velmor::StringName name(m_engine_name, false); \
		return name; \
	} \
	static void _register_engine_class() { ::velmor::internal::EngineClassBinding<m_class>::register_class(); } \
	static const VLExtensionInstanceBindingCallbacks *_get_binding_callbacks() { return &::velmor::internal::EngineClassBinding<m_class>::callbacks; } \
	/* Around an existing engine object; the binding callbacks make these. */ \
	explicit m_class(VLExtensionObjectPtr p_owner) : \
			m_inherits(p_owner) {} \
	/* A new engine object of this class, for a library class deriving from it. */ \
	m_class() : \
			m_class(::velmor::internal::NewEngineObject(), get_class_static()) {} \
\
protected: \
	m_class(::velmor::internal::NewEngineObject p_tag, const ::velmor::StringName &p_engine_class) : \
			m_inherits(p_tag, p_engine_class) {} \
\
private: \
	static inline const bool _registration_queued = ::velmor::ClassDB::queue_engine_class_registration(&m_class::_register_engine_class); \
\
public:
