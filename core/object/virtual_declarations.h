#pragma once

// Overridable virtuals written as data. An extension implementation of a
// virtual is found by the signature hash of the virtual's description, so
// the description must come out the same whether a class declares the
// virtual with the VLVIRTUAL macros (from its C++ types) or it is written
// here. The records below cover the virtuals of classes whose C++ types the
// core does not have at hand (servers, scene classes, extension bases):
// their declarations build their descriptions from these records, and the
// records fix the descriptions, and so the hashes, those classes answer to.
//
// Everything here is constant data and stateless functions; any thread may
// read it.

#include "core/object/method_info.h"
#include "core/object/property_info.h"
#include "core/string/string_name.h"
#include "core/templates/span.h"

#include <cstdint>

// A declared type, by its kind. The description it stands for follows the
// rules of the type descriptions of bound methods: numbers carry their width
// as metadata, enumerations and bit fields their converted qualified name,
// objects their class (a reference-counted class through the resource-type
// hint), native pointers their pointee as written.
struct VirtualType {
	enum Kind : uint8_t {
		NONE, // no result
		INT32,
		INT64,
		UINT32,
		UINT64,
		FLOAT,
		DOUBLE,
		VALUE, // a value type by its code
		ANY, // Variant
		ENUM,
		BITFIELD,
		OBJECT,
		REFERENCE,
		POINTER,
		OBJECT_ID,
		TYPED_ARRAY,
	};

	Kind kind = NONE;
	Variant::Type type = Variant::NIL;
	// The qualified enumeration name ("TextServer::Direction"), the class,
	// the pointee type or the element type, as written; null for the rest.
	const char *name = nullptr;

	static constexpr VirtualType none() { return { NONE, Variant::NIL, nullptr }; }
	static constexpr VirtualType int32() { return { INT32, Variant::INT, nullptr }; }
	static constexpr VirtualType int64() { return { INT64, Variant::INT, nullptr }; }
	static constexpr VirtualType uint32() { return { UINT32, Variant::INT, nullptr }; }
	static constexpr VirtualType uint64() { return { UINT64, Variant::INT, nullptr }; }
	static constexpr VirtualType float32() { return { FLOAT, Variant::FLOAT, nullptr }; }
	static constexpr VirtualType float64() { return { DOUBLE, Variant::FLOAT, nullptr }; }
	static constexpr VirtualType value(Variant::Type p_type) { return { VALUE, p_type, nullptr }; }
	static constexpr VirtualType any() { return { ANY, Variant::NIL, nullptr }; }
	static constexpr VirtualType enumeration(const char *p_qualified) { return { ENUM, Variant::INT, p_qualified }; }
	static constexpr VirtualType bitfield(const char *p_qualified) { return { BITFIELD, Variant::INT, p_qualified }; }
	static constexpr VirtualType object(const char *p_class) { return { OBJECT, Variant::OBJECT, p_class }; }
	static constexpr VirtualType reference(const char *p_class) { return { REFERENCE, Variant::OBJECT, p_class }; }
	static constexpr VirtualType pointer(const char *p_pointee) { return { POINTER, Variant::INT, p_pointee }; }
	static constexpr VirtualType object_id() { return { OBJECT_ID, Variant::INT, nullptr }; }
	static constexpr VirtualType typed_array(const char *p_element) { return { TYPED_ARRAY, Variant::ARRAY, p_element }; }

	PropertyInfo get_property_info() const;
	// Object arguments of overridable virtuals are required parameters
	// (metadata 13); an object result carries none.
	int32_t get_metadata(bool p_argument) const;
};

// One argument type list, shared by every virtual that takes it.
struct VirtualArgumentList {
	const VirtualType *types = nullptr;
	uint32_t count = 0;

	// Replaces the description's arguments and their metadata.
	void apply(MethodInfo &r_info) const;
};

// One overridable virtual of a class, or an older form of one.
struct VirtualDeclaration {
	const char *class_name = nullptr;
	const char *name = nullptr;
	VirtualType result;
	// Null for a virtual without arguments.
	const VirtualArgumentList *arguments = nullptr;
	// METHOD_FLAG_VIRTUAL with METHOD_FLAG_CONST and
	// METHOD_FLAG_VIRTUAL_REQUIRED as declared.
	uint32_t flags = METHOD_FLAG_VIRTUAL;
	// An earlier signature, tried through extensions only and registered
	// as a compatibility form by its class.
	bool older_form = false;

	MethodInfo get_method_info() const;
};

inline constexpr uint32_t VLVIRTUAL_ARGUMENT_LIST_COUNT = 46;
// The argument lists that the recorded virtuals share, in a fixed order.
extern const VirtualArgumentList VLVIRTUAL_ARGUMENT_LISTS[VLVIRTUAL_ARGUMENT_LIST_COUNT];

// Every recorded declaration, grouped by class.
Span<const VirtualDeclaration> get_virtual_declarations();
// The declaration of a class's virtual (its current form unless
// p_older_form); null when none is recorded.
const VirtualDeclaration *find_virtual_declaration(const char *p_class, const char *p_name, bool p_older_form = false);
