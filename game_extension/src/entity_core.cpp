#include "entity_core.h"

#include "game_methods.h"

namespace zentharo {

using velmor::D_METHOD;

void EntityCore::_bind_methods() {
	bind_game_method(D_METHOD("version"), &EntityCore::version);
	// The one static bind: flags 0, and a class name made on the spot.
	velmor::ClassDB::bind_methodfi(0, velmor::create_static_method_bind(velmor::StringName("EntityCore"), &EntityCore::correction_weight), D_METHOD("correction_weight", "age"), nullptr, 0);
	bind_game_method(D_METHOD("add", "id"), &EntityCore::add);
	bind_game_method(D_METHOD("remove", "id"), &EntityCore::remove);
	bind_game_method(D_METHOD("clear"), &EntityCore::clear);
	bind_game_method(D_METHOD("count"), &EntityCore::count);
	bind_game_method(D_METHOD("slot", "id"), &EntityCore::slot);
	bind_game_method(D_METHOD("id_at", "slot"), &EntityCore::id_at);
	bind_game_method(D_METHOD("set_kind", "slot", "kind"), &EntityCore::set_kind);
	bind_game_method(D_METHOD("set_predicted_id", "id"), &EntityCore::set_predicted_id);
	bind_game_method(D_METHOD("get_predicted_id"), &EntityCore::get_predicted_id);
	bind_game_method(D_METHOD("get_frame_time"), &EntityCore::get_frame_time);
	bind_game_method(D_METHOD("force_frame_time", "time"), &EntityCore::force_frame_time);
	bind_game_method(D_METHOD("push", "slot", "time", "x", "y", "angle"), &EntityCore::push);
	bind_game_method(D_METHOD("reset", "slot", "time", "x", "y", "angle"), &EntityCore::reset);
	bind_game_method(D_METHOD("sample_count", "slot"), &EntityCore::sample_count);
	bind_game_method(D_METHOD("sample_time", "slot", "index"), &EntityCore::sample_time);
	bind_game_method(D_METHOD("sample_pos", "slot", "index"), &EntityCore::sample_pos);
	bind_game_method(D_METHOD("sample_angle", "slot", "index"), &EntityCore::sample_angle);
	bind_game_method(D_METHOD("latest_position", "slot"), &EntityCore::latest_position);
	bind_game_method(D_METHOD("latest_time", "slot"), &EntityCore::latest_time);
	bind_game_method(D_METHOD("anchor_spawn_times", "server_time"), &EntityCore::anchor_spawn_times);
	bind_game_method(D_METHOD("stale", "now", "max_age", "keep_id"), &EntityCore::stale);
	bind_game_method(D_METHOD("set_vitals", "slot", "hp", "bonus_hp", "shield"), &EntityCore::set_vitals);
	bind_game_method(D_METHOD("vitals", "slot"), &EntityCore::vitals);
	bind_game_method(D_METHOD("correction_of", "slot"), &EntityCore::correction_of);
	bind_game_method(D_METHOD("correction_at_of", "slot"), &EntityCore::correction_at_of);
	bind_game_method(D_METHOD("apply", "slot", "time", "x", "y", "angle", "hp", "bonus_hp", "shield"), &EntityCore::apply);
	bind_game_method(D_METHOD("ingest", "packet", "snapshot_time"), &EntityCore::ingest);
	bind_game_method(D_METHOD("begin_frame", "render_time"), &EntityCore::begin_frame);
	bind_game_method(D_METHOD("positions", "render_time"), &EntityCore::positions);
	bind_game_method(D_METHOD("position_at", "slot", "render_time"), &EntityCore::position_at);
	bind_game_method(D_METHOD("angle_at", "slot", "render_time"), &EntityCore::angle_at);
	bind_game_method(D_METHOD("smooth_angles", "render_time", "weight", "skip_id"), &EntityCore::smooth_angles);
	bind_game_method(D_METHOD("set_visual_angle", "slot", "angle", "ready"), &EntityCore::set_visual_angle);
	bind_game_method(D_METHOD("visual_angle", "slot"), &EntityCore::visual_angle);
	bind_game_method(D_METHOD("set_render", "slot", "base_size", "trail_style"), &EntityCore::set_render);
	bind_game_method(D_METHOD("set_npc_look", "slot", "look_id", "face_mode", "tag", "has_name"), &EntityCore::set_npc_look);
	bind_game_method(D_METHOD("reset_npc_looks"), &EntityCore::reset_npc_looks);
	bind_game_method(D_METHOD("npc_render", "slot"), &EntityCore::npc_render);
	bind_game_method(D_METHOD("npc_pass", "npc_batch", "render_time", "view", "margin", "visual_zoom", "default_zoom", "names", "font_size", "my_id", "slow_ids"), &EntityCore::npc_pass);
	bind_game_method(D_METHOD("set_satellites", "slot", "count"), &EntityCore::set_satellites);
	bind_game_method(D_METHOD("set_capsule", "slot", "kind", "node", "sprite", "frame"), &EntityCore::set_capsule);
	bind_game_method(D_METHOD("reset_capsules"), &EntityCore::reset_capsules);
	bind_game_method(D_METHOD("forget_capsule", "slot"), &EntityCore::forget_capsule);
	bind_game_method(D_METHOD("set_capsule_frames", "kind", "textures", "regions", "fps", "art"), &EntityCore::set_capsule_frames);
	bind_game_method(D_METHOD("capsule_frame", "kind", "id", "t_ms"), &EntityCore::capsule_frame);
	bind_game_method(D_METHOD("capsule_render", "slot"), &EntityCore::capsule_render);
	bind_game_method(D_METHOD("capsule_pass", "render_time", "view", "margin", "t_ms"), &EntityCore::capsule_pass);
	bind_game_method(D_METHOD("capsule_place", "slot", "render_time", "t_ms"), &EntityCore::capsule_place);
	bind_game_method(D_METHOD("set_ship", "slot", "look_id", "rig", "hull", "plate", "drone_layer", "drones_native", "sprite_frame"), &EntityCore::set_ship);
	bind_game_method(D_METHOD("ship_frame", "slot"), &EntityCore::ship_frame);
	bind_game_method(D_METHOD("reset_ship_looks"), &EntityCore::reset_ship_looks);
	bind_game_method(D_METHOD("ship_render", "slot"), &EntityCore::ship_render);
	bind_game_method(D_METHOD("drone_pass", "fast", "follow", "layout", "render_time", "view", "margin", "visual_zoom", "default_zoom", "my_id", "my_pos", "my_angle", "t", "follow_w", "turn_w", "cull"), &EntityCore::drone_pass);
	bind_game_method(D_METHOD("ship_pass", "npc_batch", "render_time", "view", "margin", "visual_zoom", "default_zoom", "hysteresis", "my_id", "my_pos", "my_angle", "slow_ids", "hidden_ids"), &EntityCore::ship_pass);
	bind_game_method(D_METHOD("set_record_feed", "on"), &EntityCore::set_record_feed);
	bind_game_method(D_METHOD("last_feed"), &EntityCore::last_feed);
	bind_game_method(D_METHOD("trail_feed", "trail_core", "render_time", "camera", "half_view", "margin", "visual_zoom", "default_zoom", "my_id", "my_pos", "my_angle", "my_boost", "skip_ids"), &EntityCore::trail_feed);
}

// The interface version the game's scripts check.
int EntityCore::version() const {
	return 4;
}

// The entity table, the snapshot intake, interpolation and the render passes
// fill the members below; until then each answers what an empty table
// answers.

double EntityCore::correction_weight(double) {
	return 0.0;
}

int EntityCore::add(long long) {
	return -1;
}

int EntityCore::remove(long long) {
	return -1;
}

void EntityCore::clear() {}

int EntityCore::count() const {
	return 0;
}

int EntityCore::slot(long long) const {
	return -1;
}

long long EntityCore::id_at(int) const {
	return 0;
}

void EntityCore::set_kind(int, int) {}

void EntityCore::set_predicted_id(long long) {}

long long EntityCore::get_predicted_id() const {
	return 0;
}

double EntityCore::get_frame_time() const {
	return 0.0;
}

void EntityCore::force_frame_time(double) {}

bool EntityCore::push(int, double, double, double, double) {
	return false;
}

void EntityCore::reset(int, double, double, double, double) {}

int EntityCore::sample_count(int) const {
	return 0;
}

double EntityCore::sample_time(int, int) const {
	return 0.0;
}

Vector2 EntityCore::sample_pos(int, int) const {
	return Vector2();
}

double EntityCore::sample_angle(int, int) const {
	return 0.0;
}

Vector2 EntityCore::latest_position(int) const {
	return Vector2();
}

double EntityCore::latest_time(int) const {
	return 0.0;
}

void EntityCore::anchor_spawn_times(double) {}

PackedInt64Array EntityCore::stale(double, double, long long) const {
	return PackedInt64Array();
}

void EntityCore::set_vitals(int, double, double, double) {}

PackedFloat64Array EntityCore::vitals(int) const {
	return PackedFloat64Array();
}

Vector2 EntityCore::correction_of(int) const {
	return Vector2();
}

double EntityCore::correction_at_of(int) const {
	return 0.0;
}

void EntityCore::apply(int, double, double, double, double, double, double, double) {}

Array EntityCore::ingest(const PackedByteArray &, double) {
	return Array();
}

PackedVector2Array EntityCore::begin_frame(double) {
	return PackedVector2Array();
}

PackedVector2Array EntityCore::positions(double) const {
	return PackedVector2Array();
}

Vector2 EntityCore::position_at(int, double) const {
	return Vector2();
}

double EntityCore::angle_at(int, double) const {
	return 0.0;
}

PackedFloat64Array EntityCore::smooth_angles(double, double, long long) {
	return PackedFloat64Array();
}

void EntityCore::set_visual_angle(int, double, bool) {}

double EntityCore::visual_angle(int) const {
	return 0.0;
}

void EntityCore::set_render(int, double, int) {}

void EntityCore::set_npc_look(int, int, int, Object *, bool) {}

void EntityCore::reset_npc_looks() {}

PackedInt32Array EntityCore::npc_render(int) const {
	return PackedInt32Array();
}

PackedInt64Array EntityCore::npc_pass(Object *, double, const Rect2 &, double, double, double, bool, double, long long, const PackedInt64Array &) {
	return PackedInt64Array();
}

void EntityCore::set_satellites(int, int) {}

void EntityCore::set_capsule(int, int, Object *, Object *, int) {}

void EntityCore::reset_capsules() {}

void EntityCore::forget_capsule(int) {}

void EntityCore::set_capsule_frames(int, const Array &, const Array &, double, double) {}

PackedFloat64Array EntityCore::capsule_frame(int, long long, long long) const {
	return PackedFloat64Array();
}

PackedInt32Array EntityCore::capsule_render(int) const {
	return PackedInt32Array();
}

Array EntityCore::capsule_pass(double, const Rect2 &, double, long long) {
	return Array();
}

void EntityCore::capsule_place(int, double, long long) {}

void EntityCore::set_ship(int, int, Object *, Object *, Object *, Object *, bool, int) {}

int EntityCore::ship_frame(int) const {
	return -1;
}

void EntityCore::reset_ship_looks() {}

PackedInt32Array EntityCore::ship_render(int) const {
	return PackedInt32Array();
}

PackedInt64Array EntityCore::drone_pass(Object *, const Dictionary &, const PackedVector2Array &, double, const Rect2 &, double, double, double, long long, const Vector2 &, double, double, double, double, bool) {
	return PackedInt64Array();
}

Array EntityCore::ship_pass(Object *, double, const Rect2 &, double, double, double, double, long long, const Vector2 &, double, const PackedInt64Array &, const PackedInt64Array &) {
	return Array();
}

void EntityCore::set_record_feed(bool) {}

PackedFloat64Array EntityCore::last_feed() const {
	return PackedFloat64Array();
}

int EntityCore::trail_feed(Object *, double, const Vector2 &, const Vector2 &, double, double, double, long long, const Vector2 &, double, double, const PackedInt64Array &) {
	return 0;
}

} // namespace zentharo
