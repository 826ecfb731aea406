#include "core/io/resource.h"

#include "core/object/class_db.h"

void Resource::register_base_extension() {
	ClassDB::add_resource_base_extension(String("res"), String("Resource"));
}
