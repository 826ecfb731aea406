#include "trail_core.h"

#include "game_methods.h"

namespace zentharo {

using velmor::D_METHOD;

void TrailCore::_bind_methods() {
	bind_game_method(D_METHOD("setup", "smoke_names", "smoke_mms", "palette_index", "fallback", "speed_start", "speed_full"), &TrailCore::setup);
	bind_game_method(D_METHOD("register_style", "tier", "style"), &TrailCore::register_style);
	bind_game_method(D_METHOD("has_style", "tier"), &TrailCore::has_style);
	bind_game_method(D_METHOD("begin_frame", "delta", "clock", "epoch", "serial", "draw_remote", "draw_smoke", "max_smoke", "smoke_interval", "smoke_lifetime", "fair_smoke"), &TrailCore::begin_frame);
	bind_game_method(D_METHOD("track_ship", "entity_id", "tier", "center", "angle", "radius", "boost", "mine"), &TrailCore::track_ship);
	bind_game_method(D_METHOD("track_ships", "ids", "tiers", "values"), &TrailCore::track_ships);
	bind_game_method(D_METHOD("end_frame"), &TrailCore::end_frame);
	bind_game_method(D_METHOD("forget", "entity_id"), &TrailCore::forget);
	bind_game_method(D_METHOD("clear"), &TrailCore::clear);
	bind_game_method(D_METHOD("get_epoch"), &TrailCore::get_epoch);
	bind_game_method(D_METHOD("get_roots"), &TrailCore::get_roots);
	bind_game_method(D_METHOD("get_flame_buffer"), &TrailCore::get_flame_buffer);
	bind_game_method(D_METHOD("get_flame_count"), &TrailCore::get_flame_count);
	bind_game_method(D_METHOD("ship_count"), &TrailCore::ship_count);
	bind_game_method(D_METHOD("puff_count"), &TrailCore::puff_count);
	bind_game_method(D_METHOD("set_record", "on"), &TrailCore::set_record);
	bind_game_method(D_METHOD("get_record"), &TrailCore::get_record);
	bind_game_method(D_METHOD("puffs_as_dicts"), &TrailCore::puffs_as_dicts);
	bind_game_method(D_METHOD("ships_as_dicts"), &TrailCore::ships_as_dicts);
}

// The trail model, the flames and the smoke puffs fill the members below;
// until then each answers what an empty model answers.

void TrailCore::setup(const velmor::Array &, const velmor::Array &, const velmor::Dictionary &, int, double, double) {}

void TrailCore::register_style(int, const velmor::Dictionary &) {}

bool TrailCore::has_style(int) const {
	return false;
}

void TrailCore::begin_frame(double, double, double, long long, bool, bool, int, double, double, bool) {}

void TrailCore::track_ship(int, int, const velmor::Vector2 &, double, double, double, bool) {}

void TrailCore::track_ships(const velmor::PackedInt64Array &, const velmor::PackedInt32Array &, const velmor::PackedFloat64Array &) {}

void TrailCore::end_frame() {}

void TrailCore::forget(int) {}

void TrailCore::clear() {}

double TrailCore::get_epoch() const {
	return 0.0;
}

velmor::PackedFloat32Array TrailCore::get_roots() const {
	return velmor::PackedFloat32Array();
}

velmor::PackedFloat32Array TrailCore::get_flame_buffer() const {
	return velmor::PackedFloat32Array();
}

int TrailCore::get_flame_count() const {
	return 0;
}

int TrailCore::ship_count() const {
	return 0;
}

int TrailCore::puff_count() const {
	return 0;
}

void TrailCore::set_record(bool) {}

velmor::Dictionary TrailCore::get_record() const {
	return velmor::Dictionary();
}

velmor::Array TrailCore::puffs_as_dicts() const {
	return velmor::Array();
}

velmor::Dictionary TrailCore::ships_as_dicts() const {
	return velmor::Dictionary();
}

} // namespace zentharo
