#include "core/variant/variant.h"

#include "core/object/object.h"
#include "core/object/object_id.h"
#include "core/io/resource.h"
#include "core/object/ref_counted.h"

// Object values: the id decides whether the value holds a reference and is
// what every liveness check goes through; the stored pointer is only read
// unchecked where the caller asks for exactly that.

namespace {

constexpr uint64_t REF_COUNTED_BIT = uint64_t(1) << 63;

} // namespace

// Drops the reference an object value held on a reference-counted object,
// deleting the object when that was the last one (unless its pre-delete step
// keeps it). Other objects are never freed by a value.
void Variant::_release_object(uint64_t p_id, Object *p_object) {
	if ((p_id & REF_COUNTED_BIT) == 0 || p_object == nullptr) {
		return;
	}
	RefCounted *ref = static_cast<RefCounted *>(p_object);
	if (ref->unreference()) {
		memdelete(ref);
	}
}

// Re-points this object reference to another one. The new reference is
// taken before the old one is dropped, so an object living only through the
// old one survives.
void Variant::_ref_object_payload(const ObjectPayload &p_from) {
	ObjectPayload &own = _get_obj();
	if (own.id == p_from.id) {
		return;
	}
	const ObjectPayload old = own;
	own = p_from;
	if ((own.id & REF_COUNTED_BIT) != 0 && !static_cast<RefCounted *>(own.obj)->reference()) {
		// The object is already dying: no reference.
		own = ObjectPayload();
	}
	_release_object(old.id, old.obj);
}

// Points the reference at a raw pointer; a reference-counted object's first
// reference counts as this one.
void Variant::_ref_object_pointer(Object *p_object, bool p_setting) {
	ObjectPayload &own = _get_obj();
	if (own.obj == p_object) {
		return;
	}
	const ObjectPayload old = own;
	own = ObjectPayload();
	if (p_object) {
		own.id = uint64_t(p_object->get_instance_id());
		own.obj = p_object;
		if (p_object->is_ref_counted() && !static_cast<RefCounted *>(p_object)->init_ref()) {
			own = ObjectPayload();
		}
	}
	if (p_setting) {
		_release_object(old.id, old.obj);
	}
}

Variant::Variant(const Object *p_object) {
	type = OBJECT;
	_zero_payload();
	_ref_object_pointer(const_cast<Object *>(p_object), false);
}

Variant::Variant(ObjectID p_id) {
	type = INT;
	_zero_payload();
	_data._int = int64_t(uint64_t(p_id));
}

Variant::operator ObjectID() const {
	switch (type) {
		case INT:
			return ObjectID(uint64_t(_data._int));
		case OBJECT:
			return ObjectID(_get_obj().id);
		default:
			return ObjectID();
	}
}

Variant::operator Object *() const {
	return type == OBJECT ? _get_obj().obj : nullptr;
}

Object *Variant::get_validated_object() const {
	// A value holding no object (id 0) names nothing to look up.
	if (type != OBJECT || _get_obj().id == 0) {
		return nullptr;
	}
	return ObjectDB::get_instance(ObjectID(_get_obj().id));
}

Object *Variant::get_validated_object_with_check(bool &r_was_freed) const {
	Object *object = get_validated_object();
	r_was_freed = type == OBJECT && _get_obj().id != 0 && object == nullptr;
	return object;
}

// ---- Text form ----

// The text of the object a value holds, looked up through its id unless the
// value itself keeps the object alive.
String Variant::_stringify_object() const {
	const ObjectPayload &payload = _get_obj();
	if (payload.obj == nullptr) {
		return "<Object#null>";
	}
	Object *object = payload.obj;
	if ((payload.id & REF_COUNTED_BIT) == 0) {
		object = ObjectDB::get_instance(ObjectID(payload.id));
		if (object == nullptr) {
			return "<Freed Object>";
		}
	}
	return object->to_string();
}

// ---- Calls through objects ----

::RID Variant::_get_object_rid() const {
	// Resolved through the id: the stored pointer may name an object freed
	// elsewhere, which must not be called.
	Object *object = get_validated_object();
	if (object == nullptr) {
		return ::RID();
	}
	// Objects cannot be called by method name yet, so none answers
	// "get_rid": the value converts to the empty handle, as for an object
	// without that method.
	return ::RID();
}

String Variant::_call_error_base_text(Object *p_base) {
	String base = p_base->get_class_name();
	// The script value holds its own counted reference while the path is
	// read (a dying script resolves to null here); a script that is not a
	// resource, or lives inside another resource ("::" in its path), adds
	// nothing.
	const Variant script = p_base->get_script();
	const Resource *resource = Object::cast_to<Resource>(script.get_validated_object());
	if (resource != nullptr) {
		const String path = resource->get_path();
		if (path.is_resource_file()) {
			base += "(" + path.get_file() + ")";
		}
	}
	return base + "::";
}
