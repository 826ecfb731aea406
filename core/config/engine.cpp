#include "core/config/engine.h"

bool Engine::has_singleton(const StringName &) const {
	return false;
}

Object *Engine::get_singleton_object(const StringName &) const {
	return nullptr;
}
