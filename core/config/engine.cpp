#include "core/config/engine.h"

Engine::Engine() {
	_singleton = this;
}

Engine::~Engine() {
	if (_singleton == this) {
		_singleton = nullptr;
	}
}

bool Engine::has_singleton(const StringName &) const {
	return false;
}

Object *Engine::get_singleton_object(const StringName &) const {
	return nullptr;
}
