#pragma once

#include "core/os/mutex.h"
#include "core/string/string_name.h"
#include "core/templates/a_hash_map.h"
#include "core/templates/vector.h"

#include <atomic>
#include <cstdint>

struct MethodInfo;

// The type record of one class: its name, its parent's record, the names of
// all its ancestors, and its integer constants, enumerations and signals,
// each kept twice (the class's own, and its own together with everything
// inherited). Records are built once per class, filled while the class
// registers, and frozen as soon as a subclass copies from them.
class VLType {
public:
	enum class InitState : uint32_t {
		UNINITIALIZED = 0,
		MUTABLE = 1,
		IMMUTABLE = 2,
	};

	struct EnumInfo {
		StringName name;
		AHashMap<StringName, int64_t> constants;
		bool is_bitfield = false;
	};

private:
	const VLType *super_type = nullptr;
	InitState init_state = InitState::UNINITIALIZED;
	StringName name;
	Vector<StringName> name_hierarchy;

	AHashMap<StringName, int64_t> constant_map;
	AHashMap<StringName, int64_t> self_constant_map;
	// The inheriting maps share the records their owners keep in the
	// self_ maps.
	AHashMap<StringName, EnumInfo *> enum_map;
	AHashMap<StringName, EnumInfo *> self_enum_map;
	AHashMap<StringName, MethodInfo *> signal_map;
	AHashMap<StringName, MethodInfo *> self_signal_map;

public:
	void initialize();

	void bind_integer_constant(const StringName &p_enum_name, const StringName &p_constant_name, int64_t p_value, bool p_is_bitfield = false);
	void add_signal(MethodInfo &&p_signal);

	// The first enumeration, in insertion order, that holds the constant.
	const EnumInfo *find_constant_enum(const StringName &p_constant_name, bool p_no_inheritance) const;

	const StringName &get_name() const { return name; }
	const VLType *get_super_type() const { return super_type; }
	// The parent's name; an empty name for the root class.
	const StringName &get_super_type_name() const;
	const Vector<StringName> &get_name_hierarchy() const { return name_hierarchy; }
	InitState get_init_state() const { return init_state; }

	const AHashMap<StringName, int64_t> &get_constant_map(bool p_own) const { return p_own ? self_constant_map : constant_map; }
	const AHashMap<StringName, EnumInfo *> &get_enum_map(bool p_own) const { return p_own ? self_enum_map : enum_map; }
	const AHashMap<StringName, MethodInfo *> &get_signal_map(bool p_own) const { return p_own ? self_signal_map : signal_map; }

	VLType(const VLType *p_super_type, const StringName &p_name);
	~VLType();
	VLType(const VLType &) = delete;
	VLType &operator=(const VLType &) = delete;
};

// The per-class state behind a class's type record. It is zero-initialised
// and never moves: its address is the class's tag.
struct VLTypeStaticState {
	std::atomic<bool> created{ false };
	ExclusiveMutex lock;
	VLType *vltype = nullptr;

	// Builds the record on first use (the parent's first, through its
	// getter), registers it for release at shut-down and publishes it.
	VLType *create(VLType *(*p_parent_getter)(), const char *p_name);

	VLType *get(VLType *(*p_parent_getter)(), const char *p_name) {
		if (created.load(std::memory_order_acquire)) {
			return vltype;
		}
		return create(p_parent_getter, p_name);
	}
};

// The per-class state of the one-time registration.
struct ClassRegistrationState {
	std::atomic<bool> initialized{ false };
	ExclusiveMutex lock;
};
