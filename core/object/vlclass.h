#pragma once

// The class-declaration macros: each class derived from Object names itself
// and its parent once, at the top of its body, and the macro writes the type
// record, the one-time registration and the forwarders that carry Object's
// property and notification services along the class chain.
//
// Usage (the class's own hooks and _bind_methods are optional):
//
//     #include "core/object/object.h"
//
//     class Lamp : public RefCounted {
//         VLCLASS(Lamp, RefCounted);
//
//         bool _lit = false;
//
//     protected:
//         static void _bind_methods();
//         bool _set(const StringName &p_name, const Variant &p_value);
//         void _notification(int p_what);
//     };
//
// The macro opens with private: and ends with private:, so members declared
// right after it are private. object.h includes this header; the expansion
// needs Object, ClassDB, VLType and the locks, which object.h declares.

#include <atomic>
#include <type_traits>

// The forwarders of the hook chains, shared by both declaration forms.
#define VLCLASS_HOOK_FORWARDERS_(m_class, m_inherits)                                                                \
protected:                                                                                                           \
	static constexpr auto _get_hook_set() { return &m_class::_set; }                                                 \
	static constexpr auto _get_hook_get() { return &m_class::_get; }                                                 \
	static constexpr auto _get_hook_get_property_list() { return &m_class::_get_property_list; }                     \
	static constexpr auto _get_hook_validate_property() { return &m_class::_validate_property; }                     \
	static constexpr auto _get_hook_property_can_revert() { return &m_class::_property_can_revert; }                 \
	static constexpr auto _get_hook_property_get_revert() { return &m_class::_property_get_revert; }                 \
	static constexpr auto _get_hook_notification() { return &m_class::_notification; }                               \
                                                                                                                     \
	virtual bool set_property_chain(const StringName &p_name, const Variant &p_value) override {                     \
		if (m_inherits::set_property_chain(p_name, p_value)) {                                                       \
			return true;                                                                                             \
		}                                                                                                            \
		if constexpr (!std::is_same_v<decltype(m_class::_get_hook_set()), decltype(m_inherits::_get_hook_set())>) {  \
			return m_class::_set(p_name, p_value);                                                                   \
		}                                                                                                            \
		return false;                                                                                                \
	}                                                                                                                \
	virtual bool get_property_chain(const StringName &p_name, Variant &r_value) const override {                     \
		if constexpr (!std::is_same_v<decltype(m_class::_get_hook_get()), decltype(m_inherits::_get_hook_get())>) {  \
			if (m_class::_get(p_name, r_value)) {                                                                    \
				return true;                                                                                         \
			}                                                                                                        \
		}                                                                                                            \
		return m_inherits::get_property_chain(p_name, r_value);                                                      \
	}                                                                                                                \
	virtual void validate_property_chain(PropertyInfo &p_property) const override {                                  \
		m_inherits::validate_property_chain(p_property);                                                             \
		if constexpr (!std::is_same_v<decltype(m_class::_get_hook_validate_property()),                              \
							  decltype(m_inherits::_get_hook_validate_property())>) {                                \
			m_class::_validate_property(p_property);                                                                 \
		}                                                                                                            \
	}                                                                                                                \
	virtual bool property_revert_check_chain(const StringName &p_name) const override {                              \
		if constexpr (!std::is_same_v<decltype(m_class::_get_hook_property_can_revert()),                            \
							  decltype(m_inherits::_get_hook_property_can_revert())>) {                              \
			if (m_class::_property_can_revert(p_name)) {                                                             \
				return true;                                                                                         \
			}                                                                                                        \
		}                                                                                                            \
		return m_inherits::property_revert_check_chain(p_name);                                                      \
	}                                                                                                                \
	virtual bool property_revert_value_chain(const StringName &p_name, Variant &r_value) const override {            \
		if constexpr (!std::is_same_v<decltype(m_class::_get_hook_property_get_revert()),                            \
							  decltype(m_inherits::_get_hook_property_get_revert())>) {                              \
			if (m_class::_property_get_revert(p_name, r_value)) {                                                    \
				return true;                                                                                         \
			}                                                                                                        \
		}                                                                                                            \
		return m_inherits::property_revert_value_chain(p_name, r_value);                                             \
	}                                                                                                                \
	virtual void notification_forward(int p_notification) override {                                                 \
		m_inherits::notification_forward(p_notification);                                                            \
		if constexpr (!std::is_same_v<decltype(m_class::_get_hook_notification()),                                   \
							  decltype(m_inherits::_get_hook_notification())>) {                                     \
			m_class::_notification(p_notification);                                                                  \
		}                                                                                                            \
	}                                                                                                                \
	virtual void notification_reverse(int p_notification) override {                                                 \
		if constexpr (!std::is_same_v<decltype(m_class::_get_hook_notification()),                                   \
							  decltype(m_inherits::_get_hook_notification())>) {                                     \
			m_class::_notification(p_notification);                                                                  \
		}                                                                                                            \
		m_inherits::notification_reverse(p_notification);                                                            \
	}

// The class-declaration macro. It gives a class derived from Object its tag
// (the address of its type-record state), its type record built on first
// use, its one-time registration with the class database, and the
// forwarders that carry Object's property, notification and class-test
// services along the class chain to the hooks each class declares itself.
//
// A class's hooks (_set, _get, _validate_property, _property_can_revert,
// _property_get_revert, _notification) and its static _bind_methods and
// _bind_compatibility_methods must be protected or public. A hook is the
// class's own when it is a different function from its parent's; only own
// hooks are called, so an inherited hook runs once, for the class that
// declares it. The test is made at compile time from the hooks' types.
#define VLCLASS(m_class, m_inherits)                                                                                  \
private:                                                                                                              \
	friend class ::ClassDB;                                                                                           \
                                                                                                                      \
public:                                                                                                               \
	typedef m_class self_type;                                                                                        \
	typedef m_inherits parent_type;                                                                                   \
                                                                                                                      \
	static const void *get_class_ptr_static() { return &_class_vltype_state; }                                        \
	static VLType *get_vltype_static() { return _class_vltype_state.get(&m_inherits::get_vltype_static, #m_class); }  \
	static const StringName &get_class_static() { return get_vltype_static()->get_name(); }                           \
	static void initialize_class() {                                                                                  \
		if (_class_registration_state.initialized.load(std::memory_order_acquire)) {                                  \
			return;                                                                                                   \
		}                                                                                                             \
		MutexGuard<ExclusiveMutex> registration_guard(_class_registration_state.lock);                                \
		if (_class_registration_state.initialized.load(std::memory_order_relaxed)) {                                  \
			return;                                                                                                   \
		}                                                                                                             \
		m_inherits::initialize_class();                                                                               \
		::Object::_register_class(get_vltype_static(), m_inherits::get_vltype_static());                              \
		if (&m_class::_bind_methods != &m_inherits::_bind_methods) {                                                  \
			m_class::_bind_methods();                                                                                 \
		}                                                                                                             \
		if (&m_class::_bind_compatibility_methods != &m_inherits::_bind_compatibility_methods) {                      \
			m_class::_bind_compatibility_methods();                                                                   \
		}                                                                                                             \
		_class_registration_state.initialized.store(true, std::memory_order_release);                                 \
	}                                                                                                                 \
	virtual VLType *class_type_record() const override { return get_vltype_static(); }                                \
	virtual bool is_class_type_record(const void *p_ptr) const override {                                             \
		return p_ptr == get_class_ptr_static() || m_inherits::is_class_type_record(p_ptr);                            \
	}                                                                                                                 \
                                                                                                                      \
protected:                                                                                                            \
	static inline VLTypeStaticState _class_vltype_state;                                                              \
	static inline ClassRegistrationState _class_registration_state;                                                   \
	VLCLASS_HOOK_FORWARDERS_(m_class, m_inherits)                                                                     \
                                                                                                                      \
	virtual void register_class_once() override { initialize_class(); }                                               \
	virtual void list_properties_chain(List<PropertyInfo> *p_list, bool p_reversed) const override {                  \
		if (!p_reversed) {                                                                                            \
			m_inherits::list_properties_chain(p_list, p_reversed);                                                    \
		}                                                                                                             \
		p_list->push_back(::Object::_category_property(get_class_static()));                                          \
		::Object::_list_class_properties(get_class_static(), p_list, this);                                           \
		if constexpr (!std::is_same_v<decltype(m_class::_get_hook_get_property_list()),                               \
							  decltype(m_inherits::_get_hook_get_property_list())>) {                                 \
			m_class::_get_property_list(p_list);                                                                      \
		}                                                                                                             \
		if (p_reversed) {                                                                                             \
			m_inherits::list_properties_chain(p_list, p_reversed);                                                    \
		}                                                                                                             \
	}                                                                                                                 \
                                                                                                                      \
private:

// The lighter declaration: the class marker, the class test and the hook
// forwarders only. The class keeps its parent's registration, property list
// and type record, so its class name is its parent's.
#define VLCLASS_LIGHT(m_class, m_inherits)                                                  \
private:                                                                                    \
	friend class ::ClassDB;                                                                 \
                                                                                            \
public:                                                                                     \
	typedef m_class self_type;                                                              \
	typedef m_inherits parent_type;                                                         \
                                                                                            \
	static const void *get_class_ptr_static() { return &_class_marker; }                    \
	virtual bool is_class_type_record(const void *p_ptr) const override {                   \
		return p_ptr == get_class_ptr_static() || m_inherits::is_class_type_record(p_ptr);  \
	}                                                                                       \
                                                                                            \
protected:                                                                                  \
	static inline const char _class_marker = 0;                                             \
	VLCLASS_HOOK_FORWARDERS_(m_class, m_inherits)                                           \
                                                                                            \
private:
